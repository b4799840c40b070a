#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace rt {

// How a material is shaded. Lit: the directional light, ambient from the sky, shadows and fog.
// Unlit: its base colour as it stands (still fogged), for the route path and effects.
enum class ShadingModel { Lit, Unlit };

// Surface description: named colour properties read by the shader ("_BaseColor" the albedo,
// "_EmissionColor" light the surface gives off by itself, added after lighting; HDR values above 1
// bloom into the tone mapper's white). A new material has "_BaseColor" white and "_EmissionColor"
// black. Shared between renderers as std::shared_ptr; a renderer's material() makes its own copy.
class Material {
public:
    Material();
    explicit Material(std::string name, ShadingModel shading = ShadingModel::Lit);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ShadingModel shading() const { return shading_; }
    void SetShading(ShadingModel shading) {
        shading_ = shading;
        ++version_;
    }

    // A property never set answers transparent black (and HasProperty false), like an unknown shader
    // property.
    bool HasProperty(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& color);

    // Alpha below 1 in "_BaseColor" draws the surface blended after the opaque ones.
    bool transparent() const;

    // Bumped by every change, for backends that cache uniforms.
    unsigned version() const { return version_; }

private:
    std::string name_;
    ShadingModel shading_ = ShadingModel::Lit;
    std::map<std::string, Color, std::less<>> colors_;
    unsigned version_ = 1;
};

}  // namespace rt
