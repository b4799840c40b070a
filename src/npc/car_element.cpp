/*
 * Runs one traffic lane from loading its setting to hiding its last car. Start loads the setting
 * and prewarms the pool; once the lane is started, OnUpdate hides the prewarmed cars, counts down,
 * spawns and retires. Shows may finish after the lane has gone, so their callbacks carry its
 * address and serial and ask Living before touching it. AllCar holds the cars placed on the lane,
 * while prewarmed ones are tracked apart by id.
 */
#include "npc/car_element.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/framework.h"
#include "data/asset_path_utility.h"
#include "data/resource_utility.h"
#include "entity/custom_entity_component.h"
#include "entity/entity_component_pool.h"
#include "entity/entity_group_name.h"
#include "entity/entity_system.h"
#include "entity/entity_utility.h"
#include "entity/load_check.h"
#include "npc/car_entity.h"
#include "npc/car_fix_on_route.h"
#include "npc/car_move.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace Game {

namespace {

// Null while there is no entity component; callers treat that as having no cars to hold or
// prewarm.
rt::EntityGroup* CarGroup() {
    CustomEntityComponent* entities = Framework::EntityComponent();
    return entities != nullptr ? entities->GetEntityGroup(std::string(EntityGroupName::Car)) : nullptr;
}

}  // namespace

CarElement::CarElement() {
    livingLanes.push_back(this);
}

CarElement::~CarElement() {
    // Off the list first, so a show callback that runs from here on finds no living lane and hides
    // its car.
    std::erase(livingLanes, this);
    ReleasePrewarmedCars();
    if (loadingId) EntityUtility::TryStopEntityLoading(*loadingId);
    if (settingLoadId >= 0) ResourceUtility::TryStopLoadingResource(settingLoadId);
    ResourceUtility::UnLoadAsset(loadedSetting);
}

void CarElement::Start() {
    if (npcCarSetting != nullptr || npcCarSettingPath.empty()) return;
    rt::WeakRef<CarElement> self(this);
    settingLoadId = ResourceUtility::LoadAssetWithRelativePath<Game::NPCCarSetting>(
        npcCarSettingPath, [self](Game::NPCCarSetting* setting) {
            CarElement* element = self.Get();
            // The lane went while the setting loaded, so no destructor is left to release it; it
            // is given back here.
            if (element == nullptr) {
                ResourceUtility::UnLoadAsset(setting);
                return;
            }
            element->settingLoadId = -1;
            // Stored before the check, so a setting that proves broken is still released by the
            // destructor.
            element->loadedSetting = setting;
            // Nobody awaits this load: a broken setting is reported, and the lane stays idle.
            try {
                setting->Check(AssetPathUtility::GetCommonAssetPath(element->npcCarSettingPath));
            } catch (const rt::SceneLoadError& e) {
                LoadCheck::ReportUnobserved(e.what());
                return;
            }
            // A setting given directly during the load wins; the loaded one is only kept for
            // release, and no prewarm follows.
            if (element->npcCarSetting != nullptr) return;
            element->npcCarSetting = setting;
            element->PrewarmCars();
        });
}

// The pointer may dangle, so its address is looked up in the list before anything is read through
// it. The serial then rejects a new lane built at the same address.
CarElement* CarElement::Living(CarElement* lane, std::uint64_t serial) {
    const bool living = std::find(livingLanes.begin(), livingLanes.end(), lane) != livingLanes.end();
    return living && lane->laneSerial == serial ? lane : nullptr;
}

