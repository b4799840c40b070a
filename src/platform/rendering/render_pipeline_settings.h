#pragma once

#include <string_view>

#include "platform/engine/math.h"

namespace rt {

// Pipeline-wide switches that the quality levels change at run time. The shadow switches are also
// reachable by their settings-file names (FindFlag), the way tools that only know the file write them.
struct RenderPipelineSettings {
    // Cameras rendering to the screen draw at this fraction of the screen's size and are scaled up
    // (0.1 .. 2).
    float renderScale = 1.0f;
    // Float colour targets and tone mapping; off: 8-bit targets, colours clamped.
    bool supportsHDR = true;
    bool mainLightShadows = true;
    // Filtered (PCF) shadow edges when the main light asks for soft shadows.
    bool softShadows = true;
    float shadowDistance = 60.0f;  // metres from the camera covered by the shadow map
    // Most texels per side of the main light's shadow map: each view's map is sized to the pixels it
    // draws (ShadowResolutionFor in view_culling.h), up to this.
    int shadowResolution = 2048;

    // The switch stored under `serializedName` ("m_MainLightShadowsSupported", "m_SoftShadowsSupported"),
    // or null for any other name. The handle stays valid as long as these settings do.
    bool* FindFlag(std::string_view serializedName) {
        if (serializedName == "m_MainLightShadowsSupported") return &mainLightShadows;
        if (serializedName == "m_SoftShadowsSupported") return &softShadows;
        return nullptr;
    }
};

// The look of the world around the geometry: a vertical sky gradient behind everything, ambient light
// taken from the sky and ground colours, and linear distance fog toward the horizon colour.
struct EnvironmentSettings {
    Color skyTop{0.36f, 0.62f, 0.95f, 1};
    Color skyHorizon{0.80f, 0.90f, 0.98f, 1};
    Color ambientSky{0.55f, 0.62f, 0.72f, 1};
    Color ambientGround{0.35f, 0.32f, 0.28f, 1};
    bool fog = true;
    Color fogColor{0.80f, 0.90f, 0.98f, 1};
    float fogStart = 60.0f;  // metres
    float fogEnd = 220.0f;

    template <class V>
    void VisitFields(V& v) {
        v.Field("skyTop", skyTop);
        v.Field("skyHorizon", skyHorizon);
        v.Field("ambientSky", ambientSky);
        v.Field("ambientGround", ambientGround);
        v.Field("fog", fog);
        v.Field("fogColor", fogColor);
        v.Field("fogStart", fogStart);
        v.Field("fogEnd", fogEnd);
    }
};

}  // namespace rt
