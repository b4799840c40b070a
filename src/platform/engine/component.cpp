/*
 * Numbers components in construction order, reads transform and name from the owning game object,
 * which must be set by then, and hands enable changes to that object.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"

namespace rt {

namespace {
std::uint64_t nextComponentSerial = 0;
}

Component::Component() : serial_(nextComponentSerial++) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Unattached or in an inactive hierarchy, only the flag changes.
    if (gameObject_ == nullptr || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        gameObject_->ActivateComponent(this);
    } else {
        gameObject_->DeactivateComponent(this);
    }
}

}  // namespace rt
