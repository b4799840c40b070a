#include "quality/quality_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camera/game_main_camera.h"
#include "camera/ui_camera.h"
#include "core/core_world.h"
#include "core/events/on_quality_level_changed_event_args.h"
#include "data/save/game_data_system.h"
#include "data/setting_utility.h"
#include "platform/app_facts/app_facts_test_reset.h"
#include "platform/app_facts/application.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/framework/event_manager.h"
#include "platform/json/record_io.h"
#include "platform/rendering/render_pipeline.h"
#include "support/temp_folder.h"

namespace Game {
namespace {

// The launch spine with an event manager, the null render pipeline on a 1080 x 1920 screen and, where a
// test asks, a save record in a temp folder and a main camera. Most tests feed OnUpdate frame times
// directly; those about the clock step the engine.
class QualitySystemTest : public test::CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        rt::Application::SetPersistentDataPath(folder.path());
        rt::Application::SetDeviceUniqueIdentifier("quality-test-device");
        rt::RenderPipeline::Install(*engine);
        rt::Screen::SetSize(1080, 1920);
        AddRoot();
        AddRegistry();
        events = Spawn("Events")->AddComponent<rt::EventManager>();
        events->Subscribe(OnQualityLevelChangedEventArgs::UniqueId(),
                          rt::EventHandler::Bind(this, &QualitySystemTest::OnLevelChanged));
        Step();  // the root resolves the event manager when it starts
    }
    void TearDown() override {
        CoreWorld::TearDown();
        rt::RenderPipeline::Uninstall();
        rt::ResetApplicationForTests();
    }

    void OnLevelChanged(void*, rt::GameEventArgs& e) {
        const auto& changed = static_cast<OnQualityLevelChangedEventArgs&>(e);
        firedLevels.push_back(changed.QualityLevel());
        firedResolutions.push_back(changed.QualityConfig()->Resolution());
    }

    GameDataSystem* AddSave(int savedLevel) {
        GameDataSystem* save = SystemBase::Create<GameDataSystem>();
        save->SetQualityLevel(savedLevel);
        return save;
    }
    // The UI camera and the main game camera, enabled.
    GameMainCamera* AddCameras() {
        rt::GameObject* ui = Spawn("UICamera");
        ui->AddComponent<rt::Camera>();
        ui->AddComponent<UICamera>();
        rt::GameObject* main = Spawn("MainCamera");
        main->AddComponent<rt::Camera>();
        return main->AddComponent<GameMainCamera>();
    }
    static QualitySystem* Create() { return SystemBase::Create<QualitySystem>(); }

    // `seconds` of frames of `frameSeconds` each, unscaled and scaled alike.
    static void Run(QualitySystem& quality, double seconds, float frameSeconds) {
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
        for (int i = 0; i < frames; ++i) quality.OnUpdate(frameSeconds, frameSeconds);
    }
    static rt::RenderPipelineSettings& Pipeline() { return rt::RenderPipeline::Get()->settings(); }

    test::TempFolder folder;
    rt::EventManager* events = nullptr;
    std::vector<int> firedLevels;
    std::vector<int> firedResolutions;
};

TEST_F(QualitySystemTest, FortyFramesASecondForEightSecondsStepsDownOnceAndHolds) {
    GameDataSystem* save = AddSave(0);
    GameMainCamera* camera = AddCameras();
    QualitySystem* quality = Create();
    ASSERT_EQ(quality->CurrentQualityLevel(), 0);
    EXPECT_TRUE(Pipeline().supportsHDR);
    EXPECT_EQ(camera->TargetRenderTexture(), nullptr) << "level 0 renders directly";

    Run(*quality, 7.9, 1.0f / 40);
    EXPECT_EQ(quality->FrameRate(), 40);
    EXPECT_EQ(quality->CurrentQualityLevel(), 0) << "timer " << quality->DegradeTimer();
    Run(*quality, 0.2, 1.0f / 40);
    ASSERT_EQ(quality->CurrentQualityLevel(), 1);
    EXPECT_LT(quality->DegradeTimer(), 0.2f);
    EXPECT_FALSE(Pipeline().supportsHDR);
    EXPECT_TRUE(Pipeline().mainLightShadows);
    EXPECT_TRUE(Pipeline().softShadows);
    EXPECT_EQ(quality->GameCameraPreferRenderingSize(), glm::ivec2(720, 1280));
    ASSERT_NE(camera->TargetRenderTexture(), nullptr);
    EXPECT_EQ(camera->TargetRenderTexture()->name(), "GameCameraTarget_(720, 1280)");
    EXPECT_EQ(save->QualityLevel(), 1);

    Run(*quality, 30, 1.0f / 40);  // 40 meets the new target of 35
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
    Step();  // dispatches the queued events
    EXPECT_EQ(firedLevels, (std::vector<int>{0, 1}));
    EXPECT_EQ(firedResolutions, (std::vector<int>{1080, 720}));
}

