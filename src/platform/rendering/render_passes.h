#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rendering/render_texture.h"

namespace rt {

class Camera;
class RenderBackend;

// Where a pass runs within one camera's rendering.
enum class RenderPassEvent { BeforeRenderingOpaques, AfterRenderingTransparents };

// A colour target: a render texture, or the colour target the current camera renders into (which
// may be the screen or an intermediate scaled/HDR buffer the backend owns).
struct RenderTargetIdentifier {
    RenderTexture* texture = nullptr;
    int cameraTarget = -1;  // backend id of a camera's colour target when texture is null; -1 none
    bool operator==(const RenderTargetIdentifier&) const = default;
};

// Recorded drawing commands, run by RenderContext::ExecuteCommandBuffer. Obtained from
// CommandBufferPool so the per-frame path does not allocate.
class CommandBuffer {
public:
    enum class Kind { Blit, Clear };
    struct Command {
        Kind kind;
        RenderTexture* source;  // Blit only
        RenderTargetIdentifier destination;
        Color color;  // Clear only: the authored (display) colour, alpha included
    };

    const std::string& name() const { return name_; }
    // Copies the source texture scaled over the whole destination.
    void Blit(RenderTexture* source, const RenderTargetIdentifier& destination);
    // Sets every pixel of the destination to `color` and its depth (if it has one) to the far plane,
    // ignoring any viewport or scissor; the framebuffer bound before is bound again afterwards.
    void ClearRenderTarget(const RenderTargetIdentifier& destination, const Color& color);
    const std::vector<Command>& commands() const { return commands_; }
    void Clear() { commands_.clear(); }

private:
    friend class CommandBufferPool;
    std::string name_;
    std::vector<Command> commands_;
};

class CommandBufferPool {
public:
    static CommandBuffer* Get(const std::string& name);
    static void Release(CommandBuffer* buffer);
};

// A named timing scope around GPU work. Kept for the passes' structure; it records nothing, so it
// costs nothing in a frame.
class ProfilingSampler {
public:
    explicit ProfilingSampler(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class RenderContext;

class ProfilingScope {
public:
    ProfilingScope(CommandBuffer* /*buffer*/, const ProfilingSampler& /*sampler*/) {}
    ProfilingScope(const ProfilingScope&) = delete;
    ProfilingScope& operator=(const ProfilingScope&) = delete;
};

// The handle a pass gets to run its commands on the device.
class RenderContext {
public:
    explicit RenderContext(RenderBackend& backend) : backend_(backend) {}
    void ExecuteCommandBuffer(const CommandBuffer& buffer);

private:
    RenderBackend& backend_;
};

// What a feature sees of the camera being rendered.
struct RenderingData {
    Camera* camera = nullptr;
    RenderTargetIdentifier cameraColorTarget;
};

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::BeforeRenderingOpaques;
    virtual void OnCameraSetup(const RenderingData& /*data*/) {}
    virtual void Execute(RenderContext& context, const RenderingData& data) = 0;
    virtual void OnCameraCleanup() {}
};

// The queue of passes for the camera being rendered, filled by the features.
class ScriptableRenderer {
public:
    void EnqueuePass(ScriptableRenderPass* pass) { queued_.push_back(pass); }
    const RenderTargetIdentifier& cameraColorTarget() const { return cameraColorTarget_; }

    // Pipeline side.
    void BeginCamera(const RenderTargetIdentifier& colorTarget) {
        cameraColorTarget_ = colorTarget;
        queued_.clear();
    }
    const std::vector<ScriptableRenderPass*>& queued() const { return queued_; }

private:
    RenderTargetIdentifier cameraColorTarget_;
    std::vector<ScriptableRenderPass*> queued_;
};

// A piece of a renderer's configuration that adds passes to every camera drawn with that renderer.
class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;
    virtual void Create() = 0;
    virtual void AddRenderPasses(ScriptableRenderer& renderer, const RenderingData& data) = 0;
};

}  // namespace rt
