// Gathering a frame, running its passes headless, simulating playing particles and drawing canvases
// (rebuilt when a label or a bar changes) happen every frame: once warm they must not touch the heap. This executable counts allocations through a
// replaced global operator new.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine.h"
#include "platform/json/record_io.h"
#include "platform/rendering.h"
#include "platform/splines.h"
#include "platform/ui_toolkit.h"
#include "support/counting_new.h"

namespace {

// The UI camera's copy pass in miniature: a pooled buffer, one blit, run on the context.
class BlitPass : public rt::ScriptableRenderPass {
public:
    // Takes a command buffer from the pool by name, records one blit into it, runs it on the
    // context and hands it back. The release comes after ExecuteCommandBuffer, because until then
    // this pass still reads the buffer. `source` must be set before the first frame.
    void Execute(rt::RenderContext& context, const rt::RenderingData& data) override {
        rt::CommandBuffer* buffer = rt::CommandBufferPool::Get(kName);
        buffer->Blit(source, data.cameraColorTarget);
        context.ExecuteCommandBuffer(*buffer);
        rt::CommandBufferPool::Release(buffer);
        ++executed;
    }
    // Built once with the pass. At 18 characters the name is longer than libstdc++'s inline string
    // buffer, so building the string anew in Execute would itself reach the heap.
    const std::string kName = "MainGameCameraBlit";
    rt::RenderTexture* source = nullptr;
    int executed = 0;
};

// Holds its one pass by value and enqueues its address, so adding it to a frame creates no object.
// The feature therefore has to outlive the frames that run the pass.
class BlitFeature : public rt::ScriptableRendererFeature {
public:
    void Create() override {}
    void AddRenderPasses(rt::ScriptableRenderer& renderer, const rt::RenderingData&) override {
        renderer.EnqueuePass(&pass);
    }
    BlitPass pass;
};

// Builds a scene that exercises the per-frame paths together, runs 120 frames so that buffers
// reach their working size, then counts allocations over 60 more. The checks around the count
// prove that the work really took place, since an idle scene would also allocate nothing.
TEST(RenderingAllocationTest, WarmFramesAllocateNothing) {
    if (!test::kCountingAllocations) GTEST_SKIP() << "allocation counting is off under the sanitizer";
    // Proves that the counter reacts to a new before a count of zero is taken as a result.
    ASSERT_TRUE(test::AllocationCountSeesNew());
    rt::Engine engine;
    rt::Scene* scene = engine.CreateScene("Alloc");
    rt::RenderPipeline& pipeline = rt::RenderPipeline::Install(engine);
    pipeline.SetGatherDraws(true);  // the frame a drawing backend gets, on the null one
    auto feature = std::make_shared<BlitFeature>();
    // The UI camera and the overlay both choose renderer 1 below, so the pass runs for these two
    // and not for the game camera.
    pipeline.AddRendererFeature(1, feature);

    rt::RenderTexture target(270, 480, 32);
    ASSERT_TRUE(target.Create());
    feature->pass.source = &target;
    auto* game = scene->CreateGameObject("Game")->AddComponent<rt::Camera>();
    game->SetTargetTexture(&target);
    auto* ui = scene->CreateGameObject("UI")->AddComponent<rt::Camera>();
    ui->SetRendererIndex(1);
    ui->SetDepth(1);
    auto* overlay = scene->CreateGameObject("Overlay")->AddComponent<rt::Camera>();
    overlay->data().renderType = rt::CameraRenderType::Overlay;
    overlay->SetRendererIndex(1);
    // Stacked on the UI camera, the overlay adds no stack of its own: the frame has two, the game
    // camera's and this one.
    ui->data().cameraStack.push_back(overlay);
    scene->CreateGameObject("Sun")->AddComponent<rt::Light>();

    auto box = rt::MeshPrimitives::Box({1, 1, 1});
    auto paint = std::make_shared<rt::Material>("Paint");
    for (int i = 0; i < 20; ++i) {
        auto* renderer = scene->CreateGameObject("Box")->AddComponent<rt::MeshRenderer>();
        renderer->SetMesh(box);
        renderer->SetSharedMaterial(paint);
        renderer->material()->SetColor("_BaseColor", {1, 0, 0, 1});
    }

    // A route path eaten up from its start every frame.
    rt::GameObject* road = scene->CreateGameObject("Road");
    auto* spline = road->AddComponent<rt::Spline>();
    spline->SetPoints({{{0, 0, 0}, std::nullopt, 1.0f},
                       {{0, 0, 50}, std::nullopt, 1.0f},
                       {{20, 0, 90}, std::nullopt, 1.0f}});
    auto* path = road->AddComponent<rt::SplineMesh>();
    path->SetSpline(spline);
    auto* pathRenderer = road->AddComponent<rt::MeshRenderer>();
    nlohmann::json fields = {{"shape", "spline"}};
    rt::RecordReader reader(fields, "alloc.scene");
    pathRenderer->VisitFields(reader);

    rt::GameObject* effect = scene->CreateGameObject("Confetti");
    // Inactive while the settings are written, so the system is activated with looping and its
    // rate already in place.
    effect->SetActive(false);
    auto* particles = effect->AddComponent<rt::ParticleSystem>();
    particles->settings().looping = true;
    particles->settings().rateOverTime = 120.0f;
    effect->SetActive(true);

    // A coin counter drawn by the UI camera: a pill, an icon, a label whose number changes, a bar
    // that fills, a button.
    rt::GameObject* coins = scene->CreateGameObject("CoinForm");
    coins->AddComponent<rt::CanvasScaler>();
    auto* canvas = coins->AddComponent<rt::Canvas>();
    canvas->SetWorldCamera(ui);
    auto addImage = [&](const char* name, rt::Vector2 position, rt::Vector2 size) {
        rt::GameObject* object = scene->CreateGameObject(name, coins->transform());
        object->AddComponent<rt::RectTransform>()->SetSizeDelta(size);
        object->GetComponent<rt::RectTransform>()->SetAnchoredPosition(position);
        return object->AddComponent<rt::Image>();
    };
    addImage("Pill", {300, 800}, {360, 110})->SetColor({0, 0, 0, 0.5f});
    addImage("Icon", {160, 800}, {90, 90})->gameObject()->AddComponent<rt::Button>();
    rt::Image* bar = addImage("Bar", {0, -800}, {800, 40});
    bar->SetType(rt::Image::Type::Filled);
    rt::GameObject* labelObject = scene->CreateGameObject("Count", coins->transform());
    labelObject->AddComponent<rt::RectTransform>()->SetSizeDelta({240, 100});
    auto* label = labelObject->AddComponent<rt::Text>();
    label->SetFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    label->SetEffect(rt::Text::Effect::Outline);
    // Made before the loop, so that changing the label hands over an existing string.
    const std::string counts[2] = {"1250", "1255"};

    double clip = 0.0;
    int frames = 0;
    auto frame = [&] {
        // After all 180 frames the clip stands at 0.36, so part of the path is left to draw
        // throughout.
        clip += 0.002;
        path->SetClipFrom(clip);
        // Frames 0 to 6 show "1250", 7 to 13 "1255", and so on, so both texts have been laid out
        // during the warm-up.
        label->SetText(counts[(frames / 7) % 2]);
        bar->SetFillAmount(static_cast<float>(frames % 100) / 100.0f);
        ++frames;
        engine.Frame(1.0 / 60.0);
    };
    for (int i = 0; i < 120; ++i) frame();
    ASSERT_GT(particles->particleCount(), 0);
    ASSERT_EQ(pipeline.lastFrame().stacks.size(), 2u);
    ASSERT_EQ(pipeline.lastFrame().stacks[1].base.ui.size(), 1u);
    const int rebuildsBefore = canvas->rebuildCount();

    int executedBefore = feature->pass.executed;
    // Read right before the loop and again right after it, which keeps the checks' own allocations
    // out of the count.
    std::uint64_t before = test::AllocationCount();
    for (int i = 0; i < 60; ++i) frame();
    std::uint64_t made = test::AllocationCount() - before;

    EXPECT_EQ(made, 0u);
    EXPECT_EQ(canvas->rebuildCount() - rebuildsBefore, 60) << "the bar changes every frame";
    // The text changes at frames 7, 14 and so on up to 175, 25 times in the whole run.
    EXPECT_GT(label->layoutCount(), 8);
    EXPECT_EQ(feature->pass.executed - executedBefore, 120);  // the UI camera and its overlay, each frame
    // The 20 boxes and the spline path.
    EXPECT_EQ(pipeline.lastFrame().draws.size(), 21u);
    EXPECT_GT(pipeline.lastFrame().particles.at(0).count, 0);
    rt::RenderPipeline::Uninstall();
}

}  // namespace
