#include "platform/rendering/light.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace rt {

namespace {
// Enabled lights in creation order, so the main light does not change when another is toggled.
std::vector<Light*>& EnabledLights() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light::Light() = default;

Light::~Light() {
    auto& lights = EnabledLights();
    lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

Light* Light::Main() {
    const auto& lights = EnabledLights();
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
    auto& lights = EnabledLights();
    auto at = std::upper_bound(lights.begin(), lights.end(), this,
                               [](const Light* a, const Light* b) { return a->serial() < b->serial(); });
    lights.insert(at, this);
}

void Light::OnDisable() {
    auto& lights = EnabledLights();
    lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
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
