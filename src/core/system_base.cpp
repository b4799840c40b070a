/*
 * Holds the availability flag that registry lookups and the update walk test; an OnDisable
 * override that skips the base would leave its removed system updating.
 */
#include "core/system_base.h"

#include "core/system_entry.h"
#include "core/system_priority.h"

namespace Game {

SystemBase::SystemBase(CreateKey /*key*/) : priority(SystemPriority::Common), available(true) {}

void SystemBase::OnEnable() {
    available = true;
}

void SystemBase::OnDisable() {
    available = false;
}

void SystemBase::RemoveSelf() {
    SystemEntry::RemoveSystem(ID());
}

void SystemBase::Register(std::shared_ptr<SystemBase> system) {
    SystemEntry::AddSystem(std::move(system));
}

}  // namespace Game
