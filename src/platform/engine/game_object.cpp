/*
 * Turns changes of activity into component lifecycle calls. SetActive leads to
 * OnHierarchyActivityChanged, which works out the object's new state; PropagateActivity carries a
 * change through its components and then its children, and ActivateComponent and
 * DeactivateComponent run the hooks while keeping the engine's run lists in step. Components are
 * owned by their object, objects by their scene, and MoveToScene hands that ownership over.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/engine_loop.h"
#include "platform/engine/scene.h"
#include "platform/engine/type_name.h"

namespace rt {

namespace {

// Runs a lifecycle hook the way every engine hook runs: an exception is logged, never propagated.
template <class Fn>
void Guarded(Component* component, const char* hookName, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        if (Engine* engine = Engine::Current()) {
            engine->ReportHookError(TypeName(typeid(*component)) + "." + hookName, e.what());
        }
    }
}

}  // namespace

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // A parent decides the scene; the active scene serves only when the parent gives none.
    Scene* scene = parent != nullptr ? parent->gameObject()->scene() : nullptr;
    if (scene == nullptr) {
        Engine* engine = Engine::Current();
        if (engine == nullptr || engine->activeScene() == nullptr) {
            throw std::logic_error("GameObject::Create: there is no active scene");
        }
        scene = engine->activeScene();
    }
    return scene->CreateGameObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    OnHierarchyActivityChanged(wasActive);
}

void GameObject::OnHierarchyActivityChanged(bool wasActive) {
    const Transform* parent = transform_.parent();
    // Under an inactive parent, switching this object on leaves now false and equal to wasActive,
    // so no hook runs until the parent is activated.
    bool now = activeSelf_ && (parent == nullptr || parent->gameObject()->activeInHierarchy_);
    if (now != wasActive) PropagateActivity(now);
}

void GameObject::PropagateActivity(bool active) {
    activeInHierarchy_ = active;
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_ != active) return;  // a hook flipped us back; that call finished the job
        Component* c = components_[i].get();
        if (active) {
            ActivateComponent(c);
        } else {
            DeactivateComponent(c);
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject* child = transform_.children()[i]->gameObject();
        // A child switched off itself stays inactive with its whole subtree, and one already in
        // the wanted state is not walked again.
        if (child->activeSelf_ && child->activeInHierarchy_ != active) child->PropagateActivity(active);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, ComponentHookSet hooks) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hooks_ = hooks;
    components_.push_back(std::move(component));
    // In an inactive object the component waits without Awake until PropagateActivity(true)
    // reaches it.
    if (activeInHierarchy_) ActivateComponent(raw);
}

void GameObject::ActivateComponent(Component* c) {
    if (c->IsDestroyRequested()) return;
    // Awake runs once, even for a component that is not enabled. The flag is set before the call,
    // so an activation from inside Awake does not run it again.
    if (!c->awoken_) {
        c->awoken_ = true;
        Guarded(c, "Awake", [&] { c->Awake(); });
        if (!activeInHierarchy_) return;  // Awake deactivated the object
    }
    if (c->enabled_ && !c->registered_) {
        if (Engine* engine = Engine::Current()) engine->RegisterComponent(c);
        // Set before OnEnable, so a hook that deactivates its own component there gets past the
        // test in DeactivateComponent and is unregistered.
        c->registered_ = true;
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void GameObject::DeactivateComponent(Component* c) {
    if (!c->registered_) return;
    // Cleared first: a walk in progress keeps the entry but skips the component by this flag, and
    // a second deactivation from OnDisable returns early.
    c->registered_ = false;
    if (Engine* engine = Engine::Current()) engine->UnregisterComponent(c);
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
}

// Runs no hook and hands ownership to the caller; Engine::DestroyNow deactivates the component
// first, then frees it by dropping the result.
std::unique_ptr<Component> GameObject::DetachComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& owned) { return owned.get() == component; });
    if (it == components_.end()) return nullptr;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    return owned;
}

void GameObject::MoveToScene(Scene* scene) {
    if (scene == scene_) return;
    std::unique_ptr<GameObject> self = scene_->Release(this);
    scene_ = scene;
    scene->Adopt(std::move(self));
    // The scene owns each object of a subtree separately, so children must be handed over one by
    // one.
    for (Transform* child : transform_.children()) child->gameObject()->MoveToScene(scene);
}

}  // namespace rt
