#include "platform/rendering/gl/gl_shader_sources.h"

namespace rt::GlShaderSources {

// The tone mapper and its inverse, shared by the programs that convert between HDR and display values.
#define BUSGAME_TONE_MAP_GLSL \
    "const float kGamma = 2.2;\n" \
    "const float kExposure = 0.8;\n" \
    "vec3 ToneMap(vec3 c) {\n" \
    "    vec3 x = max(c, vec3(0.0)) * kExposure;\n" \
    "    vec3 y = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n" \
    "    return pow(y, vec3(1.0 / kGamma));\n" \
    "}\n" \
    "vec3 InverseToneMap(vec3 c) {\n" \
    "    vec3 y = pow(clamp(c, vec3(0.0), vec3(1.0)), vec3(kGamma));\n" \
    "    vec3 a = 2.51 - 2.43 * y;\n" \
    "    vec3 b = 0.03 - 0.59 * y;\n" \
    "    vec3 x = (-b + sqrt(b * b + 4.0 * a * 0.14 * y)) / (2.0 * a);\n" \
    "    return x / kExposure;\n" \
    "}\n"

// How a program writes linear light into its target (variants: OUTPUT 0 display values for 8-bit
// targets, 1 linear values for HDR ones, 2 tone mapped for an 8-bit target of an HDR frame).
#define BUSGAME_ENCODE_GLSL \
    "vec3 Encode(vec3 c) {\n" \
    "#if OUTPUT == 1\n" \
    "    return c;\n" \
    "#elif OUTPUT == 2\n" \
    "    return ToneMap(c);\n" \
    "#else\n" \
    "    return pow(max(c, vec3(0.0)), vec3(1.0 / kGamma));\n" \
    "#endif\n" \
    "}\n"

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;  // metres along the normal, against acne on lit slopes
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vShadowPosition;
invariant gl_Position;  // the depth pass shares this program's positions exactly
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vWorldPosition = world.xyz;
    vNormal = normal;
    vec4 shadow = uLightViewProjection * vec4(world.xyz + normal * uShadowNormalOffset, 1.0);
    vShadowPosition = shadow.xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// Variants (WithDefines): SHADOW_MODE 0 none, 1 hard, 2 soft (filtered); FOG 0/1; OUTPUT as Encode's.
// Per-draw switches are blended in arithmetically, so no fragment pays for a path it does not take.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vShadowPosition;
uniform vec4 uBaseColor;       // linear rgb, alpha
uniform vec3 uEmission;        // linear
uniform float uUnlit;          // 1: base colour as is, 0: lit
uniform float uReceiveShadows; // 1 or 0
uniform vec3 uToLight;         // unit vector toward the light
uniform vec3 uLightColor;      // linear colour x intensity
uniform vec3 uAmbientSky;      // linear
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;    // one texel in shadow-map uv
uniform float uShadowDistance;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;        // linear
uniform vec2 uFogRange;        // start, end (metres)
out vec4 fragColor;
)" BUSGAME_TONE_MAP_GLSL BUSGAME_ENCODE_GLSL R"(
#if SHADOW_MODE != 0
float ShadowAttenuation(float distanceToCamera) {
    vec3 p = vShadowPosition;
#if SHADOW_MODE == 2
    // Four bilinear compares half a texel apart: a smooth edge about three texels wide.
    vec2 d = vec2(0.5 * uShadowTexel);
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                        texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
#else
    float lit = texture(uShadowMap, p);
#endif
    // Outside the map (or past its far side) nothing is shadowed.
    float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
    // Fade out toward the end of the covered distance so the map's edge never shows as a line.
    float fade = smoothstep(uShadowDistance * 0.8, uShadowDistance, distanceToCamera);
    // Shadows keep some of the sunlight (strength 0.7): the game's soft, bright look.
    float shadowed = mix(0.3, 1.0, lit);
    return mix(1.0, shadowed, inside * (1.0 - fade) * uReceiveShadows);
}
#endif

void main() {
#if SHADOW_MODE != 0 || FOG
    float distanceToCamera = distance(vWorldPosition, uCameraPosition);
#endif
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uToLight), 0.0);
#if SHADOW_MODE != 0
    diffuse *= ShadowAttenuation(distanceToCamera);
