/*
 * Turns particles into world-space triangles on the CPU and draws them with one call per view.
 * Draw gathers the batches the camera can see into vertices_, streams them into buffer_, picks a
 * shader variant through ProgramFor and blends the result over the bound target. It binds no
 * framebuffer and does not touch the depth test, so the caller must have set up both.
 */
#include "platform/rendering/gl/gl_particle_renderer.h"

#include <cmath>

#include "platform/rendering/frame_description.h"
#include "platform/rendering/gl/gl_shader_sources.h"

namespace rt {

namespace {

constexpr int kFloatsPerVertex = 7;  // position xyz, colour rgba
constexpr int kVerticesPerQuad = 6;

}  // namespace

GlParticleRenderer::GlParticleRenderer() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    // The vertex array records which buffer is bound here. Draw later gives that same buffer new
    // storage, not a new name, so these pointers stay right.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

GlParticleRenderer::~GlParticleRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

GlParticleRenderer::Program& GlParticleRenderer::ProgramFor(bool fog, GlShaderSources::ColorOutput output) {
    // Slots 0 to 2 are the outputs without fog, 3 to 5 the same outputs with fog; a new output
    // value needs a larger array and stride.
    std::unique_ptr<Program>& slot = programs_[static_cast<std::size_t>((fog ? 3 : 0) + static_cast<int>(output))];
    if (slot != nullptr) return *slot;
    auto made = std::make_unique<Program>();
    made->program = GlProgram("particles", GlShaderSources::kParticleVertex,
                              WithDefines(GlShaderSources::kParticleFragment,
                                          {{"FOG", fog ? 1 : 0}, {"OUTPUT", static_cast<int>(output)}})
                                  .c_str());
    made->viewProjection = made->program.Uniform("uViewProjection");
    made->cameraPosition = made->program.Uniform("uCameraPosition");
    made->fogColor = made->program.Uniform("uFogColor");
    made->fogRange = made->program.Uniform("uFogRange");
    // Stored only once the program has linked: if compiling throws, the slot stays null and the
    // next call tries again.
    slot = std::move(made);
    return *slot;
}

void GlParticleRenderer::Draw(const FrameDescription& frame, const CameraView& view,
                              GlShaderSources::ColorOutput output) {
    // The camera's right and up in world space face every quad toward it.
    Matrix4 cameraToWorld = glm::inverse(view.view);
    // Columns 0 and 1 of the inverse view matrix are the camera's x and y axes in world space.
    Vector3 right = glm::normalize(Vector3(cameraToWorld[0]));
    Vector3 up = glm::normalize(Vector3(cameraToWorld[1]));
    vertices_.clear();
    for (const ParticleBatch& batch : frame.particles) {
        if ((batch.layerMask & view.cullingMask) == 0) continue;
        for (int i = 0; i < batch.count; ++i) {
            float half = 0.5f * batch.sizes[i];
            float angle = glm::radians(batch.rotations != nullptr ? batch.rotations[i] : 0.0f);
            // Both axes turn together in the camera plane and are scaled to half the size. At 90
            // degrees r becomes up * half and u becomes -right * half, so the quad stays square.
            Vector3 r = (std::cos(angle) * right + std::sin(angle) * up) * half;
            Vector3 u = (std::cos(angle) * up - std::sin(angle) * right) * half;
            const Vector3& p = batch.positions[i];
            const Color& c = batch.colors[i];
            // Two triangles sharing the diagonal from p - r - u to p + r + u.
            const Vector3 corners[kVerticesPerQuad] = {p - r - u, p + r - u, p + r + u,
                                                       p - r - u, p + r + u, p - r + u};
            for (const Vector3& corner : corners) {
                vertices_.insert(vertices_.end(), {corner.x, corner.y, corner.z, c.r, c.g, c.b, c.a});
            }
        }
    }
    if (vertices_.empty()) return;
    std::size_t bytes = vertices_.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Storage is reserved at twice the need: one particle takes 6 * 7 * 4 = 168 bytes, so 336 are
    // reserved and a second particle fits without a new allocation.
    if (bytes > bufferCapacity_) {
        bufferCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    const EnvironmentSettings& environment = frame.environment;
    const Program& program = ProgramFor(environment.fog, output);
    program.program.Use();
    GlProgram::Set(program.viewProjection, view.projection * view.view);
    GlProgram::Set(program.cameraPosition, view.position);
    GlProgram::Set(program.fogColor, GlShaderSources::LinearRgb(environment.fogColor));
    GlProgram::Set(program.fogRange, Vector2(environment.fogStart, environment.fogEnd));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, overlapping quads do not cut each other out. The mask and blending are
    // put back below, because a depth clear obeys the mask and later draws expect blending off.
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace rt
