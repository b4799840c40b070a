#pragma once

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/launch_scene.h"
#include "app/level_play/play_session.h"
#include "bus/player_bus_entity.h"
#include "level/bus_route.h"
#include "level/level_bus_system.h"
#include "level/scene_manager.h"
#include "platform/input/pointer_input.h"
#include "support/test_world.h"

namespace test {

// The level names of the five cities' stages, Level_1_1 .. Level_5_5; without the tutorial (Level_1_1,
// the one stage without traffic) when asked.
inline std::vector<std::string> StageNames(bool withTutorial) {
    std::vector<std::string> names;
    for (int city = 1; city <= 5; ++city)
        for (int stage = 1; stage <= 5; ++stage)
            if (withTutorial || city > 1 || stage > 1) names.push_back(fmt::format("Level_{0}_{1}", city, stage));
    return names;
}

// Names a parameterised test after its level.
inline std::string LevelParamName(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

// Plays a real level of the asset store in-process: the launch scene's framework, then a level play
// session driven by the autopilot or a touch timeline, stepped at 60 frames a second.
class LevelPlayWorld : public TestWorld {
protected:
    static constexpr const char* kAssetRoot = BUSGAME_ASSET_ROOT;

    void TearDown() override {
        session.reset();
        rt::PointerInput::Get().Reset();
        TestWorld::TearDown();
    }

    void Start(const std::string& level, Game::App::PlaySession::Driver driver,
               std::optional<Game::App::TouchTimeline> timeline = std::nullopt) {
        rt::PointerInput::Get().Reset();
        Game::App::BuildLaunchScene(*engine, kAssetRoot);
        Game::App::PlaySession::Config config;
        config.levelName = level;
        config.driver = driver;
        config.timeline = std::move(timeline);
        config.printResult = false;
        config.quitWhenFinished = false;
        config.settle = settle;
        config.policy = policy;
        session = std::make_unique<Game::App::PlaySession>(std::move(config), *engine, kAssetRoot);
    }

    // Steps until `done` holds or `seconds` of simulated time have passed; calls `watch` after every frame.
    bool StepUntil(const std::function<bool()>& done, double seconds,
                   const std::function<void()>& watch = {}) {
        const int frames = static_cast<int>(seconds / kFrameDelta);
        for (int i = 0; i < frames; ++i) {
            Step();
            if (watch) watch();
            if (done()) return true;
        }
        return false;
    }

    bool WaitReady() {
        return StepUntil([this] { return session->ready() || session->exitCode() != 0; }, 10) &&
               session->ready();
    }

    static Game::PlayerBusEntity* Bus() { return Game::LevelBusSystem::Get()->PlayerBusEntity(); }
    static Game::BusRoute* Route() { return Game::SceneManager::Current()->BusRoutes()[0].Get(); }

    std::unique_ptr<Game::App::PlaySession> session;
    // Set before Start: the settlement screen follows the finish; the policy of Driver::Policy.
    bool settle = false;
    std::function<bool()> policy;
};

}  // namespace test
