#include "quality/quality_system.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

#include "core/events/on_quality_level_changed_event_args.h"
#include "core/framework.h"
#include "data/save/game_data_system.h"
#include "data/setting_utility.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/screen.h"
#include "platform/framework/event_manager.h"
#include "platform/rendering/render_pipeline.h"

namespace Game {

namespace {

// Width over height of the area the game is laid out for.
constexpr float kPortraitAspect = 0.5625f;
// Shortest frame time averaged (s): keeps the rate finite after zero-length frames.
constexpr float kMinFrameSeconds = 0.0001f;
// Where a race's average starts (fps).
constexpr float kRaceAverageStart = 30.0f;

// Nearest integer, an exact half to the even neighbour (the default rounding mode).
int RoundToInt(float value) {
    return static_cast<int>(std::nearbyint(value));
}

rt::RenderPipelineSettings* ActivePipelineSettings() {
    rt::RenderPipeline* pipeline = rt::RenderPipeline::Get();
    return pipeline != nullptr ? &pipeline->settings() : nullptr;
}

}  // namespace

QualitySystem::QualitySystem(CreateKey key) : GameSystem(key) {}

// A registry that goes with the quitting application disables nobody, so the camera forgets this
// source here as well.
QualitySystem::~QualitySystem() {
    if (GameMainCamera::RenderSizeSource() == this) GameMainCamera::SetRenderSizeSource(nullptr);
}

void QualitySystem::OnEnable() {
    GameSystem::OnEnable();
    // The shipped levels stand in while the global setting is not loaded yet (a level run boots
    // before its settings arrive); they match the shipped asset.
    static const QualitySetting kConstructedDefaults;
    const QualitySetting* setting = SettingUtility::QualitySetting();
    if (setting == nullptr) setting = &kConstructedDefaults;
    configs = setting->Configs();
    qualityDegradeCheckTimeThreshold = setting->QualityDegradeCheckTimeThreshold();
    // Stable, so equal targets keep the file's order and runs agree.
    std::stable_sort(configs.begin(), configs.end(), [](const auto& a, const auto& b) {
        return a.TargetFrameRate() > b.TargetFrameRate();
    });

    const GameDataSystem* save = GameDataSystem::Get();
    currentQualityLevel = save != nullptr ? save->QualityLevel() : 0;
    // A saved level the list no longer has (it was shortened) becomes the lowest one left.
    if (!configs.empty()) currentQualityLevel = std::clamp(currentQualityLevel, 0, static_cast<int>(configs.size()) - 1);

    if (rt::RenderPipelineSettings* asset = ActivePipelineSettings())
        pipelineAssetModifier = std::make_unique<PipelineAssetModifier>(*asset);
    const int width = EffectiveScreenWidth();
    if (pipelineAssetModifier && width > MaxResolution)
        pipelineAssetModifier->SetRenderScale(static_cast<float>(MaxResolution) / static_cast<float>(width));

    GameMainCamera::SetRenderSizeSource(this);
    if (!configs.empty()) ApplyQualityLevel(currentQualityLevel);
}

void QualitySystem::OnDisable() {
    GameSystem::OnDisable();
    if (GameMainCamera::RenderSizeSource() == this) GameMainCamera::SetRenderSizeSource(nullptr);
    if (PipelineStillInstalled()) pipelineAssetModifier->SetRenderScale(1.0f);
    pipelineAssetModifier.reset();
}

bool QualitySystem::PipelineStillInstalled() const {
    return pipelineAssetModifier != nullptr && pipelineAssetModifier->Asset() == ActivePipelineSettings();
}

void QualitySystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    SampleFrame(realElapseSeconds);
    // At the last level there is nothing lower: the check stops and the timer keeps its value.
    if (currentConfig && currentQualityLevel < static_cast<int>(configs.size()) - 1) {
        if (frameRate < currentConfig->TargetFrameRate()) {
            degradeTimer += elapseSeconds;
            if (degradeTimer >= qualityDegradeCheckTimeThreshold) {
                currentQualityLevel += 1;
                rt::EngineLog().info("quality level {0}: {1} fps for {2:.1f} s, below the target of {3}",
                                     currentQualityLevel, frameRate, degradeTimer,
                                     currentConfig->TargetFrameRate());
                ApplyQualityLevel(currentQualityLevel);
                degradeTimer = 0;
            }
        } else {
            degradeTimer = 0;
        }
    }
    if (recordingRaceFrameRate) averageRaceFrameRate = (averageRaceFrameRate + static_cast<float>(frameRate)) * 0.5f;
}

