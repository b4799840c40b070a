#include "platform/rendering/gl/gl_shadow_map.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/bounds.h"
#include "platform/rendering/frame_description.h"
#include "platform/rendering/gl/gl_mesh_cache.h"
#include "platform/rendering/gl/gl_shader_sources.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"

namespace rt {

namespace {

// Casters behind the covered sphere (toward the light) still shade it: tall buildings, say (m).
constexpr float kCasterPullBack = 80.0f;
// Half-thickness (m) below which a caster counts as a flat level surface.
constexpr float kFlatThickness = 0.005f;

GLuint MakeShadowSampler(GLint filter) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return sampler;
}

}  // namespace

GlShadowMap::GlShadowMap()
    : program_("shadow", GlShaderSources::kShadowVertex, GlShaderSources::kShadowFragment),
      modelViewProjection_(program_.Uniform("uLightModelViewProjection")),
      softSampler_(MakeShadowSampler(GL_LINEAR)),
      hardSampler_(MakeShadowSampler(GL_NEAREST)) {}

GlShadowMap::~GlShadowMap() {
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    glDeleteSamplers(1, &softSampler_);
    glDeleteSamplers(1, &hardSampler_);
}

void GlShadowMap::EnsureResolution(int resolution) {
    if (resolution == resolution_ && texture_ != 0) return;
    if (texture_ == 0) {
        glGenTextures(1, &texture_);
        glGenFramebuffers(1, &fbo_);
    }
    resolution_ = resolution;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

void GlShadowMap::Fit(const FrameDescription& frame, const CameraView& view) {
    // The frustum's corners in world space, then the slice from the near plane to the shadow distance.
    Matrix4 inverseViewProjection = glm::inverse(view.projection * view.view);
    Vector3 nearCorners[4], farCorners[4];
    Vector3 nearCenter(0), farCenter(0);
    for (int i = 0; i < 4; ++i) {
        Vector2 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f);
        Vector4 n = inverseViewProjection * Vector4(ndc, -1.0f, 1.0f);
        Vector4 f = inverseViewProjection * Vector4(ndc, 1.0f, 1.0f);
        nearCorners[i] = Vector3(n) / n.w;
        farCorners[i] = Vector3(f) / f.w;
        nearCenter += nearCorners[i] * 0.25f;
        farCenter += farCorners[i] * 0.25f;
    }
    Vector3 forward = glm::normalize(farCenter - nearCenter);
    float nearDepth = glm::dot(nearCenter - view.position, forward);
    float farDepth = glm::dot(farCenter - view.position, forward);
    float sliceEnd = std::clamp(frame.settings.shadowDistance, nearDepth + 0.01f, farDepth);
    float t = (sliceEnd - nearDepth) / std::max(farDepth - nearDepth, 1e-4f);
    Vector3 center = view.position + forward * (0.5f * (nearDepth + sliceEnd));
    float radius = 0.0f;
    for (int i = 0; i < 4; ++i) {
        radius = std::max(radius, glm::length(nearCorners[i] - center));
        radius =
            std::max(radius, glm::length(nearCorners[i] + (farCorners[i] - nearCorners[i]) * t - center));
    }
    radius = std::ceil(radius * 4.0f) / 4.0f;  // steady size as long as the projection is steady

    Vector3 direction = glm::normalize(frame.mainLight.direction);
    Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Matrix4 lightView = glm::lookAt(center - direction * (radius + kCasterPullBack), center, up);
    Matrix4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kCasterPullBack);
    // Move the map in whole texels.
    Vector4 origin = projection * lightView * Vector4(0, 0, 0, 1);
    float half = 0.5f * static_cast<float>(resolution_);
    Vector2 texels(origin.x * half, origin.y * half);
    projection[3][0] += (std::round(texels.x) - texels.x) / half;
    projection[3][1] += (std::round(texels.y) - texels.y) / half;
    lightViewProjection_ = projection * lightView;
    texelWorldSize_ = 2.0f * radius / static_cast<float>(resolution_);
}

void GlShadowMap::Render(const FrameDescription& frame, const CameraView& view, GlMeshCache& meshes) {
    EnsureResolution(std::clamp(frame.settings.shadowResolution, 256, 4096));
    Fit(frame, view);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, resolution_, resolution_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    program_.Use();
    const bool lightFromAbove = frame.mainLight.direction.y < 0.0f;
    for (const DrawItem& item : frame.draws) {
        if (!item.castShadows || item.mesh == nullptr || (item.layerMask & view.cullingMask) == 0) continue;
        if (item.material != nullptr &&
            (item.material->shading() == ShadingModel::Unlit || item.material->transparent()))
            continue;
        const Bounds& local = item.mesh->bounds();
        Bounds world = TransformBounds(item.model, local.center, local.extents);
        // A flat level surface (ground, road, decal) lit from above could only shade what lies under
        // it, yet it would fill the whole map: on llvmpipe that is most of the shadow pass's cost.
        if (lightFromAbove && world.extents.y < kFlatThickness) continue;
        // Skip casters wholly outside the light's box (x, y only: depth is open toward the light).
        Vector4 c = lightViewProjection_ * Vector4(world.center, 1.0f);
        float reach = glm::length(world.extents) / (texelWorldSize_ * 0.5f * static_cast<float>(resolution_));
        if (std::abs(c.x) > 1.0f + reach || std::abs(c.y) > 1.0f + reach) continue;
        const GlMeshCache::Entry* mesh = meshes.Get(*item.mesh);
        if (mesh == nullptr) continue;
        GlProgram::Set(modelViewProjection_, lightViewProjection_ * item.model);
        glBindVertexArray(mesh->vao);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlShadowMap::Bind(GLenum textureUnit, bool soft) const {
    glActiveTexture(textureUnit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindSampler(textureUnit - GL_TEXTURE0, soft ? softSampler_ : hardSampler_);
}

}  // namespace rt
