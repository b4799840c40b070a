#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace rt {

class Scene;

// A named node of a scene: one transform, a list of owned components, a tag and a physics layer.
// Created through Scene::CreateGameObject or GameObject::Create; destroyed with Object::Destroy.
class GameObject final : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    // Creates an object in the parent's scene, or in the engine's active scene when parent is null.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        transform_.NotifyListeners();  // physics filters colliders by layer
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), ComponentHooks::Of<T>());
        return raw;
    }

    // First component of type T on this object (components being destroyed included until the frame ends).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* match = dynamic_cast<T*>(c.get())) return match;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* match = dynamic_cast<T*>(c.get())) out.push_back(match);
        }
    }
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* match = t->gameObject()->GetComponent<T>()) return match;
        }
        return nullptr;
    }
    // Searches this object, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* match = GetComponent<T>()) return match;
        for (Transform* child : transform_.children()) {
            if (T* match = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return match;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_.children()) child->gameObject()->GetComponentsInChildren(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class Component;

    void Attach(std::unique_ptr<Component> component, ComponentHookSet hooks);
    void ActivateComponent(Component* component);
    void DeactivateComponent(Component* component);
    // Re-derives activeInHierarchy after a change of activeSelf or parent and runs the hooks.
    void OnHierarchyActivityChanged(bool wasActive);
    void PropagateActivity(bool active);
    void MoveToScene(Scene* scene);
    std::unique_ptr<Component> DetachComponent(Component* component);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rt
