/*
 * Keeps the managers' registry as one list of non-owning pointers, which Awake adds to, OnDestroy
 * removes from and lookups search by dynamic type.
 */
#include "platform/framework/framework_component.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/engine/type_name.h"

namespace rt {

void FrameworkComponent::Awake() {
    FrameworkComponents::Register(this);
}

void FrameworkComponent::OnDestroy() {
    FrameworkComponents::Unregister(this);
}

std::vector<FrameworkComponent*>& FrameworkComponents::registered() {
    static std::vector<FrameworkComponent*> components;
    return components;
}

FrameworkComponent* FrameworkComponents::Find(const std::type_info& type) {
    for (FrameworkComponent* component : registered()) {
        if (typeid(*component) == type) return component;
    }
    return nullptr;
}

void FrameworkComponents::Register(FrameworkComponent* component) {
    // Only the exact class counts as a duplicate, so a manager and one derived from it can both
    // register.
    if (Find(typeid(*component)) != nullptr) {
        throw std::logic_error(fmt::format("Framework component type '{0}' is already registered.",
                                           DottedTypeName(typeid(*component))));
    }
    registered().push_back(component);
}

void FrameworkComponents::Unregister(FrameworkComponent* component) {
    // Removal goes by address, so destroying a duplicate that Register rejected leaves the
    // registered manager in place.
    std::erase(registered(), component);
}

}  // namespace rt
