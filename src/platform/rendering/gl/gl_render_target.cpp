/*
 * Builds and frees the GL objects behind an offscreen target, remembering their shape so that a
 * repeated request costs only a comparison. A new shape replaces them all, so texture and
 * framebuffer names read earlier go stale.
 */
#include "platform/rendering/gl/gl_render_target.h"

namespace rt {

bool GlRenderTarget::Ensure(int width, int height, bool hdr, int depthBits) {
    if (fbo_ != 0 && width == width_ && height == height_ && hdr == hdr_ && depthBits == depthBits_)
        return true;
    // Must precede the assignments below: it zeroes width_ and height_, which EnsureDepth reads.
    Free();
    width_ = width;
    height_ = height;
    hdr_ = hdr;
    depthBits_ = depthBits;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, hdr ? GL_RGBA16F : GL_RGBA8, width, height, 0, GL_RGBA,
                 hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    // Still bound on return, while the early return above leaves the binding untouched.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depthBits > 0) EnsureDepth();
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlRenderTarget::EnsureDepth() {
    if (depth_ != 0 || fbo_ == 0) return;
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // A target made with depthBits 0 gets 24 bits; depthBits_ stays 0, so a later Ensure asking
    // for 0 matches and keeps this buffer.
    glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ >= 32 ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24,
                          width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void GlRenderTarget::Free() {
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (color_ != 0) glDeleteTextures(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second Free harmless and the next Ensure rebuild.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace rt
