#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component_hooks.h"
#include "platform/engine/object.h"

namespace rt {

class GameObject;
class Transform;
struct Collision;

// Base of behaviour attached to a game object. The engine calls the hooks below:
//   Awake        once, when the object is first active in the hierarchy (or at AddComponent if it is)
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before the first FixedUpdate/Update after the first OnEnable
//   FixedUpdate  every fixed step, before the physics step
//   Update       every frame
//   LateUpdate   every frame, after all Updates and the task phase
//   OnDisable    each time it stops being active and enabled (also before destruction)
//   OnDestroy    once, when destroyed (only if it was awoken)
// Within a phase components run by ExecutionOrder(), then in creation order. A phase visits only the
// components whose class overrides its hook (see ComponentHooks). An exception that leaves a hook is
// logged with the hook's name; the frame goes on.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return registered_; }

    // Lower values run earlier within each phase; creation order breaks ties.
    virtual int ExecutionOrder() const { return 0; }
    // Creation order, unique per component.
    std::uint64_t serial() const { return serial_; }

protected:
    friend class GameObject;
    friend class Engine;
    friend class ContactReporter;  // delivers OnCollisionEnter after each physics step
    friend class ComponentHooks;   // names the hooks to see which ones a class overrides
    friend class ComponentList;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

private:
    GameObject* gameObject_ = nullptr;
    std::uint64_t serial_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool registered_ = false;  // active, enabled and in the engine's update lists
    ComponentHookSet hooks_ = 0;   // the hooks its class overrides, set as it is attached
    ComponentHookSet listed_ = 0;  // the engine's run lists that hold an entry for it
};

}  // namespace rt
