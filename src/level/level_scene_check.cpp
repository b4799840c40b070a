/*
 * Walks a loaded level and turns the first bad value it meets into an exception. LevelFaults keeps
 * the scene file's path, and its checks hand down from route to spline, stops and lanes, each
 * ending in Fail, which throws. Since a fault stops the walk, later lines may rely on what earlier
 * ones have tested, such as a spline that is not null. Object trees and boxes are checked first,
 * then the first route only.
 */
#include "level/level_scene_check.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "data/asset_path_utility.h"
#include "entity/load_check.h"
#include "level/bus_route.h"
#include "level/scene_manager.h"
#include "npc/car_element.h"
#include "platform/engine/game_object.h"
#include "platform/framework/asset_store.h"
#include "platform/framework/framework_component.h"
#include "platform/framework/resource_manager.h"
#include "platform/engine/scene.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/splines/spline.h"

namespace Game {

namespace {

// The faults of one level scene file.
class LevelFaults {
public:
    // An object outside any scene has no scene name to give, so its own name stands in for it in
    // the path.
    explicit LevelFaults(const rt::GameObject& anyObject)
        : file(AssetPathUtility::GetSceneAssetPath(anyObject.scene() != nullptr ? anyObject.scene()->name()
                                                                                : anyObject.name())) {}

    // Does not return, so callers may use the tested value on the next line without an else or a
    // return.
    [[noreturn]] void Fail(const rt::Component& component, const char* type, const std::string& field,
                           const std::string& problem) const {
        throw LoadCheck::Fault(file, LoadCheck::ObjectPath(*component.gameObject()), type, field, problem);
    }

    // The point count is tested first, then neighbouring points, then the type, so a spline with
    // several faults reports them in that order over successive loads.
    void CheckSpline(const rt::Spline& spline) const {
        const std::vector<rt::SplinePoint>& points = spline.points();
        if (points.size() < 2)
            Fail(spline, "Spline", "points",
                 fmt::format("{0} points; a road needs 2 or more", points.size()));
        // Only neighbours are compared: points A, B, B fail at points[2], while A, B, A pass, so a
        // closed road may come back to its start.
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (points[i].position == points[i - 1].position)
                Fail(spline, "Spline", fmt::format("points[{0}]", i), "repeats the point before it");
        }
        // Compared as a number because the stored value may match none of the enumerators; the
        // message can then show that number.
        const auto type = static_cast<int>(spline.type());
        if (type != static_cast<int>(rt::SplineType::CatmullRom) &&
            type != static_cast<int>(rt::SplineType::Linear))
            Fail(spline, "Spline", "type",
                 fmt::format("{0} is no spline type (0 Catmull-Rom, 1 linear)", type));
    }

    // One bad name fails the whole stop; the message gives its index and the text found.
    void CheckStop(const BusTarget& stop) const {
        if (stop.NpcName.empty()) Fail(stop, "BusTarget", "NpcName", "a stop needs a passenger name");
        for (std::size_t i = 0; i < stop.NpcName.size(); ++i) {
            const std::string& name = stop.NpcName[i];
            if (!LoadCheck::IsAssetName(name))
                Fail(stop, "BusTarget", fmt::format("NpcName[{0}]", i),
                     fmt::format("'{0}' is not a passenger asset name under Npc/", name));
        }
    }

    // The spline comes first because the lane cannot be followed without it; the setting comes
    // last because it alone needs the asset store.
    void CheckLane(const CarElement& lane) const {
        if (lane.SplineComputer() == nullptr)
            Fail(lane, "CarElement", "splineComputer", "a lane needs a spline");
        CheckSpline(*lane.SplineComputer());
        // Written as a negated >= so that NaN, which fails every comparison, is refused along with
        // negative numbers; 0 passes.
        if (!(lane.SpawnTime() >= 0)) Fail(lane, "CarElement", "spawnTime", "must be 0 s or more");
        if (!(lane.IntervalTime() >= 0)) Fail(lane, "CarElement", "intervalTime", "must be 0 s or more");
        CheckLaneSetting(lane);
    }

