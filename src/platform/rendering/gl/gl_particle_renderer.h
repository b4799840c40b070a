#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/rendering/gl/gl_program.h"

namespace rt {

struct CameraView;
struct FrameDescription;

// Draws the frame's particle batches as camera-facing quads: unlit, alpha blended over the scene,
// depth tested without writing depth. Quads are expanded on the CPU into one stream buffer whose
// storage only grows, so a warm frame allocates nothing.
class GlParticleRenderer {
public:
    GlParticleRenderer();
    ~GlParticleRenderer();
    GlParticleRenderer(const GlParticleRenderer&) = delete;
    GlParticleRenderer& operator=(const GlParticleRenderer&) = delete;

    // linearOutput: the target is HDR (linear light) rather than 8-bit display values.
    void Draw(const FrameDescription& frame, const CameraView& view, bool linearOutput);

private:
    GlProgram program_;
    GLint viewProjection_ = -1;
    GLint cameraPosition_ = -1;
    GLint fog_ = -1;
    GLint fogColor_ = -1;
    GLint fogRange_ = -1;
    GLint linearOutput_ = -1;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::vector<float> vertices_;
    std::size_t bufferCapacity_ = 0;  // bytes
};

}  // namespace rt
