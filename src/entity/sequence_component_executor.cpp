/*
 * Plays a list of steps through an iterator: the enqueue that makes the list one long starts it,
 * Update polls the step under the iterator, and MoveNext advances and starts the next. Served
 * steps stay in the list until RemoveAllSequenceComponents clears it. One Update finishes at most
 * one step.
 */
#include "entity/sequence_component_executor.h"

#include <stdexcept>
#include <utility>

#include "entity/game_entity_logic.h"

namespace Game {

namespace {

[[noreturn]] void ThrowNotImplemented() {
    throw std::logic_error("The method or operation is not implemented.");
}

}  // namespace

SequenceComponentExecutor::SequenceComponentExecutor(GameEntityLogic* ownerEntity)
    : ownerEntity(ownerEntity) {}

void SequenceComponentExecutor::EnqueueComponent(std::shared_ptr<EntityComponentBase> component) {
    sequenceSteps.push_back(std::make_unique<ComponentSequenceStep>(std::move(component)));
    // Served steps still count here: after three served steps a fourth makes the size 4 and is
    // only stored.
    if (sequenceSteps.size() != 1) return;
    runningList = &sequenceSteps;
    runningNode = sequenceSteps.begin();
    Start(**runningNode);
}

void SequenceComponentExecutor::EnqueueDelay(float time) {
    sequenceSteps.push_back(std::make_unique<DelaySequenceStep>(time));
    if (sequenceSteps.size() != 1) return;
    runningList = &sequenceSteps;
    runningNode = sequenceSteps.begin();
}

void SequenceComponentExecutor::Start(SequenceStep& step) {
    if (auto* componentStep = dynamic_cast<ComponentSequenceStep*>(&step)) {
        if (componentStep->Component() == nullptr) ThrowNotImplemented();
        ownerEntity->AddComponent(componentStep->Component());
    } else if (dynamic_cast<DelaySequenceStep*>(&step) == nullptr) {
        ThrowNotImplemented();
    }
}

void SequenceComponentExecutor::Update(float elapseSeconds, bool& isComplete) {
    isComplete = false;
    if (runningList == nullptr) {
        isComplete = true;
        return;
    }
    SequenceStep& step = **runningNode;
    if (auto* componentStep = dynamic_cast<ComponentSequenceStep*>(&step)) {
        const auto& component = componentStep->Component();
        if (component == nullptr) ThrowNotImplemented();
        if (component->Available()) return;
        // Harmless when it detached itself; the entity ignores an ID it no longer holds.
        ownerEntity->RemoveComponent(*component);
    } else if (auto* delayStep = dynamic_cast<DelaySequenceStep*>(&step)) {
        // A 1 s delay updated by 0.4 s leaves 0.6, 0.2, then -0.2 and ends on the third call; the
        // 0.2 s overshoot is not taken off the next step.
        if (!delayStep->Tick(elapseSeconds)) return;
    } else {
        ThrowNotImplemented();
    }
    MoveNext(isComplete);
}

void SequenceComponentExecutor::MoveNext(bool& isComplete) {
    ++runningNode;
    if (runningNode == runningList->end()) {
        runningList = nullptr;
        isComplete = true;
        return;
    }
    Start(**runningNode);
}

void SequenceComponentExecutor::RemoveAllSequenceComponents() {
    for (const auto& step : sequenceSteps) {
        if (auto* componentStep = dynamic_cast<ComponentSequenceStep*>(step.get());
            componentStep != nullptr && componentStep->Component() != nullptr) {
            ownerEntity->RemoveComponent(*componentStep->Component());
        }
    }
    // Update may still need the running step, so its node is moved out before the clear. Splicing
    // keeps runningNode valid but makes it part of detachedRunning, so runningList must follow for
    // MoveNext to compare with the right end. A step detached earlier is already out of reach of
    // the clear.
    if (runningList == &sequenceSteps) {
        detachedRunning.clear();
        detachedRunning.splice(detachedRunning.begin(), sequenceSteps, runningNode);
        runningList = &detachedRunning;
    }
    sequenceSteps.clear();
}

}  // namespace Game