int CarElement::CarsOnRoadAtOnce() const {
    const rt::Spline* lane = splineComputer.Get();
    const rt::EntityGroup* group = CarGroup();
    if (npcCarSetting == nullptr || lane == nullptr || group == nullptr) return 0;
    const int most = group->InstanceCapacity();
    // NpcSpeed is a distance per fixed step. With 0.2 m and a step of 0.02 s a car does 10 m/s.
    const double metresPerSecond = npcCarSetting->NpcSpeed() / rt::Time::fixedDeltaTime();
    const double interval = npcCarSetting->IntervalTime();
    if (metresPerSecond <= 0 || interval <= 0) return most;
    const double secondsOnLane = lane->CalculateLength() / metresPerSecond;
    // The added 1 is the car just placed at the start: 95 m at 10 m/s takes 9.5 s, and with one
    // car every 2 s that is floor(4.75) + 1 = 5.
    return std::min(most, static_cast<int>(std::floor(secondsOnLane / interval)) + 1);
}

void CarElement::PrewarmCars() {
    rt::EntityGroup* group = CarGroup();
    const int perKind = CarsOnRoadAtOnce();
    // Does nothing once the lane runs, and a hold already taken is not taken twice.
    if (group == nullptr || perKind <= 0 || IsAction || prewarmHeld > 0) return;
    const std::vector<std::string>& names = npcCarSetting->NpcList();
    // Each kind gets the full count, as all cars on the road may be of one kind: 5 cars and 3
    // names hold 15 instances.
    prewarmHeld = perKind * static_cast<int>(names.size());
    group->HoldInstances(prewarmHeld);
    // Room for a full road, so adding cars up to that number does not reallocate during the race.
    AllCar.reserve(static_cast<std::size_t>(perKind));
    // A pooled instance is shown inside ShowEntity: it is held whether or not its id is known yet.
    auto onShown = [lane = this, serial = laneSerial](GameEntityLogic* logic) {
        if (logic == nullptr) return;
        CarElement* element = Living(lane, serial);
        if (element != nullptr && element->prewarmShown) {
            logic->SetVisible(false);
        } else {
            EntityUtility::HideEntity(logic);  // arrived after the lane started or went
        }
    };
    // Must be set before the loop: a pooled car runs its callback inside ShowEntity and would be
    // hidden at once if the flag were still false.
    prewarmShown = true;
    for (const std::string& name : names) {
        const std::string assetPath = "AICar/" + name;
        for (int i = 0; i < perKind; ++i) {
            const int id = EntityUtility::ShowEntity(assetPath, std::string(EntityGroupName::Car), onShown);
            if (id > 0) prewarmIds.push_back(id);
        }
        carAssets.Keep(assetPath);
    }
}

void CarElement::HidePrewarmedCars() {
    // Cleared before the loop, because cars still loading read this flag when they arrive.
    prewarmShown = false;
    // One still loading is hidden by its callback when it arrives, so it is still built.
    if (CustomEntityComponent* entities = Framework::EntityComponent()) {
        for (int id : prewarmIds) {
            if (entities->HasEntity(id)) EntityUtility::HideEntity(id);
        }
    }
    prewarmIds.clear();
}

// May be called again: after the first call the held count is 0, so the unload and then the
// destructor give the capacity back once.
void CarElement::ReleasePrewarmedCars() {
    HidePrewarmedCars();
    if (rt::EntityGroup* group = CarGroup(); group != nullptr && prewarmHeld > 0)
        group->UnholdInstances(prewarmHeld);
    prewarmHeld = 0;
}

void CarElement::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    // Comes before the countdowns, so prewarmed cars are already being returned when this update
    // spawns its first.
    if (IsAction && prewarmShown) HidePrewarmedCars();
    if (!IsAction || IsCollision || npcCarSetting == nullptr) return;

    // The two countdowns run one after the other, and the first must fall below 0, not just reach
    // it. With 1 s and 2 s at 0.5 s a frame, three frames use up spawnTime and the fourth frame of
    // intervalTime spawns, 3.5 s after the start.
    if (spawnTime >= 0) {
        spawnTime -= elapseSeconds;
    } else if (intervalTime >= 0) {
        intervalTime -= elapseSeconds;
        if (intervalTime <= 0) {
            intervalTime = npcCarSetting->IntervalTime();
            SpawnCar();
        }
    }
    RetireCarsAtLaneEnd();
}

