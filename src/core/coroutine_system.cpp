/*
 * Starts and stops routines through a helper component on a root object that exists between
 * OnEnable and OnDisable, and keeps a map from target objects to routines. BindTarget fills the
 * map, Kill stops a routine and drops its entry, and OnUpdate sweeps out stale entries. Forgetting
 * an entry there does not stop its routine.
 */
#include "core/coroutine_system.h"

#include <utility>

namespace Game {

CoroutineSystem::CoroutineSystem(CreateKey key) : GameSystem(key) {
    needRemoveTargets.reserve(16);
}

rt::RoutineHandle CoroutineSystem::StartCoroutine(rt::Routine iEnumerator) {
    CoroutineHelper* helper = coroutineHelper.Get();
    if (!iEnumerator || helper == nullptr) return {};
    return helper->StartRoutine(std::move(iEnumerator));
}

void CoroutineSystem::StopCoroutine(const rt::RoutineHandle& iEnumerator) {
    CoroutineHelper* helper = coroutineHelper.Get();
    if (!iEnumerator || helper == nullptr) return;
    helper->StopRoutine(iEnumerator);
}

CoroutineSystem::Binding* CoroutineSystem::FindBinding(rt::GameObject* target) {
    auto it = bindCoroutines.find(target);
    // The key alone proves nothing, since a new object may sit at a destroyed one's address; the
    // weak reference must still lead to this very object.
    if (it == bindCoroutines.end() || it->second.target.Get() != target) return nullptr;
    return &it->second;
}

void CoroutineSystem::BindTarget(const rt::RoutineHandle& iEnumerator, rt::GameObject* target) {
    if (!iEnumerator || target == nullptr || FindBinding(target) != nullptr) return;
    // Replaces a leftover entry of a destroyed object that lived at the same address.
    bindCoroutines.insert_or_assign(target, Binding{target, iEnumerator});
}

void CoroutineSystem::Kill(rt::GameObject* target) {
    if (target == nullptr) return;
    Binding* binding = FindBinding(target);
    if (binding == nullptr) return;
    // Stop first: the binding points into the map, and the erase below destroys the handle it
    // holds.
    StopCoroutine(binding->routine);
    bindCoroutines.erase(target);
}

void CoroutineSystem::OnEnable() {
    GameSystem::OnEnable();
    rt::GameObject* root = rt::GameObject::Create("CoroutineRoot");
    coroutineRoot = root;
    coroutineHelper = root->AddComponent<CoroutineHelper>();
}

void CoroutineSystem::OnDisable() {
    GameSystem::OnDisable();
    // Destruction waits for the end of the frame; the routines end now.
    if (CoroutineHelper* helper = coroutineHelper.Get()) helper->StopAllRoutines();
    rt::Object::Destroy(coroutineRoot.Get());
    // With both references cleared, StartCoroutine returns a null handle and StopCoroutine does
    // nothing until the next OnEnable.
    coroutineRoot = nullptr;
    coroutineHelper = nullptr;
}

void CoroutineSystem::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (bindCoroutines.empty()) return;
    needRemoveTargets.clear();
    for (const auto& [target, binding] : bindCoroutines) {
        // A gone target can never be killed again; its entry goes too.
        const bool targetGone = binding.target.Get() == nullptr;
        // Keys are collected rather than erased here, because erasing the current entry would
        // invalidate the loop's iterator. A gone target's pointer serves purely as a key and is
        // not dereferenced.
        if (!binding.routine.HasCurrent() || targetGone) needRemoveTargets.push_back(target);
    }
    for (rt::GameObject* target : needRemoveTargets) bindCoroutines.erase(target);
}

}  // namespace Game
