#pragma once

#include <string>
#include <string_view>

#include "platform/scene_loader/scene_load_error.h"

namespace rt {
class GameObject;
}

namespace Game {

// Faults of authored data that only show once a file is built (a value out of range, a list too short
// to use), reported as the loader reports its own: a rt::SceneLoadError naming the file, the object
// path and the field, e.g.
//   "Assets/Game/Scene/Level_1_1.scene: object 'Route' component Spline: field 'points': ...".
class LoadCheck {
public:
    // The object's path as its file names it, names joined by '/' ("Route/Path"): from `root` (the
    // file's root object, for a prefab shown under its group) or else from the scene's root.
    static std::string ObjectPath(const rt::GameObject& object, const rt::GameObject* root = nullptr);

    // The error for `field` of `component` (empty: a field of the object itself, "layer") of the
    // object at `objectPath`.
    static rt::SceneLoadError Fault(std::string_view file, std::string_view objectPath,
                                    std::string_view component, std::string_view field,
                                    std::string_view problem);

    // Every object of the tree under `root` (itself included) has a layer from 0 to 31 and a local
    // scale above 0 on each axis; throws the first fault otherwise.
    static void CheckObjectTree(const rt::GameObject& root, std::string_view file);

    // A plain asset name under its kind's folder ("Npc01", "Car02"): not empty, no folder separator,
    // not "." or "..", so the path it makes stays inside that folder.
    static bool IsAssetName(std::string_view name);

    // Hands `message` to the unobserved-error handler as a rt::SceneLoadError, for a fault found where
    // nobody awaits the load (a passenger's or a traffic car's show, a lane's setting).
    static void ReportUnobserved(const std::string& message);
};

}  // namespace Game
