#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/rendering/gl/gl_program.h"
#include "platform/rendering/gl/gl_shader_sources.h"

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

    // `output`: how the target takes colours (linear light, display values, tone mapped).
    void Draw(const FrameDescription& frame, const CameraView& view, GlShaderSources::ColorOutput output);

private:
    struct Program {
        GlProgram program;
        GLint viewProjection = -1;
        GLint cameraPosition = -1;
        GLint fogColor = -1;
        GLint fogRange = -1;
    };
    // The variant for fog on or off and the output, compiled on first use.
    Program& ProgramFor(bool fog, GlShaderSources::ColorOutput output);

    std::array<std::unique_ptr<Program>, 2 * 3> programs_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::vector<float> vertices_;
    std::size_t bufferCapacity_ = 0;  // bytes
};

}  // namespace rt
