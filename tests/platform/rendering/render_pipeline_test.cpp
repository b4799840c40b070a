/*
 * Checks what the render pipeline gathers for its backend in a frame: camera stacks, draws,
 * particles, the main light and the passes of renderer features. The fixture installs a pipeline
 * on the test engine; tests spawn objects, step the engine and read lastFrame(), so the frame
 * description is the result and nothing has to reach a screen. A recording pass and feature write
 * into one shared log, which reveals the order of their calls. Further tests cover the lifetime of
 * render textures, of the pipeline itself, which ends with its engine, and of pooled command
 * buffers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/rendering/null/null_render_backend.h"
#include "support/test_world.h"

namespace {

using rt::Camera;
using rt::CameraRenderType;
using rt::FrameDescription;
using rt::RenderPipeline;

// Writes down what the backend did with it, in order.
class RecordingPass : public rt::ScriptableRenderPass {
public:
    // The log is held by reference and belongs to the test, so it has to outlive the pass.
    RecordingPass(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void OnCameraSetup(const rt::RenderingData& data) override {
        log_.push_back(name_ + " setup " + Who(data));
    }
    void Execute(rt::RenderContext& context, const rt::RenderingData& data) override {
        log_.push_back(name_ + " execute " + Who(data));
        // As the UI camera's copy pass does: a pooled buffer with one blit, run on the context.
        rt::CommandBuffer* buffer = rt::CommandBufferPool::Get(name_);
        // The order matters: the buffer is filled, run on the context and then given back. After
        // Release the pool may hand it to someone else, so it is not touched again.
        buffer->Blit(nullptr, data.cameraColorTarget);
        context.ExecuteCommandBuffer(*buffer);
        rt::CommandBufferPool::Release(buffer);
        // Copied into the pass so that the test can look at the target after the frame, when the
        // data passed to this call is no longer at hand.
        lastTarget = data.cameraColorTarget;
    }
    void OnCameraCleanup() override { log_.push_back(name_ + " cleanup"); }

    rt::RenderTargetIdentifier lastTarget;

private:
    static std::string Who(const rt::RenderingData& data) { return data.camera->name(); }
    std::string name_;
    std::vector<std::string>& log_;
};

// Queues its pass for every camera drawn with its renderer, passing the renderer's colour target on.
class RecordingFeature : public rt::ScriptableRendererFeature {
public:
    explicit RecordingFeature(std::vector<std::string>& log) : log_(log) {}
    // The pass is made once here and queued again for later cameras and frames. The renderer
    // receives a bare pointer, so the feature stays the owner and must live as long as its pass
    // may still be queued.
    void Create() override { pass = std::make_unique<RecordingPass>("blit", log_); }
    void AddRenderPasses(rt::ScriptableRenderer& renderer, const rt::RenderingData& data) override {
        log_.push_back("add " + data.camera->name());
        renderer.EnqueuePass(pass.get());
    }
    std::unique_ptr<RecordingPass> pass;

private:
    std::vector<std::string>& log_;
};

// Draws every frame it is given into nothing, as a GPU backend would take it: it asks for the scene.
class SceneDrawingBackend final : public rt::RenderBackend {
public:
    // Nothing in this class speaks about gathering draws, so the base class's answer applies, and
    // that answer is to ask for them.
    void Render(const FrameDescription&) override {}
    bool CreateRenderTexture(rt::RenderTexture& texture) override {
        // A handle other than 0 marks a texture as having a device copy; releasing it sets the
        // handle back to 0. One fixed number is enough, as no device looks anything up by it.
        texture.backendHandle = 1;
        return true;
    }
    void ReleaseRenderTexture(rt::RenderTexture& texture) override { texture.backendHandle = 0; }
    void Execute(const rt::CommandBuffer&) override {}
    bool ReadScreenPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    bool ReadTexturePixels(const rt::RenderTexture&, std::vector<std::uint8_t>&) override { return false; }
};

class RenderPipelineTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Needs the engine, so it comes after the base class's setup. The pointer goes stale when
        // another pipeline is installed or the engine is destroyed; tests that do so must fetch
        // the new one.
        pipeline = &RenderPipeline::Install(*engine);
    }

    Camera* MakeCamera(const std::string& name, float depth = 0,
                       CameraRenderType type = CameraRenderType::Base) {
        Camera* camera = Spawn(name)->AddComponent<Camera>();
        camera->SetDepth(depth);
        camera->data().renderType = type;
        return camera;
    }
    rt::MeshRenderer* MakeRenderer(const std::string& name) {
        auto* renderer = Spawn(name)->AddComponent<rt::MeshRenderer>();
        renderer->SetMesh(mesh);
        return renderer;
    }
    // Lists the base camera first and then its overlays in the order the stack holds them, so that
    // a whole stack can be compared in one go.
    static std::vector<std::string> Names(const rt::CameraStackDescription& stack) {
        std::vector<std::string> names{stack.base.camera->name()};
        for (const auto& overlay : stack.overlays) names.push_back(overlay.camera->name());
        return names;
    }
    std::vector<std::vector<std::string>> Stacks() {
        std::vector<std::vector<std::string>> all;
        for (const auto& stack : pipeline->lastFrame().stacks) all.push_back(Names(stack));
        return all;
    }

    RenderPipeline* pipeline = nullptr;
    // One box shared by the renderers made here, so a draw can be recognised by comparing its mesh
    // pointer.
    std::shared_ptr<rt::Mesh> mesh = rt::MeshPrimitives::Box({1, 1, 1});
};

TEST_F(RenderPipelineTest, BaseCamerasByDepthThenCreationWithTheirOverlaysInStackOrder) {
    // The cameras are created out of depth order on purpose: the one at depth 5 comes first, and
    // two share depth 0 so that creation order has to break the tie. The lone overlay at -20 would
    // lead the list if overlays were treated as base cameras. The ui overlay sits in two stacks
    // and must be drawn in both.
    Camera* late = MakeCamera("late", 5);
    Camera* first = MakeCamera("first", -1);
    Camera* tieA = MakeCamera("tieA", 0);
    Camera* tieB = MakeCamera("tieB", 0);
    Camera* ui = MakeCamera("ui", 0, CameraRenderType::Overlay);
    Camera* hud = MakeCamera("hud", -9, CameraRenderType::Overlay);
    Camera* gone = MakeCamera("gone", 0, CameraRenderType::Overlay);
    MakeCamera("loneOverlay", -20, CameraRenderType::Overlay);
    Camera* baseInStack = MakeCamera("baseInStack", 9);
    tieA->data().cameraStack = {hud, gone, ui, baseInStack};
    late->data().cameraStack = {ui};
    (void)first;
    (void)tieB;
    // The entry is deliberately left in tieA's stack; the pipeline has to notice by itself that
    // the camera is gone. The first step still ends with the destruction, so the second is the
    // first frame entirely without it.
    rt::Object::Destroy(gone->gameObject());
    Step();  // the destroy happens at the end of this frame
    Step();

    using Names = std::vector<std::string>;
    // An overlay draws only from a stack; a destroyed entry and a base camera in a stack are skipped.
    EXPECT_EQ(Stacks(), (std::vector<Names>{
                            {"first"}, {"tieA", "hud", "ui"}, {"tieB"}, {"late", "ui"}, {"baseInStack"}}));

    // A disabled overlay drops out of its stack; a disabled base camera takes its overlays with it.
    hud->SetEnabled(false);
    tieA->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Stacks(), (std::vector<Names>{{"first"}, {"tieB"}, {"late", "ui"}, {"baseInStack"}}));
}

TEST_F(RenderPipelineTest, OnlyEnabledRenderersInActiveObjectsAreDrawn) {
    // The null backend does not ask for draws, so without this call the list would be empty
    // however the renderers were set, and the test would prove nothing.
    pipeline->SetGatherDraws(true);
    rt::MeshRenderer* shown = MakeRenderer("shown");
    rt::MeshRenderer* disabled = MakeRenderer("disabled");
    rt::MeshRenderer* hidden = MakeRenderer("hidden");
    rt::MeshRenderer* meshless = Spawn("meshless")->AddComponent<rt::MeshRenderer>();
    disabled->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    shown->gameObject()->SetLayer(9);
    shown->transform()->SetPosition({1, 2, 3});
    (void)meshless;
    Step();

    const FrameDescription& frame = pipeline->lastFrame();
    ASSERT_EQ(frame.draws.size(), 1u);
    EXPECT_EQ(frame.draws[0].mesh, mesh.get());
    // A draw carries its layer as a bit mask and not as a number: layer 9 becomes 1 << 9 = 512.
    EXPECT_EQ(frame.draws[0].layerMask, 1u << 9);
    // GLM matrices are stored by column, and the fourth column holds the translation.
    EXPECT_EQ(rt::Vector3(frame.draws[0].model[3]), rt::Vector3(1, 2, 3));
    // Without a material the pipeline's default one stands in.
    ASSERT_NE(frame.draws[0].material, nullptr);
    EXPECT_EQ(frame.draws[0].material->GetColor("_BaseColor"), (rt::Color{1, 1, 1, 1}));

    disabled->SetEnabled(true);
    hidden->gameObject()->SetActive(true);
    Step();
    // The two renderers switched back on join the first one. The renderer without a mesh stays
    // out, or there would be four.
    EXPECT_EQ(pipeline->lastFrame().draws.size(), 3u);
}

// A headless frame walks no renderer: the null backend asks for no draws and gets none unless a
// caller asks, while cameras, their passes and the light are gathered for every backend.
TEST_F(RenderPipelineTest, DrawsAndParticlesAreGatheredForABackendThatDrawsThemOrWhenAsked) {
    MakeCamera("main");
    MakeRenderer("box");
    Spawn("sun")->AddComponent<rt::Light>();
    rt::GameObject* effect = Spawn("Smoke");
    // Inactive while it is configured, so that the system wakes with its looping and rate already
    // in place.
    effect->SetActive(false);
    auto* smoke = effect->AddComponent<rt::ParticleSystem>();
    smoke->settings().looping = true;
    smoke->settings().rateOverTime = 120.0f;
    effect->SetActive(true);
    for (int i = 0; i < 10; ++i) Step();
    // An empty system could leave the particle list empty for a reason of its own, so live
    // particles are required before the cases are compared.
    ASSERT_GT(smoke->particleCount(), 0);

    const struct {
        const char* name;
        bool drawingBackend;
        bool asked;
        size_t items;  // draws and particle batches each
    } cases[] = {
        {"null backend", false, false, 0},
        {"null backend, draws asked for", false, true, 1},
        {"drawing backend", true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<rt::RenderBackend> backend;
        // For the first two cases the pointer stays null, and Install then falls back to the null
        // backend.
        if (c.drawingBackend) backend = std::make_unique<SceneDrawingBackend>();
        // Installing again replaces the previous pipeline, so the fixture's pointer is renewed
        // before it is used. The scene itself is untouched and serves all three cases.
        pipeline = &RenderPipeline::Install(*engine, std::move(backend));
        pipeline->SetGatherDraws(c.asked);
        Step();
        EXPECT_EQ(pipeline->gathersDraws(), c.items > 0);
        EXPECT_EQ(pipeline->lastFrame().draws.size(), c.items);
        EXPECT_EQ(pipeline->lastFrame().particles.size(), c.items);
        EXPECT_EQ(pipeline->lastFrame().stacks.size(), 1u);
        EXPECT_TRUE(pipeline->lastFrame().mainLight.present);
        // Taking the request back leaves the choice to the backend again.
        pipeline->SetGatherDraws(false);
        Step();
        EXPECT_EQ(pipeline->lastFrame().draws.size(), c.drawingBackend ? 1u : 0u);
    }
}

TEST_F(RenderPipelineTest, FeaturePassesRunForTheCamerasOfTheirRendererOnly) {
    std::vector<std::string> log;
    auto feature = std::make_shared<RecordingFeature>(log);
    // The feature belongs to renderer 1. The game camera keeps the default renderer, so it must
    // appear nowhere in the log even though it is drawn in the same frame.
    pipeline->AddRendererFeature(1, feature);
    ASSERT_NE(feature->pass, nullptr);  // Create() ran when it was added

    Camera* game = MakeCamera("game", 0);
    Camera* ui = MakeCamera("ui", 1);
    ui->SetRendererIndex(1);
    rt::RenderTexture target(270, 480, 32);
    ASSERT_TRUE(target.Create());
    game->SetTargetTexture(&target);
    Step();

    EXPECT_EQ(log, (std::vector<std::string>{"add ui", "blit setup ui", "blit execute ui", "blit cleanup"}));
    // The UI camera renders to the screen: its colour target is its stack's, not a texture.
    EXPECT_EQ(feature->pass->lastTarget.texture, nullptr);
    EXPECT_EQ(feature->pass->lastTarget.cameraTarget, 1);
    const auto& stacks = pipeline->lastFrame().stacks;
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_EQ(stacks[0].target, &target);
    EXPECT_TRUE(stacks[0].base.passes.empty());
    // The frame holds the feature's own pass pointer, not a copy, so the backend runs the very
    // object that was queued.
    EXPECT_EQ(stacks[1].base.passes, (std::vector<rt::ScriptableRenderPass*>{feature->pass.get()}));

    // Every frame asks again; a removed feature queues nothing more.
    log.clear();
    Step();
    // The same four entries as in the first frame: add, setup, execute and cleanup.
    EXPECT_EQ(log.size(), 4u);
    // Removing the feature also matters for lifetime: it refers to the log, a local that is gone
    // when the test ends, while the pipeline lives on until teardown.
    pipeline->RemoveRendererFeature(1, feature.get());
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
    // The texture is a local and is destroyed before the fixture's world, so the camera has to let
    // go of it first.
    game->SetTargetTexture(nullptr);
}

TEST_F(RenderPipelineTest, ViewsCarryTheCameraMatricesAndTheMainLight) {
    Camera* camera = MakeCamera("main");
    camera->transform()->SetPosition({0, 5, -10});
    camera->SetRect({0.25f, 0, 0.5f, 1});
    auto* light = Spawn("sun")->AddComponent<rt::Light>();
    light->transform()->SetRotation(rt::Euler(50, 30, 0));
    light->SetIntensity(1.3f);
    // Much brighter than the first light, 9 against 1.3, yet the first must remain the main light:
    // intensity does not decide the choice.
    Spawn("second sun")->AddComponent<rt::Light>()->SetIntensity(9);
    Step();
    const FrameDescription& frame = pipeline->lastFrame();
    ASSERT_EQ(frame.stacks.size(), 1u);
    const rt::CameraView& view = frame.stacks[0].base;
    // Exact comparison works because nothing moves between the step and this line, so the camera
    // computes the same matrices from the same inputs.
    EXPECT_EQ(view.view, camera->ViewMatrix());
    EXPECT_EQ(view.projection, camera->ProjectionMatrix());
    EXPECT_EQ(view.position, rt::Vector3(0, 5, -10));
    EXPECT_EQ(view.viewport, camera->rect());
    EXPECT_TRUE(frame.mainLight.present);
    EXPECT_FLOAT_EQ(frame.mainLight.intensity, 1.3f);
    EXPECT_LT(glm::distance(frame.mainLight.direction, light->transform()->forward()), 1e-6f);
    EXPECT_EQ(frame.screenWidth, rt::Screen::width());
}

TEST_F(RenderPipelineTest, RenderTexturesGetDeviceCopiesFromTheBackend) {
    // Counts are compared with this starting value because the counter is global and other
    // textures may be alive.
    int before = rt::RenderTexture::LiveCount();
    {
        rt::RenderTexture a(64, 64, 32);
        auto b = std::make_unique<rt::RenderTexture>(32, 16, 0, rt::RenderTextureFormat::DefaultHDR);
        EXPECT_EQ(rt::RenderTexture::LiveCount(), before + 2);
        // Constructing a texture only describes it; the device copy comes with Create().
        EXPECT_FALSE(a.IsCreated());
        ASSERT_TRUE(a.Create());
        ASSERT_TRUE(b->Create());
        EXPECT_NE(a.backendHandle, 0u);
        EXPECT_NE(a.backendHandle, b->backendHandle);
        b->Release();
        EXPECT_FALSE(b->IsCreated());
        EXPECT_EQ(b->backendHandle, 0u);
        EXPECT_EQ(b->width(), 32);  // the description stays
        b.reset();
        EXPECT_EQ(rt::RenderTexture::LiveCount(), before + 1);
    }
    EXPECT_EQ(rt::RenderTexture::LiveCount(), before);
    EXPECT_THROW(rt::RenderTexture(0, 10, 32), std::invalid_argument);
    EXPECT_THROW(rt::RenderTexture(10, 10, 8), std::invalid_argument);
    // A constructor that throws is not followed by its destructor, so a count raised before the
    // arguments were checked would stay too high for good.
    EXPECT_EQ(rt::RenderTexture::LiveCount(), before);
}

TEST_F(RenderPipelineTest, TheEngineGoingAwayUninstallsThePipeline) {
    // Declared outside the engine on purpose, so that it outlives the backend that made its device
    // copy.
    rt::RenderTexture texture(8, 8, 0);
    ASSERT_TRUE(texture.Create());
    ASSERT_NE(texture.backendHandle, 0u);
    // The fixture's pipeline pointer is stale from here on, which is why the second half works
    // with the reference that Install returns.
    engine.reset();
    EXPECT_EQ(RenderPipeline::Get(), nullptr);
    // The backend's copy went with it; the texture is still usable as a description.
    EXPECT_EQ(texture.backendHandle, 0u);
    EXPECT_TRUE(texture.IsCreated());
    texture.Release();

    // Starts a new engine and shows that a pipeline can be installed again after the first one
    // went down with its engine.
    Boot();
    RenderPipeline& again = RenderPipeline::Install(*engine);
    MakeCamera("main");
    Step();
    EXPECT_EQ(again.lastFrame().stacks.size(), 1u);
    RenderPipeline::Uninstall();
    EXPECT_EQ(RenderPipeline::Get(), nullptr);
    Step();  // the hook is gone: stepping without a pipeline is fine
}

TEST(CommandBufferPoolTest, ReleasedBuffersAreReusedEmpty) {
    rt::CommandBuffer* first = rt::CommandBufferPool::Get("one");
    first->Blit(nullptr, rt::RenderTargetIdentifier{nullptr, 0});
    // Taken while the first buffer is still out, so the pool has to supply a different one.
    rt::CommandBuffer* second = rt::CommandBufferPool::Get("two");
    EXPECT_NE(first, second);
    rt::CommandBufferPool::Release(first);
    rt::CommandBuffer* again = rt::CommandBufferPool::Get("three");
    // Getting the same buffer back shows the reuse. It must carry the new name and none of the old
    // commands, or the earlier blit would run a second time.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->name(), "three");
    EXPECT_TRUE(again->commands().empty());
    // The pool is shared by the whole process, so both buffers are returned and none stays checked
    // out after the test.
    rt::CommandBufferPool::Release(again);
    rt::CommandBufferPool::Release(second);
}

}  // namespace
