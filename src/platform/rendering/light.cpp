/*
 * Keeps each enabled light registered in EnabledSet<Light> and converts the shadow setting to and
 * from its file names. Main() answers the front of that set, so it follows lights as they are
 * enabled and disabled.
 */
#include "platform/rendering/light.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "platform/rendering/enabled_set.h"

namespace rt {

Light::Light() = default;

Light::~Light() {
    // A light destroyed while still in the set would leave Main() a dangling pointer.
    EnabledSet<Light>::Remove(this);
}

Light* Light::Main() {
    const auto& lights = EnabledSet<Light>::All();
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
    EnabledSet<Light>::Add(this);
}

void Light::OnDisable() {
    EnabledSet<Light>::Remove(this);
}

std::string Light::ShadowsName(LightShadows shadows) {
    switch (shadows) {
        case LightShadows::None:
            return "none";
        case LightShadows::Hard:
            return "hard";
        case LightShadows::Soft:
            return "soft";
    }
    // Reached only by a value outside the enum.
    return "none";
}

LightShadows Light::ParseShadows(const std::string& name) {
    if (name == "none") return LightShadows::None;
    if (name == "hard") return LightShadows::Hard;
    if (name == "soft") return LightShadows::Soft;
    throw std::invalid_argument(
        fmt::format("Light: shadows must be \"none\", \"hard\" or \"soft\", not \"{0}\"", name));
}

}  // namespace rt
