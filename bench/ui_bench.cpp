// Frame cost of the UI: the three forms that are always open in a race (home, the touch panel and the
// coin counter: a dozen images, ten labels with outlines or shadows, a button) drawn by the UI camera
// as an overlay of the main camera, through the real pipeline and the GL backend off screen (Mesa
// llvmpipe here), waited for with glFinish. The same frame without the canvases is the baseline: the
// UI's cost is the difference. On a shared machine the two drift apart with the load, so
// BM_UiCost interleaves them: each iteration renders the frame with the UI camera in the main
// camera's stack and then without it, and reports the mean difference (ui_ms_per_frame). "changing" redraws the coin label every frame (a count going up).
// BM_UiUpkeep runs the same frame on the null backend: the CPU side alone (layout checks, rebuilds,
// gathering) and the allocations of our code (the GL driver allocates on its own in the frames above).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "gl_bench_support.h"
#include "platform/ui_toolkit.h"

namespace {

using rt::Color;
using rt::Vector2;

const std::string kDisplayFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A white disc (a coin, a marker) or a rounded pill with a 9-slice border, made in code.
std::shared_ptr<rt::Sprite> RoundSprite(int size, float border) {
    auto texture = std::make_shared<rt::Texture2D>(size, size, "round");
    auto& pixels = texture->mutablePixels();
    const float radius = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - radius, static_cast<float>(y) + 0.5f - radius);
            auto alpha = static_cast<std::uint8_t>(std::clamp(radius - d, 0.0f, 1.0f) * 255.0f);
            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
            pixels[i + 3] = alpha;
        }
    }
    texture->MarkChanged();
    auto sprite = std::make_shared<rt::Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, static_cast<float>(size), static_cast<float>(size)};
    sprite->border = {border, border, border, border};
    return sprite;
}

struct Forms {
    std::shared_ptr<rt::Sprite> disc = RoundSprite(64, 0);
    std::shared_ptr<rt::Sprite> pill = RoundSprite(64, 31);
    rt::Text* coinCount = nullptr;

