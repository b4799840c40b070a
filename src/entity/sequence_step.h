#pragma once

#include <memory>
#include <utility>

#include "entity/entity_component_base.h"

namespace Game {

// One step of a component sequence.
class SequenceStep {
public:
    virtual ~SequenceStep() = default;
};

// Attaches a component and waits until it has detached itself.
class ComponentSequenceStep final : public SequenceStep {
public:
    explicit ComponentSequenceStep(std::shared_ptr<EntityComponentBase> component)
        : component(std::move(component)) {}
    const std::shared_ptr<EntityComponentBase>& Component() const { return component; }

private:
    std::shared_ptr<EntityComponentBase> component;
};

// Waits a number of seconds (scaled time, as the caller passes it to Update).
class DelaySequenceStep final : public SequenceStep {
public:
    explicit DelaySequenceStep(float delayTime) : delayTime(delayTime) {}
    // Seconds remaining.
    float DelayTime() const { return delayTime; }
    // Counts the time off; true once none remains.
    bool Tick(float elapseSeconds) {
        delayTime -= elapseSeconds;
        return delayTime <= 0;
    }

private:
    float delayTime;
};

}  // namespace Game