// The smoothed rate must stay below target for the whole threshold; once it recovers, the count
// starts again.
TEST_F(QualitySystemTest, ARecoveredFrameRateRestartsTheCount) {
    QualitySystem* quality = Create();
    Run(*quality, 7, 1.0f / 40);
    EXPECT_GT(quality->DegradeTimer(), 6.9f);
    int recoveryFrames = 0;
    while (quality->FrameRate() < 45 && recoveryFrames < 200) {
        quality->OnUpdate(1.0f / 120, 1.0f / 120);
        ++recoveryFrames;
    }
    ASSERT_GE(quality->FrameRate(), 45);
    EXPECT_EQ(quality->DegradeTimer(), 0.0f) << "the first frame at target resets the timer";
    Run(*quality, 7, 1.0f / 40);
    EXPECT_EQ(quality->CurrentQualityLevel(), 0) << "7 s + 7 s apart are not 8 s";
}

// Out-of-order levels are sorted by target, highest first; a rate below every target walks down one
// level per threshold and stops at the last.
TEST_F(QualitySystemTest, StepsDownThroughSortedLevelsAndNeverBelowTheLast) {
    QualitySetting setting;
    rt::ReadRecordText(R"({"configs": [
        {"targetFrameRate": 30, "resolution": 540, "enableHDR": false, "enableSoftShadow": false, "enableShadow": false},
        {"targetFrameRate": 60, "resolution": 1080, "enableHDR": true, "enableSoftShadow": true, "enableShadow": true},
        {"targetFrameRate": 50, "resolution": 720, "enableHDR": false, "enableSoftShadow": false, "enableShadow": true}],
        "qualityDegradeCheckTimeThreshold": 2})",
                       setting, "QualitySetting.asset");
    SettingUtility::SetQualitySetting(&setting);
    QualitySystem* quality = Create();
    ASSERT_EQ(quality->Configs().size(), 3u);
    EXPECT_EQ(quality->Configs()[0].TargetFrameRate(), 60);
    EXPECT_EQ(quality->Configs()[2].TargetFrameRate(), 30);

    const struct {
        double seconds;
        int level;
    } timeline[] = {{1.9, 0}, {0.2, 1}, {2.0, 2}, {60, 2}};
    for (const auto& at : timeline) {
        Run(*quality, at.seconds, 1.0f / 10);
        EXPECT_EQ(quality->CurrentQualityLevel(), at.level) << "after " << at.seconds << " s more";
    }
    EXPECT_FALSE(Pipeline().mainLightShadows);
    EXPECT_EQ(quality->GameCameraPreferRenderingSize(), glm::ivec2(540, 960));
}

TEST_F(QualitySystemTest, TheSavedLevelIsAppliedAtStartAndAMissingOneBecomesTheLowest) {
    const struct {
        int saved;
        int level;
        glm::ivec2 size;
        bool hdr, shadows;
    } cases[] = {
        {0, 0, {1080, 1920}, true, true},
        {1, 1, {720, 1280}, false, true},
        {2, 2, {480, 853}, false, false},
        {7, 2, {480, 853}, false, false},  // the list was shortened since
        {-1, 0, {1080, 1920}, true, true},
    };
    for (const auto& c : cases) {
        const std::string what = "saved " + std::to_string(c.saved);
        GameDataSystem* save = AddSave(c.saved);
        GameMainCamera* camera = AddCameras();
        QualitySystem* quality = Create();
        EXPECT_EQ(quality->CurrentQualityLevel(), c.level) << what;
        EXPECT_EQ(save->QualityLevel(), c.level) << what;
        EXPECT_EQ(quality->GameCameraPreferRenderingSize(), c.size) << what;
        EXPECT_EQ(Pipeline().supportsHDR, c.hdr) << what;
        EXPECT_EQ(Pipeline().mainLightShadows, c.shadows) << what;
        EXPECT_EQ(camera->TargetRenderTexture() != nullptr, c.size.x != 1080) << what;

        quality->RemoveSelf();
        save->RemoveSelf();
        rt::Object::Destroy(camera->gameObject());
        rt::Object::Destroy(UICamera::Current()->gameObject());
        Step();
    }
}

// A camera enabled after the system starts takes its size then.
TEST_F(QualitySystemTest, AMainCameraEnabledLaterTakesThePreferredSize) {
    AddSave(1);
    Create();
    GameMainCamera* camera = AddCameras();
    ASSERT_NE(camera->TargetRenderTexture(), nullptr);
    EXPECT_EQ(camera->TargetRenderTexture()->width(), 720);
    EXPECT_EQ(camera->TargetRenderTexture()->height(), 1280);
}

