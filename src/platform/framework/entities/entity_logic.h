#pragma once

#include <string>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace rt {

class Entity;

// Base of an entity's logic: a component placed on the entity's root object, driven by the entity
// manager through its shell (Entity), never by the engine's own Update. Hooks, main thread only:
//   OnInit    once per new instance, after the shell has stored its id and group
//   OnShow    each time the instance is shown (default: available and visible)
//   OnUpdate  every frame while shown, in the framework managers' phase (FramePhase::AfterUpdate)
//   OnHide    when hidden (isShutdown false) or when the manager goes away (true)
//   OnRecycle when a hidden instance goes back to its group's pool
class EntityLogic : public Component {
public:
    // `name` names a logic that lives on no object (tests); otherwise its object's name is used.
    explicit EntityLogic(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_.empty() && gameObject() != nullptr ? name() : name_; }
    // True from OnShow until OnHide.
    bool Available() const { return available_; }
    // Whether the object is active; hiding turns it off.
    bool Visible() const;
    void SetVisible(bool visible);
    // The object's transform, cached at OnInit (null before).
    Transform* CachedTransform() const { return cachedTransform_; }
    // The transform's parent at OnInit: where a hidden instance is put back.
    Transform* OriginalTransform() const;
    // The shell on the same object, found at OnInit.
    Entity* GetEntity() const { return entity_; }

    virtual void OnInit(void* userData);
    virtual void OnShow(void* userData);
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnHide(bool isShutdown, void* userData);
    virtual void OnRecycle() {}

private:
    std::string name_;
    bool available_ = false;
    Transform* cachedTransform_ = nullptr;
    WeakRef<GameObject> originalParent_;  // null when it was a root
    Entity* entity_ = nullptr;
};

}  // namespace rt
