#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "camera/game_main_camera.h"
#include "core/game_system.h"
#include "data/settings/quality_setting.h"
#include "quality/pipeline_asset_modifier.h"

namespace Game {

// Keeps the game smooth on weak devices. It measures the frame rate on the unscaled clock and, when
// the rate stays below the current quality level's target for the setting's threshold of game time,
// steps down one level: smaller 3D image, HDR and shadows as the level says. Levels only step down
// during a run; the level reached goes into the save record (QualityLevel) and is applied again at the
// next start. It also records a race's average frame rate for the analytics reports, and caps the
// render scale of screens wider than 1080 px across their 9:16 area.
//
// Headless runs measure the simulated frame delta (1/60 s unless --frame-delta says otherwise), so they
// never step down at the default delta and stay reproducible.
//
// Enabled at creation (start-up, after the settings and the save): sorts the levels, takes the saved
// one, applies it. Updated every frame by the registry. Disabled at registry shutdown: the render scale
// goes back to 1. Reads SettingUtility::QualitySetting (the constructed defaults while it is not
// loaded), the save record, rt::Screen and the installed render pipeline; writes the pipeline's
// settings, the main camera's rendering size and the save's QualityLevel, and fires
// OnQualityLevelChangedEventArgs. Main thread only.
class QualitySystem : public GameSystem<QualitySystem>, public IGameCameraRenderSizeSource {
public:
    // Frame times averaged for the frame rate.
    static constexpr std::int32_t SmoothFrameCount = 60;
    // Widest effective screen width rendered at full scale (px).
    static constexpr std::int32_t MaxResolution = 1080;

    explicit QualitySystem(CreateKey key);
    ~QualitySystem() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Applies the level's configuration, stores the level in the save record and fires
    // OnQualityLevelChangedEventArgs. `level` indexes the sorted configurations (0 highest); out of
    // range throws std::out_of_range.
    void ApplyQualityLevel(int level);
    // Applies a configuration without saving or firing: HDR and shadow switches, and the main camera's
    // rendering size. Without a render pipeline only the configuration is recorded.
    void ApplyQualityLevel(const QualitySetting::QualityConfig& config);

    // At race start: the average starts again at 30 fps.
    void StartRecordAverageFrameRate();
    // At victory or failure: stops recording and returns the race's average, rounded down (fps).
    std::int32_t StopRecordAverageFrameRate();

    // Smoothed over the last 60 frames (fps); 60 before the first update.
    std::int32_t FrameRate() const { return frameRate; }
    std::int32_t CurrentQualityLevel() const { return currentQualityLevel; }
    // The size the main camera renders the 3D level at (px): the level's resolution wide, in the aspect
    // of the screen's 9:16 area; 1080 wide (direct rendering) when the level's resolution is not below
    // the pixels the screen draws across, so no level renders more pixels than the window shows.
    // (1080, 1920) until a configuration was applied with a pipeline.
    glm::ivec2 GameCameraPreferRenderingSize() const override { return gameCameraPreferRenderingSize; }

    // The levels, highest target frame rate first.
    const std::vector<QualitySetting::QualityConfig>& Configs() const { return configs; }
    // Seconds of game time the frame rate has been below the current target.
    float DegradeTimer() const { return degradeTimer; }
    bool RecordingRaceFrameRate() const { return recordingRaceFrameRate; }
    float AverageRaceFrameRate() const { return averageRaceFrameRate; }

private:
    // The screen width the 3D image spans: the full width, or that of a full-height 9:16 column on
    // screens wider than 9:16 (px).
    static int EffectiveScreenWidth();
    void SampleFrame(float realElapseSeconds);
    // True while the modifier still writes the installed pipeline's settings.
    bool PipelineStillInstalled() const;

    std::vector<QualitySetting::QualityConfig> configs;
    float qualityDegradeCheckTimeThreshold = 8;
    // The last frames' unscaled durations (s), a ring of at most SmoothFrameCount.
    std::array<float, SmoothFrameCount> frameElapseSeconds{};
    int frameCount = 0;
    int nextFrame = 0;
    std::int32_t frameRate = 60;
    bool recordingRaceFrameRate = false;
    float averageRaceFrameRate = 0;
    std::int32_t currentQualityLevel = 0;
    std::optional<QualitySetting::QualityConfig> currentConfig;
    float degradeTimer = 0;
    glm::ivec2 gameCameraPreferRenderingSize{1080, 1920};
    std::unique_ptr<PipelineAssetModifier> pipelineAssetModifier;
};

}  // namespace Game
