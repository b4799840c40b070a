/*
 * Creates an OpenGL context through EGL without any window or surface, then a framebuffer object
 * to draw into. TryCreate goes from display to config, context and framebuffer, and stops at the
 * first step that fails with a reason and a null result. The half-built object owns what exists so
 * far, so its destructor cleans up after a failure as well as at the end of normal use.
 */
#include "platform/rendering/gl/offscreen_gl_context.h"

#include <epoxy/egl.h>
#include <fmt/format.h>

namespace rt {

namespace {

void SetReason(std::string* whyNot, const std::string& reason) {
    if (whyNot != nullptr) *whyNot = reason;
}

}  // namespace

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::TryCreate(int width, int height,
                                                                  std::string* whyNot) {
    if (width <= 0 || height <= 0) {
        SetReason(whyNot, fmt::format("framebuffer size {0}x{1} is not positive", width, height));
        return nullptr;
    }
    // Asked without a display, since this is a client extension and must be known before a display
    // of that platform is requested.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        SetReason(whyNot, "EGL_MESA_platform_surfaceless is not available");
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        SetReason(whyNot, fmt::format("no surfaceless EGL display (EGL error 0x{0:x})", eglGetError()));
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used. While context_ is still null
    // the destructor has nothing to release, so the early returns below need no cleanup.
    std::unique_ptr<OffscreenGlContext> result(new OffscreenGlContext());
    result->display_ = display;

    // No surface is ever made, so any surface type will do (the default asks for windows).
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // The API has to be bound before eglCreateContext, because EGL's default is OpenGL ES.
    // eglChooseConfig also succeeds when nothing matches, hence the separate check of the count.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE ||
        eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1) {
        SetReason(whyNot, "no EGL config renders desktop OpenGL");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        SetReason(whyNot, fmt::format("no GL 3.3 core context (EGL error 0x{0:x})", eglGetError()));
        return nullptr;
    }
    // Stored before the next steps can fail, so that the destructor destroys the context on their
    // early returns.
    result->context_ = context;
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        SetReason(whyNot,
                  fmt::format("the GL context cannot be made current (EGL error 0x{0:x})", eglGetError()));
        return nullptr;
    }
    // GL calls need a current context, so the framebuffer comes last.
    if (!result->CreateFramebuffer(width, height)) {
        SetReason(whyNot, fmt::format("a {0}x{1} framebuffer is incomplete", width, height));
        return nullptr;
    }
    return result;
}

// Allocates both renderbuffers and attaches them, leaving the framebuffer bound. Names are stored
// as they are generated, so the destructor can delete them even when the result is incomplete and
// this returns false.
bool OffscreenGlContext::CreateFramebuffer(int width, int height) {
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Needed again whenever another context was made current on this thread. It passes no surfaces, so
// drawing goes to a framebuffer object such as framebuffer().
void OffscreenGlContext::MakeCurrent() {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(context_));
}

OffscreenGlContext::~OffscreenGlContext() {
    if (context_ != nullptr) {
        // GL deletes act on the current context; with another one current, they would hit that
        // context's objects of the same names.
        MakeCurrent();
        if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
        if (colorBuffer_ != 0) glDeleteRenderbuffers(1, &colorBuffer_);
        if (depthBuffer_ != 0) glDeleteRenderbuffers(1, &depthBuffer_);
        // Released first, because EGL puts off destroying a context for as long as it is current.
        eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(static_cast<EGLDisplay>(display_), static_cast<EGLContext>(context_));
    }
    // The display stays initialised: EGL displays are shared per process and re-initialising one
    // that another context still uses would tear it down.
}

}  // namespace rt
