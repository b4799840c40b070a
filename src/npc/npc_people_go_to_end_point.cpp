/*
 * Takes the passenger off the bus, then sends the bus on its way. Attach remembers the bus and its
 * finder, shows the passenger at the bus and starts a walk tween; the tween's completion updates
 * the interface, waves, drops the served stop from the front of the route's list and picks either
 * the next stop or the win sequence. The choice depends on what is left in that list, so the order
 * of steps there matters. Detach kills the tween, whose callbacks capture this component.
 */
#include "npc/npc_people_go_to_end_point.h"

#include <memory>

#include "bus/bus_auto_to_target.h"
#include "bus/bus_engine.h"
#include "bus/bus_go_to_end_point.h"
#include "bus/bus_stop_approach.h"
#include "bus/bus_to_target_distance.h"
#include "bus/player_bus_entity.h"
#include "camera/fire_ray_camera_to_bus.h"
#include "camera/level_camera_entity.h"
#include "core/events/on_player_reach_finish_line_event_args.h"
#include "core/framework.h"
#include "data/save/game_data_system.h"
#include "entity/entity_component_pool.h"
#include "level/bus_route.h"
#include "level/bus_route_finder.h"
#include "level/bus_target.h"
#include "level/level_bus_system.h"
#include "level/level_camera_system.h"
#include "npc/npc_level_bus.h"
#include "npc/npc_people_in_bus.h"
#include "platform/engine/engine_log.h"
#include "platform/tweening/tween_factories.h"
#include "ui/forms/game_interface_form.h"
#include "ui/forms/tool_tip_box_form.h"
#include "ui/ui_utility.h"

namespace Game {

void NpcPeopleGoToEndPoint::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    RemoveEntityComponent(NpcPeopleInBus::UniqueId());
    PlayerBusEntity* bus = NpcLevelBus();
    playerBusEntity = bus;
    BusRouteFinder* finder = NpcBusRouteFinder(bus);
    // With no finder at attach this stays empty and matches no finder the bus may have later, so
    // the completion then leaves the bus alone.
    busRouteFinder = finder != nullptr ? finder->weak_from_this() : std::weak_ptr<EntityComponentBase>();
    if (bus == nullptr) return;

    NpcPeopleEntity* passenger = OwnerEntityType();
    if (rt::GameObject* people = passenger->People()) people->SetActive(true);
    // The ride does not move the hidden passenger's transform, so it is still where boarding ended
    // and must be brought to the bus before the walk starts.
    OwnerTransform()->SetPosition(bus->CachedTransform()->position());
    rt::EngineLog().debug("到站");
    if (rt::Animator* animator = passenger->Animator()) animator->SetTrigger("Walk");

    const BusTarget* stop = BusStopApproach::CurrentStop(*bus);
    // Without a stop or an end idle point no walk starts, so the completion never runs and the
    // stop stays in the list.
    if (stop == nullptr || !stop->NpcEndIdlePoint) return;
    // A copy of the reference goes into the update callback, which tests it on each call because
    // the point may be destroyed during the walk. The tween's own target is the position read once
    // here.
    rt::ObjectRef<rt::Transform> endIdlePoint = stop->NpcEndIdlePoint;
    walk = rt::TweenPosition(OwnerTransform(), endIdlePoint->position(), kWalkSeconds)
               .OnUpdate([this, endIdlePoint] {
                   if (endIdlePoint) OwnerTransform()->LookAt(endIdlePoint->position(), rt::Vec3::up);
               })
               .OnComplete([this] { OnWalkComplete(); });
}

void NpcPeopleGoToEndPoint::OnComponentDetach() {
    walk.Kill();
    SpecificEntityComponentBase::OnComponentDetach();
}

void NpcPeopleGoToEndPoint::OnWalkComplete() {
    PlayerBusEntity* bus = playerBusEntity.Get();
    // Before the stop leaves the list: the form finds the stop's segment from the stops left.
    if (auto* form = UIUtility::GetForm<GameInterfaceForm>(GameInterfaceForm::UniqueId())) form->UpdateUI(false);
    if (rt::Animator* animator = OwnerEntityType()->Animator()) animator->SetTrigger("Waving");
    // The interface update and the wave above work without a bus; everything below needs one.
    if (bus == nullptr) return;
    OwnerTransform()->LookAt(bus->CachedTransform()->position(), rt::Vec3::up);
    // A crash during the walk stripped the bus and lost the level: nothing more to release.
    BusRouteFinder* finder = NpcBusRouteFinder(bus);
    if (finder == nullptr || busRouteFinder.lock().get() != finder) return;

    bus->Rigidbody()->SetIsKinematic(false);
    // Boarding attached an engine that may still be on the bus, so one is added only if it is
    // missing.
    if (!bus->ContainComponent(BusEngine::UniqueId()))
        bus->AddComponent(EntityComponentPool<BusEngine>::Make());
    bus->RemoveComponent(BusGoToEndPoint::UniqueId());

    BusRoute* route = finder->CurrentBusRoute();
    if (route == nullptr) return;
    // A reference, so the erase below changes the route's own list and not a copy.
    std::vector<rt::ObjectRef<BusTarget>>& stops = route->TargetList();
    if (!stops.empty()) stops.erase(stops.begin());  // this stop is served
    // A tip for the drop-off. One still showing from a drop-off less than its second ago stays: opening
    // it twice would throw here and leave the bus held.
    if (!UIUtility::IsFormOpenedOrOpening(ToolTipBoxForm::UniqueId())) UIUtility::OpenForm(ToolTipBoxForm::UniqueId());
    if (route->Path() != nullptr) route->Path()->SetEnabled(true);

    // With stops A and B, serving A leaves B and the route goes on; serving B leaves the list
    // empty and falls through to the win. A list that was already empty ends there too.
    if (!stops.empty()) {
        if (!bus->ContainComponent(BusToTargetDistance::UniqueId()))
            bus->AddComponent(EntityComponentPool<BusToTargetDistance>::Make());
        // Must come after the erase, as it shows the passenger of the stop that is now current.
        route->ShowNpcEntity();
        return;
    }

    // The last stop is served: the level is won.
    if (LevelBusSystem* busSystem = LevelBusSystem::Get()) busSystem->WinOrLose = true;
    LevelCameraSystem* cameraSystem = LevelCameraSystem::Get();
    // A missing camera, save data or effect only skips the visuals: the bus still drives off and
    // the finish event is still fired below.
    if (LevelCameraEntity* camera = cameraSystem != nullptr ? cameraSystem->CurrentCamera() : nullptr) {
        camera->ClearCamera();
        camera->RemoveComponent(FireRayCameraToBus::UniqueId());
        const GameDataSystem* data = GameDataSystem::Get();
        if (data != nullptr && data->CurrentStage() == kWinEffectStage && camera->WinEffect() != nullptr)
            camera->WinEffect()->Play();
    }
    bus->AddComponent(EntityComponentPool<BusAutoToTarget>::Make());
    if (rt::EventManager* events = Framework::EventComponent())
        events->Fire(this, OnPlayerReachFinishLineEventArgs::Create(bus));
}

}  // namespace Game
