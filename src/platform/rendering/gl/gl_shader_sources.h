#pragma once

// GLSL 3.30 sources of the backend's programs. Colours are authored as seen (display values, gamma
// 2.2); the backend hands them to the programs linearised, lighting adds up in linear light, and
// each program writes linear values into HDR targets (for the tone mapper) or re-encoded display
// values into 8-bit ones.
#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"

namespace rt::GlShaderSources {

// An authored colour in linear light, as the programs take it (negative channels count as 0).
inline Vector3 LinearRgb(const Color& c) {
    auto linear = [](float v) { return v > 0.0f ? std::pow(v, 2.2f) : 0.0f; };
    return {linear(c.r), linear(c.g), linear(c.b)};
}

// What a program writes into its target (the OUTPUT variant of the programs that shade in linear light).
enum class ColorOutput { Display = 0, Linear = 1, ToneMapped = 2 };

// The programs' tone mapping of linear light, on the CPU: for colours written without a program
// (clears) into an 8-bit target that an HDR frame draws into directly.
inline Vector3 ToneMapped(const Vector3& linear) {
    constexpr float kExposure = 0.8f;
    auto map = [](float v) {
        const float x = std::max(v, 0.0f) * kExposure;
        const float y = std::clamp((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
        return std::pow(y, 1.0f / 2.2f);
    };
    return {map(linear.x), map(linear.y), map(linear.z)};
}

// Meshes: lambert from the main light with its shadow, hemispheric ambient, emission, linear fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only: the main light's shadow map, and with the lit vertex program the layered ground's depth pass.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The vertical sky gradient behind everything (drawn as one full-screen triangle).
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Particle quads expanded on the CPU: world position + colour, unlit, fogged.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// A texture over the whole target: plain copy, tone mapping, or its inverse (see GlRenderBackend).
extern const char* const kFullscreenVertex;
extern const char* const kFullscreenFragment;
// UI quads of the canvases: position, uv, colour (see GlUiRenderer).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace rt::GlShaderSources