#endif
    vec3 color = mix(uBaseColor.rgb * (ambient + uLightColor * diffuse), uBaseColor.rgb, uUnlit) + uEmission;
#if FOG
    float f = clamp((distanceToCamera - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor, f);
#endif
    fragColor = vec4(Encode(color), uBaseColor.a);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModelViewProjection;
void main() { gl_Position = uLightModelViewProjection * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn after opaques, only where nothing is
}
)";

// Variants (WithDefines): OUTPUT as Encode's.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;  // linear, as the next two
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
out vec4 fragColor;
)" BUSGAME_TONE_MAP_GLSL BUSGAME_ENCODE_GLSL R"(
void main() {
    vec4 p = uInverseViewProjection * vec4(vNdc, 0.0, 1.0);
    vec3 direction = normalize(p.xyz / p.w - uCameraPosition);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(max(up, 0.0), 0.6))
                           : mix(uSkyHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    fragColor = vec4(Encode(color), 1.0);
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec4 vColor;
void main() {
    vWorldPosition = aPosition;
    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);  // authored as seen; lit space is linear
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Variants (WithDefines): FOG 0/1, OUTPUT as Encode's.
const char* const kParticleFragment = R"(#version 330 core
in vec3 vWorldPosition;
in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;  // linear
uniform vec2 uFogRange;
out vec4 fragColor;
)" BUSGAME_TONE_MAP_GLSL BUSGAME_ENCODE_GLSL R"(
void main() {
    vec3 color = vColor.rgb;
#if FOG
    float d = distance(vWorldPosition, uCameraPosition);
    color = mix(color, uFogColor, clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0));
#endif
    fragColor = vec4(Encode(color), vColor.a);
}
)";

const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Tone mapping: the ACES filmic fit (Narkowicz) on linear colour with an exposure that keeps mid
// tones where an 8-bit target shows them, then display encoding. Its inverse brings a display-ready
// image into an HDR target so that the later tone mapping returns it unchanged (a blitted 3D view).
// Variants (WithDefines): MODE 0 copy, 1 tone map, 2 inverse tone map.
const char* const kFullscreenFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
)" BUSGAME_TONE_MAP_GLSL R"(void main() {
    vec4 c = texture(uSource, vUv);
#if MODE == 1
    c.rgb = ToneMap(c.rgb);
#elif MODE == 2
    c.rgb = InverseToneMap(c.rgb);
#endif
    fragColor = c;
}
)";

// UI quads: canvas-local position through the canvas's model-view-projection, texture times vertex
// colour, straight alpha. Colours are display values; into an HDR target they go through the inverse
// tone mapping, so the UI shows its authored colours once the frame is tone mapped. Variants
// (WithDefines): LINEAR_OUTPUT 1 into HDR targets, 0 into 8-bit ones.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uModelViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uModelViewProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uGrayAmount;  // 0 plain, 1 the texel's luma times the colour (grayed-out widgets)
out vec4 fragColor;
)" BUSGAME_TONE_MAP_GLSL R"(
void main() {
    vec4 texel = texture(uTexture, vUv);
    float luma = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    vec4 c = vec4(mix(texel.rgb, vec3(luma), uGrayAmount), texel.a) * vColor;
    if (c.a < 0.002) discard;  // a glyph cell's empty margin: leave the pixel alone
#if LINEAR_OUTPUT
    fragColor = vec4(InverseToneMap(c.rgb), c.a);
#else
    fragColor = c;
#endif
}
)";

}  // namespace rt::GlShaderSources
