#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/rendering/gl/gl_program.h"

namespace rt {

class Texture2D;
class UiDrawSource;

// Draws canvases' batched quads: alpha blended (straight alpha), no depth test or write, in the
// order given. Each canvas's vertices live in a buffer of their own, uploaded again only when the
// canvas's version changes; textures (sprites, glyph pages) are uploaded when their version changes
// (a glyph added to a page). One shared index buffer serves every canvas. Copies unused for a while
// are freed. Once warm, drawing allocates nothing. A batch whose material has the colour property
// "_GrayAmount" draws its texels' luma (times the vertex colour) by that amount's red part: the gray
// look of disabled widgets.
class GlUiRenderer {
public:
    GlUiRenderer();
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Draws into the bound framebuffer and viewport; `viewProjection` takes world (camera canvases)
    // or screen pixels (the others) to clip space. linearOutput: the target is HDR.
    void Draw(const std::vector<const UiDrawSource*>& sources, const Matrix4& viewProjection, bool linearOutput);
    // Advances the frame counter and frees copies unused for kEvictAfterFrames frames.
    void EndFrame();

    static constexpr std::uint64_t kEvictAfterFrames = 300;

private:
    struct SourceEntry {
        GLuint vao = 0;
        GLuint buffer = 0;
        std::size_t capacity = 0;  // bytes
        unsigned version = 0;
        std::uint64_t lastUsedFrame = 0;
    };
    struct TextureEntry {
        GLuint id = 0;
        unsigned version = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    SourceEntry& Upload(const UiDrawSource& source);
    GLuint TextureOf(const Texture2D& texture);
    void EnsureQuadIndices(std::size_t quads);

    // By output: display values, or their inverse tone mapping into an HDR target.
    struct Program {
        GlProgram program;
        GLint modelViewProjection = -1;
        GLint grayAmount = -1;
    };
    static Program MakeProgram(bool linearOutput);

    std::array<Program, 2> programs_;
    GLuint indexBuffer_ = 0;
    std::size_t indexQuads_ = 0;
    GLuint white_ = 0;
    std::unordered_map<const UiDrawSource*, SourceEntry> sources_;
    std::unordered_map<const Texture2D*, TextureEntry> textures_;
    std::vector<std::uint32_t> indices_;  // scratch while growing the index buffer
    std::uint64_t frame_ = 1;
};

}  // namespace rt
