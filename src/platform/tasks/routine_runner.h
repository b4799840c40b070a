#pragma once

#include "platform/engine/component.h"
#include "platform/tasks/routine.h"

namespace rt {

// The component frame routines run on. Routines resume in the task phase (after the updates, before the
// late updates): after `co_yield nullptr` in the next frame's, after a timed or predicate wait in the first
// one at which it is over. Like a game engine's coroutine host, all its routines stop when its game object
// is deactivated or destroyed, or the runner itself is destroyed; disabling only the runner keeps them.
// Subclasses overriding OnDisable or OnDestroy call this class's version.
class RoutineRunner : public Component {
public:
    ~RoutineRunner() override;

    // Runs the body at once, up to its first yield, and answers its handle (null for an empty routine).
    // Throws std::logic_error when the game object is inactive or no engine runs.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine started here; it never resumes and its frame is freed. Other handles are ignored.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace rt