void QualitySystem::SampleFrame(float realElapseSeconds) {
    frameElapseSeconds[static_cast<std::size_t>(nextFrame)] = realElapseSeconds;
    nextFrame = (nextFrame + 1) % SmoothFrameCount;
    frameCount = std::min(frameCount + 1, SmoothFrameCount);
    // Summed afresh in double each frame, so no drift builds up over a long run.
    double sum = 0;
    for (int i = 0; i < frameCount; ++i) sum += frameElapseSeconds[static_cast<std::size_t>(i)];
    const auto average = static_cast<float>(sum / frameCount);
    frameRate = RoundToInt(1.0f / std::max(average, kMinFrameSeconds));
}

void QualitySystem::ApplyQualityLevel(int level) {
    if (level < 0 || level >= static_cast<int>(configs.size()))
        throw std::out_of_range(fmt::format("quality level {0} of {1}", level, configs.size()));
    const QualitySetting::QualityConfig& config = configs[static_cast<std::size_t>(level)];
    ApplyQualityLevel(config);
    if (GameDataSystem* save = GameDataSystem::Get()) save->SetQualityLevel(level);
    if (rt::EventManager* events = Framework::EventComponent())
        events->Fire(this, OnQualityLevelChangedEventArgs::Create(level, &config));
}

void QualitySystem::ApplyQualityLevel(const QualitySetting::QualityConfig& config) {
    currentConfig = config;
    if (!PipelineStillInstalled()) return;
    pipelineAssetModifier->SetHDR(config.EnableHDR());
    pipelineAssetModifier->SetShadow(config.EnableShadow());
    pipelineAssetModifier->SetSoftShadow(config.EnableSoftShadow());

    const auto width = static_cast<float>(EffectiveScreenWidth());
    const auto height = static_cast<float>(rt::Screen::height());
    const float scale = pipelineAssetModifier->RenderScale();
    // An off-screen image at least as wide as what the screen draws would cost more pixels than
    // drawing straight to it (a 720 px level on a 540 px window): such a level renders directly.
    const int resolutionPixels = scale * width <= static_cast<float>(config.Resolution())
                                     ? MaxResolution
                                     : config.Resolution();
    const auto resolution = static_cast<float>(resolutionPixels);
    // The 3D image keeps the aspect of the effective screen area and is `resolution` pixels wide.
    gameCameraPreferRenderingSize = {resolutionPixels,
                                     RoundToInt(scale * height * (resolution / (scale * width)))};
    if (GameMainCamera* camera = GameMainCamera::Current()) camera->ApplyRenderSize(gameCameraPreferRenderingSize);
}

void QualitySystem::StartRecordAverageFrameRate() {
    recordingRaceFrameRate = true;
    averageRaceFrameRate = kRaceAverageStart;
}

std::int32_t QualitySystem::StopRecordAverageFrameRate() {
    recordingRaceFrameRate = false;
    return static_cast<std::int32_t>(std::floor(averageRaceFrameRate));
}

int QualitySystem::EffectiveScreenWidth() {
    const auto width = static_cast<float>(rt::Screen::width());
    const auto height = static_cast<float>(rt::Screen::height());
    if (width <= 0 || height <= 0) return rt::Screen::width();
    if (width / height > kPortraitAspect) return RoundToInt(width * (height * kPortraitAspect / width));
    return rt::Screen::width();
}

}  // namespace Game
