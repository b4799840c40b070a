#pragma once

#include <unordered_map>
#include <vector>

#include "core/game_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/tasks.h"

namespace Game {

// Runs frame routines for code that is not itself a scene object, on a runner component of its own
// "CoroutineRoot" object, and can tie a routine to a target object so the target's owner can stop
// it later (Kill). Registered at start-up and never removed.
//
// Every frame (registry walk) it forgets the bindings whose routine has no current value (it last
// yielded a plain one-frame wait, or finished or was stopped); the routines themselves go on.
class CoroutineSystem : public GameSystem<CoroutineSystem> {
public:
    // The runner component on "CoroutineRoot"; the engine resumes the routines on it.
    class CoroutineHelper : public rt::RoutineRunner {};

    explicit CoroutineSystem(CreateKey key);

    // Starts the routine at once (it runs to its first yield). A null handle for an empty routine
    // or while there is no runner (system disabled).
    rt::RoutineHandle StartCoroutine(rt::Routine iEnumerator);
    // Stops a routine started here; a null handle or no runner does nothing.
    void StopCoroutine(const rt::RoutineHandle& iEnumerator);
    // Ties the routine to the target, unless either is absent or the target already holds one (the
    // first binding wins).
    void BindTarget(const rt::RoutineHandle& iEnumerator, rt::GameObject* target);
    // Stops the target's routine and forgets the binding; an unbound or absent target does nothing.
    void Kill(rt::GameObject* target);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    struct Binding {
        rt::WeakRef<rt::GameObject> target;  // a destroyed target's address may be reused
        rt::RoutineHandle routine;
    };

    // The binding of a live target, or null.
    Binding* FindBinding(rt::GameObject* target);

    rt::WeakRef<rt::GameObject> coroutineRoot;
    rt::WeakRef<CoroutineHelper> coroutineHelper;
    std::unordered_map<rt::GameObject*, Binding> bindCoroutines;
    std::vector<rt::GameObject*> needRemoveTargets;  // scratch of the per-frame sweep
};

}  // namespace Game