    // The lane's tuning loads after the level has started and nobody awaits it, so a setting that is
    // not there would leave the lane empty without a word: it is looked for now.
    void CheckLaneSetting(const CarElement& lane) const {
        const std::string& path = lane.NpcCarSettingPath();
        if (path.empty()) return;  // set directly by the code that made the lane
        const auto* resources = rt::FrameworkComponents::Get<rt::ResourceManager>();
        // Without a resource manager or an asset root there is nowhere to look, so the setting
        // goes unchecked and the level may still load.
        if (resources == nullptr || resources->AssetRoot().empty()) return;
        const std::string assetPath = AssetPathUtility::GetCommonAssetPath(path);
        bool found = false;
        try {
            found = rt::AssetStore(resources->AssetRoot()).Exists(assetPath);
        } catch (const rt::AssetPathError& e) {
            Fail(lane, "CarElement", "npcCarSettingPath", e.what());
        }
        if (!found) Fail(lane, "CarElement", "npcCarSettingPath", fmt::format("no setting at {0}", assetPath));
    }

    // A route with an empty stop list fails here, but a null entry in its stop or lane list is
    // passed over.
    void CheckRoute(const BusRoute& route) const {
        if (route.SplineComputer() == nullptr)
            Fail(route, "BusRoute", "splineComputer", "a route needs the road's spline");
        CheckSpline(*route.SplineComputer());
        if (route.TargetList().empty()) Fail(route, "BusRoute", "targetList", "a route needs a stop");
        for (const rt::ObjectRef<BusTarget>& stop : route.TargetList()) {
            if (stop.Get() != nullptr) CheckStop(*stop.Get());
        }
        for (const rt::ObjectRef<CarElement>& lane : route.NpcCarInThisRoute()) {
            if (lane.Get() != nullptr) CheckLane(*lane.Get());
        }
    }

    void CheckBoxes(const rt::GameObject& root) const {
        std::vector<rt::BoxCollider*> boxes;
        root.GetComponentsInChildren(boxes, true);
        for (const rt::BoxCollider* box : boxes) {
            const rt::Vector3 size = box->size();
            // The wheels stand on the ground: a flat or inverted ground box lets the bus fall through.
            const bool ground = box->gameObject()->layer() == rt::Layers::Ground;
            // A ground box must be above 0 on all three axes, any other box may be flat: [4, 0, 4]
            // fails on the ground layer and passes elsewhere, while [4, -1, 4] fails on both.
            const bool bad =
                ground ? !(size.x > 0 && size.y > 0 && size.z > 0) : (size.x < 0 || size.y < 0 || size.z < 0);
            if (bad)
                Fail(
                    *box, "BoxCollider", "size",
                    fmt::format("[{0}, {1}, {2}] is not {3}", size.x, size.y, size.z,
                                ground ? "above 0 on every axis (a ground box)" : "0 or more on every axis"));
        }
    }

    const std::string file;
};

}  // namespace

void LevelSceneCheck::Check(const SceneManager& level) {
    const LevelFaults faults(*level.gameObject());
    const rt::Scene* scene = level.gameObject()->scene();
    // A manager whose object is in no scene has no roots to walk, so only its route is checked.
    if (scene != nullptr) {
        for (const rt::GameObject* root : scene->rootObjects()) {
            LoadCheck::CheckObjectTree(*root, faults.file);
            faults.CheckBoxes(*root);
        }
    }
    const auto& routes = level.BusRoutes();
    // An empty list and a null first entry count as the same fault; front() is reached only when
    // the list has an entry.
    if (routes.empty() || routes.front().Get() == nullptr)
        faults.Fail(level, "SceneManager", "busRoutes", "a level needs a bus route");
    faults.CheckRoute(*routes.front().Get());
}

}  // namespace Game
