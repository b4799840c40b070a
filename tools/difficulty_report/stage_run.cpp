/*
 * Plays one stage from launch to finish inside its own engine and measures how it went. The chosen
 * player becomes either the session's autopilot or a policy callback that answers whether the
 * finger is down. The loop then steps the engine frame by frame and, once the race has started,
 * reads the pointer and the positions of bus and cars from the game's global systems. Distances
 * are taken between ground footprints, both for the result and for what the reactive player
 * notices.
 */
#include "stage_run.h"

#include "footprint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/launch_scene.h"
#include "app/level_play/camera_view.h"
#include "app/level_play/play_session.h"
#include "bus/player_bus_entity.h"
#include "camera/level_camera_entity.h"
#include "level/bus_route.h"
#include "level/level_bus_system.h"
#include "level/level_camera_system.h"
#include "level/scene_manager.h"
#include "npc/car_element.h"
#include "npc/car_entity.h"
#include "platform/engine.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/pointer_input.h"
#include "platform/virtual_camera/virtual_camera.h"

namespace DifficultyReport {
namespace {

constexpr double kFrameDelta = 1.0 / 60.0;
constexpr float kScreenMargin = 0.95f;  // a car's centre inside 95% of the half view counts as on screen

// Calls `visit` with the transform of every car now on the route's lanes.
template <class Visit>
void ForEachCar(Visit&& visit) {
    // Only the first route is walked. A missing level, route or lane yields no visits, so callers
    // need no check of their own while a level is not there yet.
    const Game::SceneManager* level = Game::SceneManager::Current();
    if (level == nullptr || level->BusRoutes().empty() || level->BusRoutes()[0].Get() == nullptr) return;
    for (const auto& lane : level->BusRoutes()[0].Get()->NpcCarInThisRoute()) {
        if (lane.Get() == nullptr) continue;
        for (const auto& car : lane.Get()->AllCar)
            if (car.Get() != nullptr) visit(*car.Get()->CachedTransform());
    }
}

// The bus's footprint, sized as the autopilot plans with; absent before the bus is shown.
std::optional<Footprint> BusFootprint(const Game::App::AutopilotTuning& sizes) {
    const Game::PlayerBusEntity* bus = Game::LevelBusSystem::Get()->PlayerBusEntity();
    if (bus == nullptr) return std::nullopt;
    return FootprintOf(*bus->CachedTransform(), sizes.busHalfLength, sizes.busHalfWidth);
}

Footprint CarFootprint(const rt::Transform& car, const Game::App::AutopilotTuning& sizes) {
    return FootprintOf(car, sizes.carHalfLength, sizes.carHalfWidth);
}

// Whether a car is on screen (the level camera's follow view) and near the bus.
bool CarNearOnScreen(const Game::App::AutopilotTuning& sizes) {
    const Game::LevelCameraSystem* cameras = Game::LevelCameraSystem::Get();
    const Game::LevelCameraEntity* rig = cameras != nullptr ? cameras->CurrentCamera() : nullptr;
    const rt::VirtualCamera* view = rig != nullptr ? rig->FollowCamera() : nullptr;
    const std::optional<Footprint> bus = BusFootprint(sizes);
    // Without a camera or a shown bus nothing counts as seen, which the reactive player answers
    // with the finger down.
    if (view == nullptr || !bus) return false;
    const float aspect = static_cast<float>(rt::Screen::width()) / static_cast<float>(rt::Screen::height());
    bool near = false;
    // The distance is tested first, so the view test runs only for cars within kNearDistance;
    // after one hit the remaining cars are not tested at all.
    ForEachCar([&](const rt::Transform& car) {
        near = near || (Gap(*bus, CarFootprint(car, sizes)) <= kNearDistance &&
                        Game::App::InCameraView(view->statePosition(), view->stateRotation(), view->fieldOfView(),
                                                aspect, kScreenMargin, car.position()));
    });
    return near;
}

}  // namespace

StageRunResult PlayStage(const StageRunConfig& config) {
    rt::EngineConfig engineConfig;
    engineConfig.seed = config.seed;
    rt::Engine engine(engineConfig);
    Game::App::BuildLaunchScene(engine, config.assetRoot);

    // Declared ahead of the session because the policy keeps a reference to it: locals are
    // destroyed in reverse order, so the player outlives the session.
    ReactivePlayer reactive;
    Game::App::PlaySession::Config session;
    session.levelName = config.level;
    session.printResult = false;
    session.quitWhenFinished = false;
    session.startDelaySeconds = config.startDelay;
    if (config.player == PlayerKind::Autopilot) {
        session.driver = Game::App::PlaySession::Driver::Autopilot;
    } else {
        session.driver = Game::App::PlaySession::Driver::Policy;
        if (config.player == PlayerKind::Holder) {
            session.policy = [] { return true; };
        } else {
            // The session, and with it its autopilot's tuning, does not exist yet, so the callback
            // holds the sizes of a default-built AutopilotTuning.
            session.policy = [&reactive, sizes = Game::App::AutopilotTuning{}] {
                return reactive.Update(rt::Time::unscaledTime(), CarNearOnScreen(sizes));
            };
        }
    }
    Game::App::PlaySession play(std::move(session), engine, config.assetRoot.string());

    StageRunResult result;
    bool wasDown = false;
    // The limit counts every frame from the launch on, including those before the race starts: 240
    // s at 60 frames a second is 14400 frames.
    const int frames = static_cast<int>(config.timeLimit / kFrameDelta);
    for (int i = 0; i < frames && !play.finished() && play.exitCode() == 0; ++i) {
        engine.Frame(kFrameDelta);
        if (!play.raceStarted()) continue;
        const bool down = rt::PointerInput::Get().IsDown(0);
        // A release is a change from down to up between two measured frames: down, down, up, up,
        // down, up counts 2. Because wasDown starts false, a finger that is up when the race
        // starts adds nothing.
        if (wasDown && !down) ++result.releases;
        wasDown = down;
        const std::optional<Footprint> bus = BusFootprint(play.autopilot().tuning());
        if (!bus) continue;
        ForEachCar([&](const rt::Transform& car) {
            result.closestCar = std::min(result.closestCar, Gap(*bus, CarFootprint(car, play.autopilot().tuning())));
        });
    }
    // A run that ends at the time limit or on a nonzero exit code without finishing counts as
    // lost.
    result.victory = play.finished() && play.victory();
    result.seconds = play.racingSeconds();
    engine.Shutdown();
    return result;
}

}  // namespace DifficultyReport
