#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rt {

enum class LightShadows { None, Hard, Soft };

// The scene's directional light: it shines along its transform's forward (+z). The first enabled
// light is the main light; others are ignored. Whether its shadows are drawn also depends on the
// pipeline settings (main-light shadows, soft shadows), which the quality levels switch.
class Light : public Component {
public:
    Light();
    ~Light() override;

    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    LightShadows shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }

    // The first enabled light in an active object, or null.
    static Light* Main();

    // "shadows" is "none", "hard" or "soft" (anything else fails the load).
    template <class V>
    void VisitFields(V& v) {
        std::string shadows = ShadowsName(shadows_);
        v.Field("color", color_);
        v.Field("intensity", intensity_);
        v.Field("shadows", shadows);
        shadows_ = ParseShadows(shadows);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::string ShadowsName(LightShadows shadows);
    static LightShadows ParseShadows(const std::string& name);

    Color color_{1.0f, 0.96f, 0.9f, 1};
    float intensity_ = 1.0f;
    LightShadows shadows_ = LightShadows::Soft;
};

}  // namespace rt