    static rt::Canvas* MakeCanvas(rt::Scene& scene, const char* name, int sortingOrder, rt::Camera* camera) {
        rt::GameObject* object = scene.CreateGameObject(name);
        object->AddComponent<rt::CanvasScaler>();
        auto* canvas = object->AddComponent<rt::Canvas>();
        canvas->SetWorldCamera(camera);
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }
    static rt::RectTransform* Rect(rt::Component* parent, const char* name, Vector2 anchor, Vector2 position,
                                   Vector2 size) {
        rt::GameObject* object = rt::GameObject::Create(name, parent->transform());
        auto* rect = object->AddComponent<rt::RectTransform>();
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    rt::Image* Picture(rt::Component* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                       Color color, std::shared_ptr<rt::Sprite> sprite = nullptr) {
        auto* image = Rect(parent, name, anchor, position, size)->gameObject()->AddComponent<rt::Image>();
        image->SetColor(color);
        if (sprite) {
            image->SetSprite(std::move(sprite));
            image->SetType(rt::Image::Type::Sliced);
        }
        return image;
    }
    static rt::Text* Label(rt::Component* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                           const std::string& text, float fontSize, rt::Text::Effect effect,
                           const std::string& font = kDisplayFont) {
        auto* label = Rect(parent, name, anchor, position, size)->gameObject()->AddComponent<rt::Text>();
        label->SetFont(font);
        label->SetFontSize(fontSize);
        label->SetAlignment(rt::TextAnchor::MiddleCenter);
        label->SetText(text);
        label->SetEffect(effect, {0.1f, 0.15f, 0.3f, 1}, effect == rt::Text::Effect::Shadow ? Vector2{4, -4} : Vector2{3, 3});
        return label;
    }

    void Build(rt::Scene& scene, rt::Camera* camera) {
        const Vector2 top{0.5f, 1}, bottom{0.5f, 0}, centre{0.5f, 0.5f};
        rt::Canvas* home = MakeCanvas(scene, "HomeForm", 1000, camera);
        Label(home, "Level", top, {0, -460}, {1000, 200}, "LEVEL 12", 150, rt::Text::Effect::Outline);
        Picture(home, "Flag", top, {-120, -680}, {180, 120}, {0.8f, 0.1f, 0.15f, 1});
        Label(home, "City", top, {110, -680}, {300, 120}, "伦敦", 80, rt::Text::Effect::Shadow, kChineseFont);
        Picture(home, "NextFlag", top, {380, -680}, {120, 80}, {0.1f, 0.3f, 0.8f, 1});
        for (int i = 0; i < 5; ++i) {
            const bool current = i == 2;
            Vector2 at{static_cast<float>(i - 2) * 170.0f, -860};
            Color color = i < 2 ? Color{0.3f, 0.85f, 0.35f, 1} : current ? Color{1, 0.8f, 0.1f, 1} : Color{1, 1, 1, 0.6f};
            rt::Image* marker = Picture(home, "Stage", top, at, current ? Vector2{130, 130} : Vector2{100, 100}, color, disc);
            marker->SetType(rt::Image::Type::Simple);
            Label(marker, "Number", centre, {0, 0}, {100, 100}, std::to_string(i + 1), 56, rt::Text::Effect::None);
        }
        Label(home, "Hint", bottom, {0, 380}, {1000, 120}, "HOLD TO DRIVE", 90, rt::Text::Effect::Outline);
        rt::Image* start = Picture(home, "Start", bottom, {0, 200}, {520, 150}, {0.2f, 0.75f, 0.3f, 1}, pill);
        start->gameObject()->AddComponent<rt::Button>();
        Label(start, "Label", centre, {0, 0}, {520, 150}, "START", 80, rt::Text::Effect::Shadow);

        rt::Canvas* control = MakeCanvas(scene, "ControlForm", 500, camera);
        rt::Image* panel = Picture(control, "TouchPanel", centre, {0, 0}, {1080, 1920}, {1, 1, 1, 0});
        panel->rectTransform()->SetAnchorMin({0, 0});
        panel->rectTransform()->SetAnchorMax({1, 1});
        panel->rectTransform()->SetSizeDelta({0, 0});
        panel->gameObject()->AddComponent<rt::EventTrigger>();

        rt::Canvas* coins = MakeCanvas(scene, "CoinForm", 7000, camera);
        rt::Image* back = Picture(coins, "Pill", {1, 1}, {-200, -90}, {340, 100}, {0, 0, 0, 0.45f}, pill);
        Picture(back, "Coin", {0, 0.5f}, {10, 0}, {90, 90}, {1, 0.78f, 0.1f, 1}, disc)->SetType(rt::Image::Type::Simple);
        coinCount = Label(back, "Count", centre, {30, 0}, {240, 100}, "1250", 64, rt::Text::Effect::Outline);
    }
};

// The frame under test: a main camera over a grass ground with the UI camera stacked on it as an
// overlay, and (withUi) the three forms drawn by the UI camera.
struct UiFrame {
    rt::Engine engine;
    rt::Scene* scene = engine.CreateScene("Bench");
    rt::Camera* main = nullptr;
    rt::Camera* ui = nullptr;
    Forms forms;

    UiFrame(int width, int height, bool withUi) {
        rt::Screen::SetSize(width, height);
        rt::GameObject* eye = scene->CreateGameObject("MainCamera");
        eye->transform()->SetPosition({0, 3, -10});
        eye->transform()->LookAt({0, 0, 10});
        main = eye->AddComponent<rt::Camera>();
        auto* renderer = scene->CreateGameObject("Ground")->AddComponent<rt::MeshRenderer>();
        renderer->SetMesh(rt::MeshPrimitives::Plane({200, 200}));
        auto grass = std::make_shared<rt::Material>("Grass");
        grass->SetColor("_BaseColor", {0.45f, 0.75f, 0.35f, 1});
        renderer->SetSharedMaterial(grass);
        scene->CreateGameObject("Sun")->AddComponent<rt::Light>();
        ui = scene->CreateGameObject("UICamera")->AddComponent<rt::Camera>();
        ui->data().renderType = rt::CameraRenderType::Overlay;
        ui->SetCullingMask(0);
        main->data().cameraStack.reserve(1);
        main->data().cameraStack.push_back(ui);
        if (withUi) forms.Build(*scene, ui);
    }
    UiFrame(const UiFrame&) = delete;
    UiFrame& operator=(const UiFrame&) = delete;
    ~UiFrame() {
        rt::RenderPipeline::Uninstall();
        rt::Screen::SetSize(540, 960);
    }

