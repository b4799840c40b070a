/*
 * Draws the depth of a view's shadow casters into a square depth texture and offers it for
 * comparison lookups. Render sizes the texture, clears it and fills it; Bind then attaches that
 * texture with one of two samplers. Render has to run before the first Bind, since the texture is
 * only created there.
 */
#include "platform/rendering/gl/gl_shadow_map.h"

#include <cstdint>

#include "platform/rendering/frame_description.h"
#include "platform/rendering/gl/gl_mesh_cache.h"
#include "platform/rendering/gl/gl_shader_sources.h"

namespace rt {

namespace {

// Comparison sampler: a lookup yields 1 where the reference depth is at most the stored one, so
// against a stored 0.5, 0.4 gives 1 and 0.6 gives 0. It overrides the texture's own parameters,
// whose default filter would need mipmaps.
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
    // A depth-only framebuffer has no colour attachment to draw to or read from.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

void GlShadowMap::Render(const FrameDescription& frame, const CameraView& view, GlMeshCache& meshes) {
    EnsureResolution(view.shadow.resolution);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, resolution_, resolution_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Clearing depth obeys the depth mask and the scissor, so both are set before glClear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so lit surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    program_.Use();
    for (std::uint32_t index : view.shadow.casters) {
        const DrawItem& item = frame.draws[index];
        const GlMeshCache::Entry* mesh = meshes.Get(*item.mesh);
        if (mesh == nullptr) continue;
        GlProgram::Set(modelViewProjection_, view.shadow.lightViewProjection * item.model);
        glBindVertexArray(mesh->vao);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlShadowMap::Bind(GLenum textureUnit, bool soft) const {
    glActiveTexture(textureUnit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // glBindSampler takes a plain index, so GL_TEXTURE3 becomes 3. The sampler stays on that unit
    // until replaced.
    glBindSampler(textureUnit - GL_TEXTURE0, soft ? softSampler_ : hardSampler_);
}

}  // namespace rt
