#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "entity/entity_asset_keeper.h"
#include "level/scene_element.h"
#include "npc/npc_car_setting.h"
#include "platform/engine/object.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/splines/spline.h"

namespace Game {

class CarEntity;
class GameEntityLogic;

// A traffic lane's spawner, placed in the level scene and driven by the level's SceneManager. Once its
// route starts it (NpcCarAction), it counts down the scene's spawnTime, then intervalTime, then shows a
// random car of its setting's list in the "Car" group every setting IntervalTime seconds; each car is
// put at the lane's first point and driven along it (CarMove, CarFixOnRoute) until it reaches the end,
// where the next frame hides it. A crash into one of its cars freezes the lane (IsCollision).
//
// The tuning asset is named in the scene by "npcCarSettingPath" (game-relative) and loaded when the
// spawner starts; until it has arrived the lane does nothing. Tests and tools may set it directly.
// Every car prefab the lane has shown stays loaded while the lane exists.
//
// While the level loads, as soon as the setting is in, the lane prewarms the "Car" group: it shows
// (hidden from view) as many cars of every kind of its list as it can have on the road at once, and
// hides them when it starts. Shown together with every other lane's, each is built as an instance of
// its own, so a car shown mid-race is always taken from the pool. The group holds that many instances
// for the lane's life (EntityGroup::HoldInstances), so the release passes keep them.
class CarElement : public SceneElement {
public:
    CarElement();
    ~CarElement() override;

    const Game::NPCCarSetting* NPCCarSetting() const { return npcCarSetting; }
    void SetNPCCarSetting(const Game::NPCCarSetting* setting) { npcCarSetting = setting; }
    rt::Spline* SplineComputer() const { return splineComputer.Get(); }
    void SetSplineComputer(rt::Spline* spline) { splineComputer = spline; }

    // Countdowns (s): before the first car, and to the next one. A negative intervalTime stops
    // spawning for good.
    float SpawnTime() const { return spawnTime; }
    float IntervalTime() const { return intervalTime; }
    const std::string& NpcCarSettingPath() const { return npcCarSettingPath; }
    void SetSpawnTime(float seconds) { spawnTime = seconds; }
    void SetIntervalTime(float seconds) { intervalTime = seconds; }
    // Id of the car being loaded, absent when none is.
    const std::optional<int>& LoadingId() const { return loadingId; }

    // Starts the lane.
    void NpcCarAction() { IsAction = true; }

    // Cars the lane can have on the road at once: a car takes the lane's length over its speed to
    // reach the end, and a new one comes every IntervalTime seconds (at most the group's capacity, for
    // a lane that never empties). Any of them may be of one kind, so that many of each are prewarmed.
    // 0 without a setting, a spline or the "Car" group.
    int CarsOnRoadAtOnce() const;

    // Every frame: countdowns and spawns, then retirement of cars at the lane's end; nothing while
    // idle or frozen.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    // Stops the lane and hides all its cars.
    void OnSceneUnLoad() override;
    // Restarts both countdowns from the setting.
    void OnSceneLoadComplete() override;
    // Stops the lane and strips every car of its components (they stand still).
    void OnGameLose() override;

    template <class V>
    void VisitFields(V& v) {
        v.Field("npcCarSettingPath", npcCarSettingPath);
        v.Field("splineComputer", splineComputer);
        v.Field("spawnTime", spawnTime);
        v.Field("intervalTime", intervalTime);
    }

protected:
    // Loads the setting named in the scene, unless one has been set.
    void Start() override;

private:
    // Shows a random car of the setting's list.
    void SpawnCar();
    // The show callback of a spawned car.
    void OnCarShown(GameEntityLogic* entityLogic);
    // `lane` if it is still the living lane of that serial, else null.
    static CarElement* Living(CarElement* lane, std::uint64_t serial);
    // Hides and forgets every car whose last projection reached the lane's end.
    void RetireCarsAtLaneEnd();
    // The load-time showing described above; the hiding of those cars when the lane starts; and
    // that with the group's capacity given back, when the lane goes.
    void PrewarmCars();
    void HidePrewarmedCars();
    void ReleasePrewarmedCars();

    const Game::NPCCarSetting* npcCarSetting = nullptr;
    rt::ObjectRef<rt::Spline> splineComputer;
    float spawnTime = 0;
    float intervalTime = 0;

public:
    // Cars on the lane, oldest first. Hidden cars leave it at once; a car destroyed by someone else
    // (its group torn down) answers null until the next running update drops it.
    std::vector<rt::WeakRef<CarEntity>> AllCar;
    // The bus hit one of this lane's cars: no spawning, no retiring.
    bool IsCollision = false;

private:
    std::optional<int> loadingId;

public:
    // The lane is running.
    bool IsAction = false;

private:
    std::string npcCarSettingPath;
    const Game::NPCCarSetting* loadedSetting = nullptr;  // held by this spawner, released with it
    int settingLoadId = -1;                              // a setting load under way, else -1
    EntityAssetKeeper carAssets;                         // the cars shown, loaded for the level's life
    static inline std::vector<CarElement*> livingLanes;  // every lane constructed and not yet destroyed
    static inline std::uint64_t nextSerial = 0;
    std::uint64_t laneSerial = ++nextSerial;
    std::vector<int> prewarmIds;  // prewarm shows under way or kept shown
    bool prewarmShown = false;    // prewarmed cars are kept shown until the start
    int prewarmHeld = 0;          // instances the "Car" group holds for this lane, given back with it
};

}  // namespace Game
