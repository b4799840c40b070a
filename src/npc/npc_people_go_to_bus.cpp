/*
 * Walks the passenger to the bus with a tween, then starts the ride from the tween's completion
 * callback. Attach clears the waiting behaviour and starts the walk, completion changes bus and
 * passenger together, and detach kills the tween. The bus is looked up again at completion,
 * because it may have been lost during the walk.
 */
#include "npc/npc_people_go_to_bus.h"

#include <memory>

#include "bus/bus_engine.h"
#include "bus/bus_go_to_end_point.h"
#include "bus/bus_to_target_distance.h"
#include "bus/player_bus_entity.h"
#include "entity/entity_component_pool.h"
#include "level/bus_route.h"
#include "level/bus_route_finder.h"
#include "npc/npc_level_bus.h"
#include "npc/npc_peoele_look_at_bus.h"
#include "npc/npc_people_in_bus.h"
#include "npc/npc_people_say_hellow.h"
#include "platform/tweening/tween_factories.h"
#include "ui/forms/game_interface_form.h"
#include "ui/ui_utility.h"

namespace Game {

void NpcPeopleGoToBus::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    RemoveEntityComponent(NpcPeopleSayHellow::UniqueId());
    RemoveEntityComponent(NpcPeoeleLookAtBus::UniqueId());
    if (rt::Animator* animator = OwnerEntityType()->Animator()) animator->SetTrigger("Walk");

    const PlayerBusEntity* bus = NpcLevelBus();
    // Without a bus no tween is made, so OnWalkComplete never runs and the passenger stays put.
    if (bus == nullptr) return;
    // Towards where the bus is now; it stands still at the stop meanwhile.
    walk = rt::TweenPosition(OwnerTransform(), bus->CachedTransform()->position(), kWalkSeconds)
               .OnComplete([this] { OnWalkComplete(); });
}

void NpcPeopleGoToBus::OnComponentDetach() {
    // The completion callback captures this component, so the tween must not outlive it.
    walk.Kill();
    SpecificEntityComponentBase::OnComponentDetach();
}

void NpcPeopleGoToBus::OnWalkComplete() {
    PlayerBusEntity* bus = NpcLevelBus();
    // The finder is null whenever the bus is, so the one test below covers both.
    BusRouteFinder* finder = NpcBusRouteFinder(bus);
    if (finder == nullptr) return;  // crashed meanwhile: the level is lost, nobody boards

    if (rt::GameObject* people = OwnerEntityType()->People()) people->SetActive(false);
    bus->Rigidbody()->SetIsKinematic(false);
    bus->AddComponent(EntityComponentPool<BusEngine>::Make());
    bus->RemoveComponent(BusToTargetDistance::UniqueId());
    bus->AddComponent(EntityComponentPool<BusGoToEndPoint>::Make());
    // NpcPeopleInBus removes this component when it attaches, so the lines below work on locals
    // and touch no member.
    AddEntityComponent(EntityComponentPool<NpcPeopleInBus>::Make());
    BusRoute* route = finder->CurrentBusRoute();
    if (route != nullptr && route->Path() != nullptr) route->Path()->SetEnabled(true);
    if (auto* form = UIUtility::GetForm<GameInterfaceForm>(GameInterfaceForm::UniqueId())) form->UpdateUI(true);
}

}  // namespace Game
