/*
 * Draws lists of textured quads through GL, keeping a vertex buffer per source and a GL texture
 * per image, both looked up by object address. Draw makes sure the shared index buffer is long
 * enough, uploads what changed, then issues one draw call per batch. Upload and TextureOf stamp
 * the entries they touch with the frame counter, and EndFrame advances that counter and frees
 * entries whose stamp is too old.
 */
#include "platform/rendering/gl/gl_ui_renderer.h"

#include <algorithm>

#include "platform/rendering/gl/gl_shader_sources.h"
#include "platform/rendering/material.h"
#include "platform/rendering/texture_2d.h"
#include "platform/rendering/ui_draw_list.h"

namespace rt {

// Upload's stride and attribute offsets rely on this layout: 2 floats of position, 2 of uv, 4 of
// colour.
static_assert(sizeof(UiVertex) == 8 * sizeof(float), "UiVertex is uploaded as 8 packed floats");

GlUiRenderer::Program GlUiRenderer::MakeProgram(bool linearOutput) {
    Program made{GlProgram("ui", GlShaderSources::kUiVertex,
                           WithDefines(GlShaderSources::kUiFragment, {{"LINEAR_OUTPUT", linearOutput ? 1 : 0}})
                               .c_str()),
                 -1, -1};
    // The uniform locations can only be asked for once the program exists, so they start as -1 and
    // are filled in here.
    made.modelViewProjection = made.program.Uniform("uModelViewProjection");
    made.grayAmount = made.program.Uniform("uGrayAmount");
    // Uniforms are set on the program in use. The sampler always reads unit 0, the unit Draw
    // activates, so it is set just once.
    made.program.Use();
    GlProgram::Set(made.program.Uniform("uTexture"), 0);
    return made;
}

// Draw indexes programs_ by linearOutput, so the display variant must come first. The single white
// texel stands in for a batch without a texture, which lets the same program draw plain coloured
// quads.
GlUiRenderer::GlUiRenderer() : programs_{MakeProgram(false), MakeProgram(true)} {
    glUseProgram(0);
    glGenBuffers(1, &indexBuffer_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlUiRenderer::~GlUiRenderer() {
    for (auto& [source, entry] : sources_) {
        glDeleteBuffers(1, &entry.buffer);
        glDeleteVertexArrays(1, &entry.vao);
    }
    for (auto& [texture, entry] : textures_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &indexBuffer_);
}

// Grows the index buffer to at least double, so slowly growing canvases do not rebuild it each
// time: with room for 100 quads, a request for 101 makes 200, one for 500 makes 500. Indices
// restart at four vertices per quad, so quad 1 gets 4, 5, 6, 4, 6, 7. The buffer name stays the
// same, so vertex arrays that already refer to it see the new contents.
void GlUiRenderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= indexQuads_) return;
    std::size_t grown = std::max(quads, indexQuads_ * 2);
    indices_.resize(grown * 6);
    for (std::size_t q = 0; q < grown; ++q) {
        const auto base = static_cast<std::uint32_t>(q * 4);
        const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    // Through the copy target: binding an element buffer would change whatever vertex array is bound.
    glBindBuffer(GL_COPY_WRITE_BUFFER, indexBuffer_);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    indexQuads_ = grown;
}

// Finds or creates the source's entry and marks it used in this frame. The vertex array is set up
// once; vertices are sent again only when the version differs.
GlUiRenderer::SourceEntry& GlUiRenderer::Upload(const UiDrawSource& source) {
    SourceEntry& entry = sources_[&source];
    entry.lastUsedFrame = frame_;
    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.buffer);
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.buffer);
        constexpr auto kStride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(4 * sizeof(float)));
        // The element buffer binding is recorded in the bound vertex array, so this must come
        // before the unbind below.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBindVertexArray(0);
    }
    if (entry.version != source.version()) {
        const std::vector<UiVertex>& vertices = source.vertices();
        std::size_t bytes = vertices.size() * sizeof(UiVertex);
        glBindBuffer(GL_ARRAY_BUFFER, entry.buffer);
        if (bytes > entry.capacity) {
            // Twice the need leaves room to grow: 10 quads take 1280 bytes and reserve 2560, so up
            // to 20 quads fit without a new allocation.
            entry.capacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry.capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
        entry.version = source.version();
    }
    return entry;
}

// Returns the GL copy of the texture, sending the whole image again when its version changed. An
// upload binds to the active unit, which Draw has set to unit 0.
GLuint GlUiRenderer::TextureOf(const Texture2D& texture) {
    TextureEntry& entry = textures_[&texture];
    entry.lastUsedFrame = frame_;
    if (entry.id != 0 && entry.version == texture.version()) return entry.id;
    if (entry.id == 0) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // Rows are tightly packed. An alignment of 8 would read a 3 pixel row of 12 bytes as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows from the top go in as they are, so v counts down from the top row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.version = texture.version();
    return entry.id;
}

void GlUiRenderer::Draw(const std::vector<const UiDrawSource*>& sources, const Matrix4& viewProjection,
                        bool linearOutput) {
    if (sources.empty()) return;
    const Program& program = programs_[linearOutput ? 1 : 0];
    program.program.Use();
    float grayAmount = 0;
    // The uniform keeps its value from the previous Draw, so it is reset to match the local copy
    // that the loop compares against.
    GlProgram::Set(program.grayAmount, grayAmount);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha in colour; coverage adds up in alpha, so a render texture keeps a usable alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawSource* source : sources) {
        EnsureQuadIndices(source->vertices().size() / 4);
        SourceEntry& entry = Upload(*source);
        GlProgram::Set(program.modelViewProjection, viewProjection * source->model());
        // Bound after Upload, which leaves no vertex array bound when it has just created one.
        glBindVertexArray(entry.vao);
        for (const UiBatch& batch : source->batches()) {
            const float batchGray = batch.material != nullptr ? batch.material->GetColor("_GrayAmount").r : 0.0f;
            if (batchGray != grayAmount) {
                grayAmount = batchGray;
                GlProgram::Set(program.grayAmount, grayAmount);
            }
            // TextureOf may return early without binding, so the bind here is needed in either
            // case.
            glBindTexture(GL_TEXTURE_2D, batch.texture ? TextureOf(*batch.texture) : white_);
            // The offset is in bytes: a batch starting at quad 3 begins at 3 * 6 * 4 = 72, and 2
            // quads draw 12 indices.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(batch.firstQuad) * 6 *
                                                         sizeof(std::uint32_t)));
        }
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    // Depth writes come back on because a later depth clear would otherwise have no effect. Face
    // culling stays disabled.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Call once per frame, after its draws. An entry last used in frame 10 survives while the counter
// is at most 310 and is freed when it reaches 311. Erasing returns the next iterator, so the loops
// step forward only when they keep an entry.
void GlUiRenderer::EndFrame() {
    ++frame_;
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (frame_ - it->second.lastUsedFrame > kEvictAfterFrames) {
            glDeleteBuffers(1, &it->second.buffer);
            glDeleteVertexArrays(1, &it->second.vao);
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rt
