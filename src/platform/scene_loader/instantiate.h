#pragma once

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/framework/assets/object_tree_asset.h"

namespace rt {

// Builds a tree's objects in `scene` (null: the parent's scene, else the engine's active scene),
// under `parent` when given, with each root's pose local to it. Every object is built inactive:
// components are added, their fields filled and references resolved, and only then is each root
// activated as its file says, so Awake and OnEnable see filled fields. A failure (a reference to no
// object or to a missing component, a field of the wrong type) throws SceneLoadError naming the file,
// the object path and the field, and leaves nothing built: the objects made so far are destroyed at
// the end of the frame without having woken.
//
// Returns the new roots in file order (one for a prefab).
std::vector<GameObject*> InstantiateRoots(const ObjectTreeAsset& tree, Scene* scene,
                                          Transform* parent = nullptr);

// The prefab form: builds the tree and returns its first root.
GameObject* Instantiate(const ObjectTreeAsset& tree, Scene* scene, Transform* parent = nullptr);

}  // namespace rt
