#pragma once

#include <list>
#include <memory>

#include "entity/entity_component_base.h"
#include "entity/sequence_step.h"

namespace Game {

class GameEntityLogic;

// Runs a queue of steps on one entity, one at a time: a component step attaches its component and
// waits until it has detached itself; a delay step waits its seconds. The first step starts when it
// is enqueued into an empty queue; steps enqueued after the queue has run out do not start. Owned
// and driven by its caller, from the caller's own update; the entity must outlive it.
class SequenceComponentExecutor {
public:
    explicit SequenceComponentExecutor(GameEntityLogic* ownerEntity);

    void EnqueueComponent(std::shared_ptr<EntityComponentBase> component);
    void EnqueueDelay(float time);
    // Advances the running step; `isComplete` is true once no step is running. A step of an unknown
    // kind, or a component step without a component, throws std::logic_error.
    void Update(float elapseSeconds, bool& isComplete);
    // Removes every queued component from the entity and empties the queue; a running step stays
    // the running one, with nothing after it.
    void RemoveAllSequenceComponents();

    bool WaitLastComponentBeenRemoved() const { return waitLastComponentBeenRemoved; }
    void SetWaitLastComponentBeenRemoved(bool value) { waitLastComponentBeenRemoved = value; }

private:
    using StepList = std::list<std::unique_ptr<SequenceStep>>;

    void Start(SequenceStep& step);
    void MoveNext(bool& isComplete);

    StepList sequenceSteps;
    StepList detachedRunning;  // holds the running step after the queue was emptied under it
    StepList* runningList = nullptr;
    StepList::iterator runningNode;  // valid while runningList is set
    GameEntityLogic* ownerEntity;
    bool waitLastComponentBeenRemoved = false;
};

}  // namespace Game
