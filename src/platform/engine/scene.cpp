/*
 * Owns game objects through objects_ and keeps in roots_ a second, non-owning list of those
 * without a parent. A new object enters as a root, and Transform::SetParent reports later changes
 * through OnRootsChanged. Release hands out ownership of one object, and Adopt takes one in.
 */
#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace rt {

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    roots_.push_back(raw);
    // SetParent takes the object out of roots_ again; adding it to roots_ after this call would
    // leave a child listed as a root.
    if (parent != nullptr) raw->transform()->SetParent(parent, false);
    return raw;
}

int Scene::RootIndex(const GameObject* object) const {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (GameObject* root : roots_) {
        if (root->name() == name) return root;
    }
    return nullptr;
}

void Scene::OnRootsChanged(GameObject* object, bool isRoot) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (isRoot && it == roots_.end()) roots_.push_back(object);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    OnRootsChanged(object, false);
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& owned) { return owned.get() == object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    // Reads the parent at this moment, so a new parent has to be linked before the object is
    // adopted.
    if (object->transform()->parent() == nullptr) roots_.push_back(object.get());
    objects_.push_back(std::move(object));
}

}  // namespace rt
