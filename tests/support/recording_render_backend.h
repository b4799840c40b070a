#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rendering/render_backend.h"

namespace test {

// A backend that draws nothing and keeps what it was asked to do: every command buffer executed (its
// name and commands, in order) and how many device textures it made (handles 1, 2, ...).
class RecordingRenderBackend : public rt::RenderBackend {
public:
    struct Executed {
        std::string name;
        std::vector<rt::CommandBuffer::Command> commands;
    };

    void Render(const rt::FrameDescription& /*frame*/) override {}
    bool CreateRenderTexture(rt::RenderTexture& texture) override {
        texture.backendHandle = ++made;
        return true;
    }
    void ReleaseRenderTexture(rt::RenderTexture& texture) override { texture.backendHandle = 0; }
    void Execute(const rt::CommandBuffer& buffer) override {
        executed.push_back({buffer.name(), buffer.commands()});
    }
    bool ReadScreenPixels(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) override {
        return false;
    }
    bool ReadTexturePixels(const rt::RenderTexture& /*texture*/,
                           std::vector<std::uint8_t>& /*rgba*/) override {
        return false;
    }

    std::vector<Executed> executed;
    std::uintptr_t made = 0;
};

}  // namespace test
