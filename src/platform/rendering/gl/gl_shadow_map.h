#pragma once

#include <epoxy/gl.h>

#include "platform/rendering/gl/gl_program.h"

namespace rt {

class GlMeshCache;
struct CameraView;
struct FrameDescription;

// The main light's depth map: an orthographic render along the light of the casters the view's
// culling chose, with the matrix and size it fitted (CameraView::shadow, see view_culling.h).
class GlShadowMap {
public:
    GlShadowMap();
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Draws the view's shadow casters at its shadow resolution. Leaves the shadow framebuffer bound.
    void Render(const FrameDescription& frame, const CameraView& view, GlMeshCache& meshes);

    // The depth map with the sampler for hard (nearest) or soft (bilinear compare) lookups.
    void Bind(GLenum textureUnit, bool soft) const;

private:
    void EnsureResolution(int resolution);

    GlProgram program_;
    GLint modelViewProjection_ = -1;
    GLuint texture_ = 0;
    GLuint fbo_ = 0;
    GLuint softSampler_ = 0;
    GLuint hardSampler_ = 0;
    int resolution_ = 0;
};

}  // namespace rt
