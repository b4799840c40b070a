#include "level/bus_route.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "entity/entity_component_pool.h"
#include "entity/entity_group_name.h"
#include "entity/entity_system.h"
#include "entity/entity_utility.h"
#include "npc/car_element.h"
#include "npc/npc_peoele_look_at_bus.h"
#include "npc/npc_people_entity.h"
#include "npc/npc_people_say_hellow.h"
#include "platform/engine/random.h"

namespace Game {

namespace {

// Every level's route carries at least one stop and every stop at least one passenger name; anything
// else is a broken level scene, named here so the designer can find it.
const BusTarget& CurrentStop(const BusRoute& route) {
    const BusTarget* stop = route.TargetList().empty() ? nullptr : route.TargetList().front().Get();
    if (stop == nullptr) {
        throw std::out_of_range(
            fmt::format("BusRoute {0}: no stop left to show a passenger for", route.name()));
    }
    return *stop;
}

}  // namespace

BusRoute::BusRoute() = default;

void BusRoute::Start() {
    for (const rt::ObjectRef<BusTarget>& ref : targetList) {
        if (const BusTarget* stop = ref.Get()) {
            for (const std::string& name : stop->NpcName) npcAssets.Keep("Npc/" + name);
        }
    }
}

void BusRoute::AllNpcCarAction() {
    for (const rt::ObjectRef<CarElement>& car : npcCarInThisRoute) {
        if (CarElement* element = car.Get()) element->IsAction = true;
    }
}

void BusRoute::ShowNpcEntity() {
    const BusTarget& stop = CurrentStop(*this);
    if (stop.NpcName.empty()) {
        throw std::out_of_range(fmt::format("BusTarget {0}: no passenger name", stop.name()));
    }
    const int index = rt::Random::Range(0, static_cast<int>(stop.NpcName.size()));
    const std::string assetPath = "Npc/" + stop.NpcName[static_cast<std::size_t>(index)];

    // The scene may be unloaded while the passenger loads; then there is nothing to place it in.
    const rt::WeakRef<BusRoute> self(this);
    const int id = EntityUtility::ShowEntity(
        assetPath, std::string(EntityGroupName::Npc), [self](GameEntityLogic* logic) {
            BusRoute* route = self.Get();
            if (route == nullptr) return;
            route->loadingId.reset();
            auto* people = dynamic_cast<NpcPeopleEntity*>(logic);
            if (people == nullptr) return;
            if (rt::Transform* idlePoint = CurrentStop(*route).NpcIdlePoint.Get()) {
                people->transform()->SetPosition(idlePoint->position());
            }
            people->AddComponent(EntityComponentPool<NpcPeoeleLookAtBus>::Make());
            people->AddComponent(EntityComponentPool<NpcPeopleSayHellow>::Make());
            route->npcPeople.emplace_back(people);
        });
    npcAssets.Keep(assetPath);  // after the show's own load, which then reads the file and times it
    // A pooled passenger is shown (and its callback run) before ShowEntity returns: nothing to wait for.
    const EntitySystem* system = EntitySystem::Get();
    if (system != nullptr && system->IsEntityLoading(id)) loadingId = id;
}

}  // namespace Game
