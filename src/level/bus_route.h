#pragma once

#include <optional>
#include <vector>

#include "entity/entity_asset_keeper.h"
#include "level/bus_target.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/splines/spline.h"
#include "platform/splines/spline_mesh.h"

namespace Game {

class CarElement;
class NpcPeopleEntity;

// A level's bus route, placed in the level scene: the road's centre line, the path drawn ahead of
// the bus, the stops still to serve, the traffic lanes that start with the route and the passengers
// shown for it. The stop list is consumed from its front: entry 0 is always the current stop; a
// passenger's drop-off removes it, and the level is won when the list is empty. It is never refilled:
// the next level loads the scene afresh.
class BusRoute : public rt::Component {
public:
    BusRoute();

    // The road's centre line; the bus projects itself on it every physics step.
    rt::Spline* SplineComputer() const { return splineComputer.Get(); }
    // Draws the route path; its clip start follows the bus (0 .. 1) and is the level progress.
    rt::SplineMesh* PathGenerator() const { return pathGenerator.Get(); }
    // The stops still to serve, in order. Passengers remove entry 0 as they are dropped off.
    std::vector<rt::ObjectRef<BusTarget>>& TargetList() { return targetList; }
    const std::vector<rt::ObjectRef<BusTarget>>& TargetList() const { return targetList; }
    // The traffic lanes started with this route.
    const std::vector<rt::ObjectRef<CarElement>>& NpcCarInThisRoute() const { return npcCarInThisRoute; }
    // Renderer of the route path: hidden while the bus drives itself into a stop.
    rt::MeshRenderer* Path() const { return path.Get(); }
    // Every passenger shown for this route, in show order; served ones stay until the level is left,
    // when they are hidden together. Entries answer null once their object is destroyed.
    std::vector<rt::WeakRef<NpcPeopleEntity>>& NpcPeople() { return npcPeople; }
    const std::vector<rt::WeakRef<NpcPeopleEntity>>& NpcPeople() const { return npcPeople; }

    // Id of the passenger entity being loaded; absent when none is.
    const std::optional<int>& LoadingId() const { return loadingId; }

    // Starts every traffic lane of the route (sets its IsAction).
    void AllNpcCarAction();
    // Shows the current stop's passenger: a random name of its NpcName under "Npc/" in the "Npc"
    // group; once shown it is placed at the stop's NpcIdlePoint (position only), given its look-at and
    // wave components and appended to NpcPeople. A shown logic that is not a passenger is left alone.
    // The stop list and the stop's names must not be empty (a level-authoring error otherwise).
    // Every passenger prefab the stops name is loaded when the route starts and stays loaded while it
    // exists, so a passenger shown mid-race never reads its file.
    void ShowNpcEntity();

    template <class V>
    void VisitFields(V& v) {
        v.Field("splineComputer", splineComputer);
        v.Field("pathGenerator", pathGenerator);
        v.Field("targetList", targetList);
        v.Field("npcCarInThisRoute", npcCarInThisRoute);
        v.Field("path", path);
    }

protected:
    // Loads every passenger prefab the stops name, so that none is read mid-race.
    void Start() override;

private:
    rt::ObjectRef<rt::Spline> splineComputer;
    rt::ObjectRef<rt::SplineMesh> pathGenerator;
    // Id of the passenger entity being loaded; absent when none is.
    std::optional<int> loadingId;
    std::vector<rt::ObjectRef<BusTarget>> targetList;
    std::vector<rt::ObjectRef<CarElement>> npcCarInThisRoute;
    rt::ObjectRef<rt::MeshRenderer> path;
    std::vector<rt::WeakRef<NpcPeopleEntity>> npcPeople;
    EntityAssetKeeper npcAssets;
};

}  // namespace Game
