/*
 * Builds live objects from a loaded tree in two passes. The first creates each root with its
 * descendants and components, noting every object by path and every component as pending; the
 * second reads the pending fields, when any path in the tree can be resolved. Roots stay inactive
 * through both passes and are activated at the end, while a failure in either pass destroys what
 * was built and is rethrown.
 */
#include "platform/scene_loader/instantiate.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/engine/engine_loop.h"
#include "platform/scene_loader/component_type_registry.h"

namespace rt {

namespace {

class TreeBuilder {
public:
    TreeBuilder(const ObjectTreeAsset& tree, Scene* scene) : tree_(tree), scene_(scene) {}

    GameObject* BuildRoot(const ObjectTreeNode& node, Transform* parent) {
        GameObject* object = scene_->CreateGameObject(node.name, parent);
        object->SetActive(false);  // before any component, so nothing wakes half built
        // Recorded before Fill, so a root whose filling throws is destroyed too. Children need no
        // record of their own because they are created under a root.
        built_.push_back(object);
        Fill(node, object);
        return object;
    }

    // Must run after every root is built: a field in the first root may name an object in the last
    // one, which would otherwise be reported as missing.
    void ReadAllFields() {
        for (const Pending& pending : pending_) {
            const ObjectTreeComponent& source = pending.node->components[pending.index];
            // Passing the object table is what makes the reader resolve references instead of only
            // checking that they are strings.
            ComponentFieldReader reader(source.fields,
                                        fmt::format("{0}: object '{1}' component {2}", tree_.file(),
                                                    pending.node->displayPath, source.type),
                                        &objects_);
            pending.entry->readFields(*pending.component, reader);
        }
    }

    void DestroyBuilt() {
        for (GameObject* object : built_) Object::Destroy(object);
    }

private:
    struct Pending {
        Component* component;
        const ComponentTypeRegistry::Entry* entry;
        // Points into the tree, which therefore has to outlive the builder.
        const ObjectTreeNode* node;
        size_t index;
    };

    void Fill(const ObjectTreeNode& node, GameObject* object) {
        object->SetTag(node.tag);
        object->SetLayer(node.layer);
        Transform* transform = object->transform();
        transform->SetLocalPosition(node.position);
        transform->SetLocalEulerAngles(node.rotation);
        transform->SetLocalScale(node.scale);
        // The table is shared by all roots, so references can cross from one root to another. If
        // two nodes had the same reference path, the later one would replace the earlier.
        objects_[node.referencePath] = object;
        for (size_t i = 0; i < node.components.size(); ++i) {
            const ObjectTreeComponent& source = node.components[i];
            const ComponentTypeRegistry::Entry* entry = ComponentTypeRegistry::Find(source.type);
            if (entry == nullptr) {
                // Registered when the file loaded; only a registry changed since then gets here.
                throw SceneLoadError(
                    fmt::format("{0}: object '{1}': field 'components[{2}].type': unknown "
                                "component type '{3}'",
                                tree_.file(), node.displayPath, i, source.type));
            }
            Component* component = entry->add(*object);
            component->SetEnabled(source.enabled);
            // Only queued here, as the fields may refer to children or siblings that do not exist
            // yet. The index leads back to this component's source in the node.
            pending_.push_back({component, entry, &node, i});
        }
        for (const ObjectTreeNode& child : node.children) {
            GameObject* childObject = scene_->CreateGameObject(child.name, transform);
            childObject->SetActive(child.active);  // the inactive root keeps it asleep
            Fill(child, childObject);
        }
    }

    const ObjectTreeAsset& tree_;
    Scene* scene_;
    ObjectPathTable objects_;
    std::vector<Pending> pending_;
    std::vector<GameObject*> built_;
};

}  // namespace

std::vector<GameObject*> InstantiateRoots(const ObjectTreeAsset& tree, Scene* scene, Transform* parent) {
    // An explicit scene wins over the parent's, and the engine's active scene is the last resort.
    // With none of them it throws before anything is created, and as a logic_error, because the
    // file is not at fault.
    if (scene == nullptr) scene = parent != nullptr ? parent->gameObject()->scene() : nullptr;
    if (scene == nullptr && Engine::Current() != nullptr) scene = Engine::Current()->activeScene();
    if (scene == nullptr) throw std::logic_error(fmt::format("{0}: no scene to build it in", tree.file()));

    TreeBuilder builder(tree, scene);
    std::vector<GameObject*> roots;
    try {
        for (const ObjectTreeNode& node : tree.roots()) roots.push_back(builder.BuildRoot(node, parent));
        builder.ReadAllFields();
    } catch (...) {
        builder.DestroyBuilt();
        throw;
    }
    // Index i pairs a root with its node because the roots were pushed in file order. While the
    // first is being activated, the later ones already have their fields but are still inactive.
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(tree.roots()[i].active);
    return roots;
}

// Every root of the tree is built, though only the first is returned; a tree without roots gives
// null.
GameObject* Instantiate(const ObjectTreeAsset& tree, Scene* scene, Transform* parent) {
    std::vector<GameObject*> roots = InstantiateRoots(tree, scene, parent);
    return roots.empty() ? nullptr : roots.front();
}

}  // namespace rt
