#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/framework/assets/asset.h"

namespace rt {

// One component as a file describes it: its registered type name, enabled flag and raw fields (read
// into the component when it is built).
struct ObjectTreeComponent {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
};

// One object of the tree with its local pose (rotation in Euler degrees) and its children.
struct ObjectTreeNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    Vector3 scale{1, 1, 1};
    std::vector<ObjectTreeComponent> components;
    std::vector<ObjectTreeNode> children;
    // The path references in the file use: "" for a prefab's root, "Body/Wheel_FL" below it; a scene's
    // paths start with the root's name.
    std::string referencePath;
    // The path messages show, from the root's name on ("Bus01/Body/Wheel_FL").
    std::string displayPath;
};

// A scene (".scene": {"objects": [roots...]}) or prefab (".prefab": one root object) file, decoded
// and checked as it loads: JSON syntax, the shape of every object, that every component type is
// registered (ComponentTypeRegistry) and that every field has its declared type. References are
// resolved only when the tree is built (Instantiate). Failures are SceneLoadErrors naming the file,
// the object path and the field.
class ObjectTreeAsset : public Asset {
public:
    static const AssetType& Type();

    // Decodes file contents; `file` names the file in messages.
    static std::unique_ptr<ObjectTreeAsset> Parse(std::string_view text, std::string_view file);

    // The file it was decoded from, as messages name it.
    const std::string& file() const { return file_; }
    // True for a scene file (a list of roots), false for a prefab (one root).
    bool isScene() const { return isScene_; }
    const std::vector<ObjectTreeNode>& roots() const { return roots_; }

private:
    ObjectTreeAsset() = default;

    std::string file_;
    bool isScene_ = false;
    std::vector<ObjectTreeNode> roots_;
};

}  // namespace rt
