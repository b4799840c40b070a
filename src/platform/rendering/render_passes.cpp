#include "platform/rendering/render_passes.h"

#include <algorithm>

#include "platform/rendering/render_backend.h"

namespace rt {

namespace {
// Every buffer ever made, and the ones free for reuse; buffers live until the process ends, so a
// pass that gets and releases one each frame allocates nothing once warm.
struct Pool {
    std::vector<std::unique_ptr<CommandBuffer>> all;
    std::vector<CommandBuffer*> free;
};
Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

void CommandBuffer::Blit(RenderTexture* source, const RenderTargetIdentifier& destination) {
    commands_.push_back(Command{Kind::Blit, source, destination, Color{}});
}

void CommandBuffer::ClearRenderTarget(const RenderTargetIdentifier& destination, const Color& color) {
    commands_.push_back(Command{Kind::Clear, nullptr, destination, color});
}

CommandBuffer* CommandBufferPool::Get(const std::string& name) {
    Pool& pool = ThePool();
    CommandBuffer* buffer = nullptr;
    if (pool.free.empty()) {
        pool.all.push_back(std::make_unique<CommandBuffer>());
        buffer = pool.all.back().get();
        pool.free.reserve(pool.all.size());
    } else {
        buffer = pool.free.back();
        pool.free.pop_back();
    }
    buffer->name_ = name;
    buffer->Clear();
    return buffer;
}

void CommandBufferPool::Release(CommandBuffer* buffer) {
    if (buffer == nullptr) return;
    Pool& pool = ThePool();
    if (std::find(pool.free.begin(), pool.free.end(), buffer) != pool.free.end()) return;  // released twice
    buffer->Clear();
    pool.free.push_back(buffer);
}

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    backend_.Execute(buffer);
}

}  // namespace rt
