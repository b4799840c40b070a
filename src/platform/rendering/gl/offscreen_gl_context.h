#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>

namespace rt {

// A GL 3.3 core context with no window (EGL surfaceless on Mesa) and a framebuffer of a fixed size
// that stands in for the screen: RGBA8 colour plus 24-bit depth. Made current on creation; the
// owner keeps it alive while anything draws with it. Main thread only.
class OffscreenGlContext {
public:
    // Null when this machine cannot make such a context; whyNot (if given) then says why.
    static std::unique_ptr<OffscreenGlContext> TryCreate(int width, int height,
                                                         std::string* whyNot = nullptr);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    void MakeCurrent();
    GLuint framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    OffscreenGlContext() = default;
    bool CreateFramebuffer(int width, int height);

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    GLuint fbo_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace rt