void CarElement::SpawnCar() {
    const std::vector<std::string>& names = npcCarSetting->NpcList();
    const int index = rt::Random::Range(0, static_cast<int>(names.size()));
    // Small enough for the callback's own storage, so a spawn allocates nothing; the serial tells a
    // lane gone meanwhile from a new one built where it stood.
    auto onShown = [lane = this, serial = laneSerial](GameEntityLogic* logic) {
        if (CarElement* element = Living(lane, serial)) {
            element->OnCarShown(logic);
        } else if (logic != nullptr) {
            EntityUtility::HideEntity(logic);  // its lane is gone
        }
    };
    // at() throws std::out_of_range when the index is outside the list, so an empty list fails
    // here.
    const std::string assetPath = "AICar/" + names.at(static_cast<size_t>(index));
    const int id =
        EntityUtility::ShowEntity(assetPath, std::string(EntityGroupName::Car), std::move(onShown));
    carAssets.Keep(assetPath);  // after the show's own load, which then reads the file and times it
    // A pooled car is shown (and its callback run) before ShowEntity returns: nothing to wait for.
    EntitySystem* system = EntitySystem::Get();
    if (system != nullptr && system->IsEntityLoading(id)) loadingId = id;
}

void CarElement::RetireCarsAtLaneEnd() {
    // The predicate runs once for each entry, so hiding inside it happens once per car; the cars
    // that stay keep their order. A car without its CarFixOnRoute stays listed.
    std::erase_if(AllCar, [](const rt::WeakRef<CarEntity>& entry) {
        CarEntity* car = entry.Get();
        if (car == nullptr) return true;  // destroyed with its group: nothing left to hide
        const auto* fix = car->GetComponent<CarFixOnRoute>(CarFixOnRoute::UniqueId());
        if (fix == nullptr || fix->PathPercent < 1.0) return false;
        EntityUtility::HideEntity(car);
        return true;
    });
}

void CarElement::OnCarShown(GameEntityLogic* entityLogic) {
    // Cleared before the early returns, so an arrival that cannot be used does not leave a stale
    // id behind.
    loadingId.reset();
    auto* car = dynamic_cast<CarEntity*>(entityLogic);
    if (car == nullptr) return;
    rt::Spline* lane = splineComputer.Get();
    if (lane == nullptr) {  // a lane without its spline has nowhere to put the car
        EntityUtility::HideEntity(car);
        return;
    }
    car->CachedTransform()->SetPosition(lane->GetPointPosition(0));

    auto move = EntityComponentPool<CarMove>::Make();
    auto fix = EntityComponentPool<CarFixOnRoute>::Make();
    car->AddComponent(move);
    car->AddComponent(fix);
    move->CarSpeed = npcCarSetting->NpcSpeed();
    move->NpcCarSetting = npcCarSetting;
    move->CarElement = this;
    fix->SplineComputer = lane;
    AllCar.push_back(car);
}

// Stopping comes first so no update spawns again. Prewarmed, loading and placed cars are then
// dealt with separately, as each is tracked in a different place.
void CarElement::OnSceneUnLoad() {
    IsAction = false;
    ReleasePrewarmedCars();
    // A car still loading would arrive for a lane that is going away.
    if (loadingId) EntityUtility::TryStopEntityLoading(*loadingId);
    loadingId.reset();
    for (const rt::WeakRef<CarEntity>& car : AllCar) {
        if (car) EntityUtility::HideEntity(car.Get());
    }
    AllCar.clear();
}

void CarElement::OnSceneLoadComplete() {
    // Without a setting the countdowns keep the values from the scene.
    if (npcCarSetting == nullptr) return;
    spawnTime = npcCarSetting->SpawnNpcTime();
    intervalTime = npcCarSetting->IntervalTime();
}

void CarElement::OnGameLose() {
    IsAction = false;
    // The cars stay visible and listed, so OnSceneUnLoad can still hide them later.
    for (const rt::WeakRef<CarEntity>& car : AllCar) {
        if (car) car->RemoveAllComponents();
    }
}

}  // namespace Game
