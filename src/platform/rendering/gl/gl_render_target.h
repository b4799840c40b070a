#pragma once

#include <epoxy/gl.h>

namespace rt {

// A framebuffer with a colour texture (RGBA8, or RGBA16F for HDR) and optionally a 24-bit depth
// buffer (32-bit float when asked for 32 bits). Textures filter linearly and clamp, so a target can be
// scaled over another. Wraps either the backend's own intermediates or a RenderTexture's device copy.
class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget() { Free(); }
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // (Re)creates the storage unless it already has this shape. False if the framebuffer is incomplete.
    bool Ensure(int width, int height, bool hdr, int depthBits);
    // Adds a depth buffer to a target made without one (a camera draws 3D into it).
    void EnsureDepth();
    void Free();

    GLuint framebuffer() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool hdr() const { return hdr_; }

private:
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool hdr_ = false;
    int depthBits_ = 0;
};

}  // namespace rt
