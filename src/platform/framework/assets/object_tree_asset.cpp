/*
 * Decodes scene and prefab text into a tree of plain nodes, without building any game object.
 * Parse tells the two kinds of file apart and sizes the list of roots, then a decoder walks each
 * root depth first, filling nodes in place. Component types are looked up in ComponentTypeRegistry
 * during the walk, so they must be registered before a file that uses them is loaded. The first
 * problem ends the load with a SceneLoadError.
 */
#include "platform/framework/assets/object_tree_asset.h"

#include <fmt/format.h>

#include "platform/json/record_io.h"
#include "platform/scene_loader/component_type_registry.h"
#include "platform/scene_loader/scene_load_error.h"

namespace rt {

namespace {

// Objects nest at most this deep (a root is depth 1). Building, activating and destroying a tree walk
// it recursively; shipped files nest 6 deep.
constexpr int kMaxObjectDepth = 32;

// Members the file leaves out keep these values, which together are the identity pose.
struct TransformRecord {
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    Vector3 scale{1, 1, 1};

    template <class V>
    void VisitFields(V& v) {
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
    }
};

// The plain members of an object; its components and children are read separately.
struct ObjectHeader {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    TransformRecord transform;

    template <class V>
    void VisitFields(V& v) {
        v.Field("name", name);
        v.Field("tag", tag);
        v.Field("layer", layer);
        v.Field("active", active);
        v.Field("transform", transform);
    }
};

// The part of a component entry that is the same for all types. Its "fields" member is read
// separately, because its shape depends on the type.
struct ComponentHeader {
    std::string type;
    bool enabled = true;

    template <class V>
    void VisitFields(V& v) {
        v.Field("type", type);
        v.Field("enabled", enabled);
    }
};

// Holds only the file name, for messages; the tree being filled belongs to the caller. One decoder
// therefore serves all roots of a scene.
class TreeDecoder {
public:
    explicit TreeDecoder(std::string_view file) : file_(file) {}

    // Fills `node` and then its descendants by recursion. `parent` is null for a root and must
    // already have its paths set, since a child's paths are built from them. `sceneRoot` matters
    // only for a root.
    void ReadObject(const nlohmann::json& j, const ObjectTreeNode* parent, bool sceneRoot,
                    ObjectTreeNode& node, const std::string& where, int depth = 1) {
        // Until the name is known, a message names the object by its place in the file.
        if (!j.is_object()) Fail(where, "", fmt::format("expected an object, found {0}", j.type_name()));
        ObjectHeader header;
        Read(j, header, fmt::format("{0}: object '{1}'", file_, where));
        node.name = header.name;
        node.tag = header.tag;
        node.layer = header.layer;
        node.active = header.active;
        node.position = header.transform.position;
        node.rotation = header.transform.rotation;
        node.scale = header.transform.scale;
        // A prefab root "Bus01" has the reference path "", its child "Body" has "Body", and the
        // wheel below has "Body/Wheel_FL". In a scene the same three are "Bus01", "Bus01/Body" and
        // "Bus01/Body/Wheel_FL". The display paths are the longer ones in both cases.
        if (parent == nullptr) {
            node.referencePath = sceneRoot ? node.name : "";
            node.displayPath = node.name;
        } else {
            node.referencePath =
                parent->referencePath.empty() ? node.name : parent->referencePath + "/" + node.name;
            node.displayPath = parent->displayPath + "/" + node.name;
        }

        // A missing or null list means no components. This step needs the display path set above,
        // which component errors quote.
        if (auto it = j.find("components"); it != j.end() && !it->is_null()) {
            if (!it->is_array()) Fail(node.displayPath, "components", ExpectedList(*it));
            for (size_t i = 0; i < it->size(); ++i)
                node.components.push_back(ReadComponent((*it)[i], node, i));
        }
        if (auto it = j.find("children"); it != j.end() && !it->is_null()) {
            if (!it->is_array()) Fail(node.displayPath, "children", ExpectedList(*it));
            // An object at depth 32 may still carry an empty list; one child there is refused
            // before the recursion goes further.
            if (!it->empty() && depth >= kMaxObjectDepth) {
                Fail(node.displayPath, "children",
                     fmt::format("objects nest deeper than {0} levels", kMaxObjectDepth));
            }
            // The list gets its full size before the recursion, because each child is filled by
            // reference and its address is passed on as the parent of the next level. Growing the
            // list during the loop would move nodes already in use.
            node.children.resize(it->size());
            for (size_t i = 0; i < it->size(); ++i) {
                ReadObject((*it)[i], &node, false, node.children[i],
                           fmt::format("{0}/children[{1}]", node.displayPath, i), depth + 1);
            }
        }
    }

