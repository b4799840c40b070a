#include "npc/car_element.h"

#include <utility>

#include "data/asset_path_utility.h"
#include "data/resource_utility.h"
#include "entity/entity_group_name.h"
#include "entity/entity_system.h"
#include "entity/entity_utility.h"
#include "entity/load_check.h"
#include "npc/car_entity.h"
#include "npc/car_fix_on_route.h"
#include "npc/car_move.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"

namespace Game {

CarElement::~CarElement() {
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
            if (element == nullptr) {
                ResourceUtility::UnLoadAsset(setting);
                return;
            }
            element->settingLoadId = -1;
            element->loadedSetting = setting;
            // Nobody awaits this load: a broken setting is reported, and the lane stays idle.
            try {
                setting->Check(AssetPathUtility::GetCommonAssetPath(element->npcCarSettingPath));
            } catch (const rt::SceneLoadError& e) {
                LoadCheck::ReportUnobserved(e.what());
                return;
            }
            if (element->npcCarSetting == nullptr) element->npcCarSetting = setting;
        });
}

void CarElement::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    if (!IsAction || IsCollision || npcCarSetting == nullptr) return;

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
    rt::WeakRef<CarElement> self(this);
    auto onShown = [self](GameEntityLogic* logic) {
        if (CarElement* element = self.Get()) {
            element->OnCarShown(logic);
        } else if (logic != nullptr) {
            EntityUtility::HideEntity(logic);  // its lane is gone
        }
    };
    const std::string assetPath = "AICar/" + names.at(static_cast<size_t>(index));
    const int id =
        EntityUtility::ShowEntity(assetPath, std::string(EntityGroupName::Car), std::move(onShown));
    carAssets.Keep(assetPath);  // after the show's own load, which then reads the file and times it
    // A pooled car is shown (and its callback run) before ShowEntity returns: nothing to wait for.
    EntitySystem* system = EntitySystem::Get();
    if (system != nullptr && system->IsEntityLoading(id)) loadingId = id;
}

void CarElement::RetireCarsAtLaneEnd() {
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
    loadingId.reset();
    auto* car = dynamic_cast<CarEntity*>(entityLogic);
    if (car == nullptr) return;
    rt::Spline* lane = splineComputer.Get();
    if (lane == nullptr) {  // a lane without its spline has nowhere to put the car
        EntityUtility::HideEntity(car);
        return;
    }
    car->CachedTransform()->SetPosition(lane->GetPointPosition(0));

    auto move = std::make_shared<CarMove>();
    auto fix = std::make_shared<CarFixOnRoute>();
    car->AddComponent(move);
    car->AddComponent(fix);
    move->CarSpeed = npcCarSetting->NpcSpeed();
    move->NpcCarSetting = npcCarSetting;
    move->CarElement = this;
    fix->SplineComputer = lane;
    AllCar.push_back(car);
}

void CarElement::OnSceneUnLoad() {
    IsAction = false;
    // A car still loading would arrive for a lane that is going away.
    if (loadingId) EntityUtility::TryStopEntityLoading(*loadingId);
    loadingId.reset();
    for (const rt::WeakRef<CarEntity>& car : AllCar) {
        if (car) EntityUtility::HideEntity(car.Get());
    }
    AllCar.clear();
}

void CarElement::OnSceneLoadComplete() {
    if (npcCarSetting == nullptr) return;
    spawnTime = npcCarSetting->SpawnNpcTime();
    intervalTime = npcCarSetting->IntervalTime();
}

void CarElement::OnGameLose() {
    IsAction = false;
    for (const rt::WeakRef<CarEntity>& car : AllCar) {
        if (car) car->RemoveAllComponents();
    }
}

}  // namespace Game
