/*
 * Stores a material's colours by property name and counts changes in a version number.
 */
#include "platform/rendering/material.h"

namespace rt {

namespace {
constexpr std::string_view kBaseColor = "_BaseColor";
constexpr std::string_view kEmissionColor = "_EmissionColor";
}  // namespace

Material::Material() : Material(std::string{}) {}

Material::Material(std::string name, ShadingModel shading) : name_(std::move(name)), shading_(shading) {
    colors_.emplace(kBaseColor, Color{1, 1, 1, 1});
    colors_.emplace(kEmissionColor, Color{0, 0, 0, 1});
}

bool Material::HasProperty(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

void Material::SetColor(std::string_view property, const Color& color) {
    auto it = colors_.find(property);
    if (it == colors_.end()) {
        // Lookups use the view directly; only a new property needs a std::string key.
        colors_.emplace(std::string(property), color);
    } else {
        it->second = color;
    }
    // Raised even when the new colour equals the old one.
    ++version_;
}

bool Material::transparent() const {
    // The constructor puts this property in, so a fresh material reads alpha 1, not GetColor's
    // fallback of 0.
    return GetColor(kBaseColor).a < 1.0f;
}

}  // namespace rt