    [[noreturn]] void Fail(const std::string& objectPath, std::string_view field,
                           std::string_view problem) const {
        if (field.empty())
            throw SceneLoadError(fmt::format("{0}: object '{1}': {2}", file_, objectPath, problem));
        throw SceneLoadError(
            fmt::format("{0}: object '{1}': field '{2}': {3}", file_, objectPath, field, problem));
    }

private:
    static std::string ExpectedList(const nlohmann::json& j) {
        return fmt::format("expected a list, found {0}", j.type_name());
    }

    // Turns the record reader's error into a SceneLoadError with the same text, so callers see one
    // error type. The label must already name the file and object.
    template <class T>
    static void Read(const nlohmann::json& j, T& record, const std::string& label) {
        try {
            RecordReader reader(j, label);
            record.VisitFields(reader);
        } catch (const RecordFormatError& e) {
            throw SceneLoadError(e.what());
        }
    }

    ObjectTreeComponent ReadComponent(const nlohmann::json& j, const ObjectTreeNode& node, size_t index) {
        const std::string field = fmt::format("components[{0}]", index);
        if (!j.is_object())
            Fail(node.displayPath, field, fmt::format("expected an object, found {0}", j.type_name()));
        ComponentHeader header;
        Read(j, header, fmt::format("{0}: object '{1}' {2}", file_, node.displayPath, field));
        // The entry is needed before the fields can be checked, since it supplies the check for
        // this type.
        const ComponentTypeRegistry::Entry* entry = ComponentTypeRegistry::Find(header.type);
        if (entry == nullptr) {
            Fail(node.displayPath, field + ".type", fmt::format("unknown component type '{0}'", header.type));
        }
        ObjectTreeComponent component;
        component.type = header.type;
        component.enabled = header.enabled;
        // When "fields" is missing or null, the component keeps its default empty object, and the
        // check below still runs on it.
        if (auto it = j.find("fields"); it != j.end() && !it->is_null()) {
            if (!it->is_object()) {
                Fail(node.displayPath, field + ".fields",
                     fmt::format("expected an object, found {0}", it->type_name()));
            }
            component.fields = *it;
        }
        ComponentFieldReader checker(
            component.fields,
            fmt::format("{0}: object '{1}' component {2}", file_, node.displayPath, header.type), nullptr);
        // Checking at load reports a bad field with its file and object, before anything is built.
        // The component itself keeps the raw JSON.
        entry->checkFields(checker);
        return component;
    }

    std::string file_;
};

std::unique_ptr<Asset> DecodeObjectTree(std::string contents, std::string_view assetPath) {
    return ObjectTreeAsset::Parse(contents, assetPath);
}

constexpr AssetType kObjectTreeAssetType("ObjectTreeAsset", &DecodeObjectTree);

}  // namespace

const AssetType& ObjectTreeAsset::Type() {
    return kObjectTreeAssetType;
}

std::unique_ptr<ObjectTreeAsset> ObjectTreeAsset::Parse(std::string_view text, std::string_view file) {
    nlohmann::json document;
    try {
        ParseRecordText(text, file, document);
    } catch (const RecordFormatError& e) {
        throw SceneLoadError(e.what());
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<ObjectTreeAsset> tree(new ObjectTreeAsset());
    tree->file_ = std::string(file);
    TreeDecoder decoder(file);
    auto objects = document.find("objects");
    // The presence of "objects" alone makes the file a scene. A null value there is therefore
    // refused below as not a list, unlike null "components" or "children".
    tree->isScene_ = objects != document.end();
    if (!tree->isScene_) {
        tree->roots_.resize(1);
        decoder.ReadObject(document, nullptr, false, tree->roots_[0], "(root)");
        return tree;
    }
    if (!objects->is_array()) {
        throw SceneLoadError(
            fmt::format("{0}: field 'objects': expected a list, found {1}", file, objects->type_name()));
    }
    // An empty list gives a valid scene with no roots. As with children, the size is fixed before
    // nodes are filled by reference.
    tree->roots_.resize(objects->size());
    for (size_t i = 0; i < objects->size(); ++i) {
        decoder.ReadObject((*objects)[i], nullptr, true, tree->roots_[i], fmt::format("objects[{0}]", i));
    }
    return tree;
}

}  // namespace rt
