#pragma once

#include <memory>
#include <string>

#include "app/launch_scene.h"
#include "app/level_play/play_session.h"
#include "platform/app_facts/application.h"
#include "platform/engine.h"
#include "platform/rendering/render_pipeline.h"
#include "support/class_wide_reset.h"
#include "support/temp_folder.h"

namespace bench {

// A real level of the asset store played in-process, as the program's headless --play-level runs it:
// the null render pipeline, the launch scene, then a level session with the given driver. Resets the
// game's class-wide state before and after, so a benchmark may build one world after another in one
// process. Saves, logs and analytics go to a temporary data folder of its own, never the player's.
class LevelBenchWorld {
public:
    static constexpr double kFrameDelta = 1.0 / 60.0;

    explicit LevelBenchWorld(const std::string& level, Game::App::PlaySession::Driver driver) {
        Reset();
        rt::Application::SetPersistentDataPath(dataFolder.path());
        engine = std::make_unique<rt::Engine>();
        // As a headless run sets up: the null render pipeline before the launch scene.
        rt::RenderPipeline::Install(*engine);
        Game::App::BuildLaunchScene(*engine, BUSGAME_ASSET_ROOT);
        Game::App::PlaySession::Config config;
        config.levelName = level;
        config.driver = driver;
        if (driver == Game::App::PlaySession::Driver::Timeline)
            config.timeline = Game::App::TouchTimeline::Parse("", "none.txt");  // no touch: the bus stands
        config.printResult = false;
        config.quitWhenFinished = false;
        session = std::make_unique<Game::App::PlaySession>(std::move(config), *engine, BUSGAME_ASSET_ROOT);
    }
    ~LevelBenchWorld() {
        session.reset();
        engine.reset();
        Reset();
    }

    // Steps frames until `done` holds or `seconds` of simulated time have passed; whether it held.
    template <class Done>
    bool StepUntil(Done&& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameDelta); ++i) {
            engine->Frame(kFrameDelta);
            if (done()) return true;
        }
        return false;
    }
    // Steps exactly `frames` frames.
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->Frame(kFrameDelta);
    }

    test::TempFolder dataFolder;  // declared first: it outlives the engine and the session
    std::unique_ptr<rt::Engine> engine;
    std::unique_ptr<Game::App::PlaySession> session;

private:
    static void Reset() { test::ResetClassWideState(); }
};

}  // namespace bench
