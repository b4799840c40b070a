#pragma once

#include <epoxy/gl.h>

#include "platform/engine/math.h"
#include "platform/rendering/gl/gl_program.h"

namespace rt {

class GlMeshCache;
struct CameraView;
struct FrameDescription;

// The main light's shadow map for one view: an orthographic depth map along the light that covers a
// sphere around the part of the view frustum within settings.shadowDistance. The sphere's size depends
// only on the projection and the map is moved in whole texels, so shadows do not shimmer as the camera
// moves. Opaque lit renderers in the view's culling mask that cast shadows are drawn into it, except
// flat level surfaces (under 1 cm thick) when the light comes from above: they could only shade
// what lies beneath them.
class GlShadowMap {
public:
    GlShadowMap();
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Fits the map to the view and draws the casters. Leaves the shadow framebuffer bound.
    void Render(const FrameDescription& frame, const CameraView& view, GlMeshCache& meshes);

    const Matrix4& lightViewProjection() const { return lightViewProjection_; }
    // The depth map with the sampler for hard (nearest) or soft (bilinear compare) lookups.
    void Bind(GLenum textureUnit, bool soft) const;
    float texelUv() const { return 1.0f / static_cast<float>(resolution_); }
    // World size of one texel (metres), for the receivers' normal offset.
    float texelWorldSize() const { return texelWorldSize_; }

private:
    void EnsureResolution(int resolution);
    void Fit(const FrameDescription& frame, const CameraView& view);

    GlProgram program_;
    GLint modelViewProjection_ = -1;
    GLuint texture_ = 0;
    GLuint fbo_ = 0;
    GLuint softSampler_ = 0;
    GLuint hardSampler_ = 0;
    int resolution_ = 0;
    Matrix4 lightViewProjection_{1.0f};
    float texelWorldSize_ = 0.0f;
};

}  // namespace rt