    // The coin count going up, when asked to change every frame.
    void Change(std::int64_t frame) {
        static const std::string counts[2] = {"1250", "1255"};
        if (forms.coinCount != nullptr) forms.coinCount->SetText(counts[frame % 2]);
    }
    int Rebuilds() const {
        int rebuilds = 0;
        for (rt::Canvas* canvas : rt::Canvas::All()) rebuilds += canvas->rebuildCount();
        return rebuilds;
    }
};

void RunUiFrames(benchmark::State& state, bool gl) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool withUi = state.range(2) != 0;
    const bool changing = state.range(3) != 0;
    std::unique_ptr<rt::OffscreenGlContext> context;
    if (gl && (context = bench::MakeGlContext(state, width, height)) == nullptr) return;
    UiFrame ui(width, height, withUi);
    rt::RenderPipeline& pipeline = gl ? bench::InstallGlPipeline(ui.engine, *context) : rt::RenderPipeline::Install(ui.engine);
    std::int64_t frame = 0;
    auto render = [&] {
        if (changing) ui.Change(frame);
        ++frame;
        pipeline.RenderFrame();
        if (gl) glFinish();
    };
    ui.engine.Frame(1.0 / 60.0);           // start the components
    for (int i = 0; i < 3; ++i) render();  // warm: uploads, glyphs
    const int rebuildsBefore = ui.Rebuilds();

    std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) render();
    double frames = std::max(1.0, static_cast<double>(state.iterations()));
    int batches = 0;
    for (rt::Canvas* canvas : rt::Canvas::All()) batches += static_cast<int>(canvas->batches().size());
    if (gl) {
        state.counters["ms_per_frame"] =
            benchmark::Counter(frames / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames;
    state.counters["rebuilds_per_frame"] = static_cast<double>(ui.Rebuilds() - rebuildsBefore) / frames;
    state.counters["ui_batches"] = batches;
    if (gl && withUi && !changing)
        bench::KeepLastFrame(pipeline, "ui_" + std::to_string(width) + "x" + std::to_string(height));
}

void BM_UiFrame(benchmark::State& state) {
    RunUiFrames(state, true);
}

void BM_UiCost(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool changing = state.range(2) != 0;
    auto context = bench::MakeGlContext(state, width, height);
    if (context == nullptr) return;
    UiFrame ui(width, height, true);
    rt::RenderPipeline& pipeline = bench::InstallGlPipeline(ui.engine, *context);
    ui.engine.Frame(1.0 / 60.0);
    std::int64_t frame = 0;
    using Clock = std::chrono::steady_clock;
    auto timed = [&](bool withUi) {
        ui.main->data().cameraStack.clear();
        if (withUi) ui.main->data().cameraStack.push_back(ui.ui);
        if (changing) ui.Change(frame++);
        Clock::time_point start = Clock::now();
        pipeline.RenderFrame();
        glFinish();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (int i = 0; i < 3; ++i) timed(true);
    double with = 0, without = 0;
    for (auto _ : state) {
        with += timed(true);
        without += timed(false);
    }
    double n = std::max(1.0, static_cast<double>(state.iterations()));
    // Screen pixels the UI's quads cover (overdraw counted), in millions.
    double covered = 0;
    for (rt::Canvas* canvas : rt::Canvas::All()) {
        const auto& v = canvas->vertices();
        const double pixelsPerUnit = canvas->scaleFactor();
        for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
            covered += std::abs((v[q + 2].position.x - v[q].position.x) * (v[q + 2].position.y - v[q].position.y)) *
                       pixelsPerUnit * pixelsPerUnit;
        }
    }
    state.counters["ui_megapixels"] = covered / 1e6;
    state.counters["ui_ms_per_frame"] = (with - without) / n;
    state.counters["frame_ms_with_ui"] = with / n;
}

void BM_UiUpkeep(benchmark::State& state) {
    RunUiFrames(state, false);
}

BENCHMARK(BM_UiFrame)
    ->ArgNames({"w", "h", "ui", "changing"})
    ->Args({540, 960, 0, 0})
    ->Args({540, 960, 1, 0})
    ->Args({540, 960, 1, 1})
    ->Args({1080, 1920, 0, 0})
    ->Args({1080, 1920, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_UiCost)
    ->ArgNames({"w", "h", "changing"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_UiUpkeep)
    ->ArgNames({"w", "h", "ui", "changing"})
    ->Args({540, 960, 1, 0})
    ->Args({540, 960, 1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