TEST_F(QualitySystemTest, WideScreensAreCappedToTheirNineBySixteenArea) {
    const struct {
        int width, height;
        float renderScale;
        glm::ivec2 level0, level1;
    } cases[] = {
        {1440, 2560, 0.75f, {1080, 1920}, {720, 1280}},     // exactly 9:16
        {1080, 2400, 1.0f, {1080, 2400}, {720, 1600}},      // narrower: W = 1080, scale untouched
        {1536, 2048, 0.9375f, {1080, 1920}, {720, 1280}},   // wider: W = 1152
        // Screens narrower than a level's resolution draw it directly: an image wider than the
        // screen would only cost more pixels.
        {540, 960, 1.0f, {1080, 1920}, {1080, 1920}},
        {720, 1280, 1.0f, {1080, 1920}, {1080, 1920}},
        {800, 1422, 1.0f, {1080, 1920}, {720, 1280}},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        rt::Screen::SetSize(c.width, c.height);
        Pipeline().renderScale = 1.0f;
        QualitySystem* quality = Create();
        EXPECT_FLOAT_EQ(Pipeline().renderScale, c.renderScale) << what;
        EXPECT_EQ(quality->GameCameraPreferRenderingSize(), c.level0) << what;
        quality->ApplyQualityLevel(1);
        EXPECT_EQ(quality->GameCameraPreferRenderingSize(), c.level1) << what;
        quality->RemoveSelf();
        EXPECT_FLOAT_EQ(Pipeline().renderScale, 1.0f) << what << ": disabling restores the scale";
    }
}

TEST_F(QualitySystemTest, TheRaceAverageStartsAtThirtyHalvesTowardEachFrameAndIsRoundedDown) {
    QualitySystem* quality = Create();
    quality->OnUpdate(1.0f / 60, 1.0f / 60);
    EXPECT_FALSE(quality->RecordingRaceFrameRate());

    quality->StartRecordAverageFrameRate();
    EXPECT_FLOAT_EQ(quality->AverageRaceFrameRate(), 30);
    quality->OnUpdate(1.0f / 60, 1.0f / 60);
    EXPECT_FLOAT_EQ(quality->AverageRaceFrameRate(), 45);
    EXPECT_EQ(quality->StopRecordAverageFrameRate(), 45);

    quality->StartRecordAverageFrameRate();
    Run(*quality, 1.0, 1.0f / 60);                      // fills the window with 60 fps
    for (int i = 0; i < 60; ++i) quality->OnUpdate(1.0f / 40, 1.0f / 40);  // ... then 40 fps
    ASSERT_EQ(quality->FrameRate(), 40);
    quality->OnUpdate(1.0f / 40, 1.0f / 40);
    const float average = quality->AverageRaceFrameRate();
    EXPECT_GT(average, 40.0f);
    EXPECT_LT(average, 41.0f);
    EXPECT_EQ(quality->StopRecordAverageFrameRate(), 40) << average;
    quality->OnUpdate(1.0f / 10, 1.0f / 10);
    EXPECT_FLOAT_EQ(quality->AverageRaceFrameRate(), average) << "nothing is recorded after the stop";
}

// The rate comes from the unscaled clock and the threshold counts game time: at half speed, 40 real
// frames a second read as 40 fps and take 16 real seconds below target to step down (the smoothed rate
// first needs about 1 s to fall from 60). A headless run at the fixed 1/60 s delta never steps down.
TEST_F(QualitySystemTest, TheEngineClockFeedsRealFrameTimesAndGameTimeToTheCheck) {
    QualitySystem* quality = Create();
    StepSeconds(30, 1.0 / 60);
    EXPECT_EQ(quality->FrameRate(), 60);
    EXPECT_EQ(quality->CurrentQualityLevel(), 0);

    rt::Time::SetTimeScale(0.5f);
    StepSeconds(15, 1.0 / 40);
    EXPECT_EQ(quality->FrameRate(), 40);
    EXPECT_EQ(quality->CurrentQualityLevel(), 0);
    StepSeconds(2.5, 1.0 / 40);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1);
    rt::Time::SetTimeScale(1);
}

TEST_F(QualitySystemTest, WithoutAPipelineTheLevelIsRecordedAndNothingRendersDifferently) {
    rt::RenderPipeline::Uninstall();
    GameDataSystem* save = AddSave(0);
    GameMainCamera* camera = AddCameras();
    QualitySystem* quality = Create();
    Run(*quality, 9, 1.0f / 20);
    EXPECT_EQ(quality->CurrentQualityLevel(), 1) << "the check runs on the recorded configuration";
    EXPECT_EQ(save->QualityLevel(), 1);
    EXPECT_EQ(quality->GameCameraPreferRenderingSize(), glm::ivec2(1080, 1920));
    EXPECT_EQ(camera->TargetRenderTexture(), nullptr);
    EXPECT_THROW(quality->ApplyQualityLevel(3), std::out_of_range);
}

}  // namespace
}  // namespace Game
