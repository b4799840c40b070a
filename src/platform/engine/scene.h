#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {

class GameObject;
class Transform;

// A set of game objects loaded together (the launch scene, a level). Owns every object in it; the
// hierarchy is kept by the transforms. Unloading goes through Engine::UnloadScene.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    bool isLoaded() const { return !unloading_; }

    // The new object is active; with a parent it starts at the parent's pose (local identity).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    int RootIndex(const GameObject* object) const;
    size_t objectCount() const { return objects_.size(); }
    // First root object with this name, or null.
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    void OnRootsChanged(GameObject* object, bool isRoot);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void Adopt(std::unique_ptr<GameObject> object);

    std::string name_;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

}  // namespace rt
