// Runs the real program over a copy of the asset store with one file broken: every broken level or
// prefab must end the headless run with exit 1 and a last stderr line naming the file and what in it
// is wrong, within a bounded time, instead of playing for ever.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The object of a scene or prefab document at `path` ("Route", "Stops/Stop_1"; "" is a prefab's root).
json& ObjectAt(json& document, const std::string& path) {
    // A scene lists its top-level objects under "objects", while a prefab document is itself the
    // root object. One of level and found therefore starts out null, and that choice decides where
    // the first name of the path is looked up.
    json* level = document.contains("objects") ? &document["objects"] : nullptr;
    json* found = level == nullptr ? &document : nullptr;
    std::string rest = path;
    // Takes one name off the path per turn. "Stops/Stop_1" in a scene finds "Stops" in the objects
    // array, then "Stop_1" among the children of "Stops"; an empty path skips the loop and leaves
    // a prefab's root.
    while (!rest.empty()) {
        const std::string name = rest.substr(0, rest.find('/'));
        // The last name has no slash and must be handled apart: npos + 1 wraps to 0, so substr
        // would return the same text again and the loop would not end.
        rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
        // Indexing a mutable json object by a missing key inserts null, and iterating null yields
        // nothing. An object without children thus ends in the throw below, not in a library
        // error.
        json& siblings = level != nullptr ? *level : (*found)["children"];
        found = nullptr;
        for (json& object : siblings) {
            if (object["name"] == name) found = &object;
        }
        // A path that matches nothing has to fail loudly. If the store's content is renamed, the
        // case then reports a stale fixture instead of running with its edit silently lost.
        if (found == nullptr) throw std::runtime_error("the fixture has no object " + path);
        // From the second name on, the search goes through the children of the object just found.
        level = nullptr;
    }
    return *found;
}

// The fields of the first component of `type` on the object at `path`.
json& FieldsOf(json& document, const std::string& path, const std::string& type) {
    // Returns a reference into the document, so a case's assignment or erase changes the very JSON
    // that is written back. With several components of one type on the object, the first one is
    // taken.
    for (json& component : ObjectAt(document, path)["components"]) {
        if (component["type"] == type) return component["fields"];
    }
    throw std::runtime_error("the fixture has no " + type + " on " + path);
}

// One way to break the store. The level is what the program is told to play and the file is what
// gets damaged; they often differ, as when a bus prefab is broken and the level that loads it is
// run. A new case needs a level that really reaches its file.
struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    const char* level;  // --play-level
    const char* file;   // under Game/
    // Edits the file's JSON; without it the file is cut short to half its bytes.
    std::function<void(json&)> edit;
    // Each entry is searched for by itself as a substring, so their order in the message does not
    // matter. Typical entries are the file, the object's path and the field at fault.
    std::vector<const char*> named;  // in the last stderr line
};

// Test names carry the case; the parameter prints as its name too.
void PrintTo(const BrokenCase& broken, std::ostream* out) {
    *out << broken.name;
}

// The table is a function-local static, so it is built at the first call and does not depend on
// the order in which other static objects are initialised.
const std::vector<BrokenCase>& Cases() {
    static const std::vector<BrokenCase> cases = {
        {"TruncatedBusPrefab",
         "Level_1_1",
         "Entity/Bus/Bus01.prefab",
         nullptr,
         {"Assets/Game/Entity/Bus/Bus01.prefab"}},
        {"DanglingReferenceInBus",
         "Level_1_1",
         "Entity/Bus/Bus01.prefab",
         [](json& d) { FieldsOf(d, "", "PlayerBusEntity")["engineForcePoint"] = "Nowhere"; },
         {"Bus01.prefab", "engineForcePoint"}},
        {"BusWithoutAWheel",
         "Level_1_1",
         "Entity/Bus/Bus01.prefab",
         [](json& d) { FieldsOf(d, "", "PlayerBusEntity").erase("frontLeftWheelController"); },
         {"Bus01.prefab", "frontLeftWheelController"}},
        {"BusOfNoMass",
         "Level_1_1",
         "Entity/Bus/Bus01.prefab",
         [](json& d) { FieldsOf(d, "", "Rigidbody")["mass"] = 0; },
         {"Bus01.prefab", "Rigidbody", "mass"}},
        {"BusOfNegativeMass",
         "Level_1_1",
         "Entity/Bus/Bus01.prefab",
         [](json& d) { FieldsOf(d, "", "Rigidbody")["mass"] = -900; },
         {"Bus01.prefab", "mass"}},
        {"BusPartOnLayer40",
         "Level_1_1",
         "Entity/Bus/Bus01.prefab",
         [](json& d) { ObjectAt(d, "Body")["layer"] = 40; },
         {"Bus01.prefab", "Bus01/Body", "layer"}},
        {"EmptyEngineForceCurve",
         "Level_1_1",
         "Entity/Bus/PlayerBusSetting.asset",
         [](json& d) { d["engineParameter"]["engineForceCurve"] = json::array(); },
         {"PlayerBusSetting.asset", "engineForceCurve"}},
        {"TruncatedPassengerPrefab",
         "Level_1_2",
         "Entity/Npc/Npc03.prefab",
         nullptr,
         {"Entity/Npc/Npc03.prefab"}},
        {"PassengerOfScaleZero",
         "Level_1_2",
         "Entity/Npc/Npc03.prefab",
         [](json& d) {
             // One zero axis is enough for the case; the other two stay valid. The braced numbers
             // become a JSON array.
             ObjectAt(d, "People")["transform"]["scale"] = {1, 0, 1};
         },
         {"Npc03.prefab", "Npc03/People", "scale"}},
        {"MissingPassengerPrefab",
         "Level_1_2",
         "Scene/Level_1_2.scene",
         [](json& d) { FieldsOf(d, "Stops/Stop_1", "BusTarget")["NpcName"] = {"Npc99"}; },
         {"Npc99.prefab"}},
        {"PassengerPathOutOfTheStore",
         "Level_1_2",
         "Scene/Level_1_2.scene",
         [](json& d) { FieldsOf(d, "Stops/Stop_1", "BusTarget")["NpcName"] = {"../../Setting/GameSetting"}; },
         {"Level_1_2.scene", "Stops/Stop_1", "NpcName[0]"}},
        {"EmptyPassengerList",
         "Level_1_2",
         "Scene/Level_1_2.scene",
         [](json& d) { FieldsOf(d, "Stops/Stop_1", "BusTarget")["NpcName"] = json::array(); },
         {"Level_1_2.scene", "Stops/Stop_1", "NpcName"}},
        {"NoBusRoute",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) { FieldsOf(d, "Level", "SceneManager")["busRoutes"] = json::array(); },
         {"Level_1_1.scene", "'Level'", "busRoutes"}},
        {"RouteWithoutStops",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) { FieldsOf(d, "Route", "BusRoute")["targetList"] = json::array(); },
         {"Level_1_1.scene", "'Route'", "targetList"}},
        {"RouteOfOnePoint",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) {
             // Erasing from the second element on leaves points[0] alone. The case below it
             // empties the list altogether, so one point and no point are tested separately.
             json& points = FieldsOf(d, "Route", "Spline")["points"];
             points.erase(points.begin() + 1, points.end());
         },
         {"Level_1_1.scene", "'Route'", "points"}},
        {"RouteOfNoPoint",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) { FieldsOf(d, "Route", "Spline")["points"] = json::array(); },
         {"Level_1_1.scene", "points"}},
        {"RouteWithARepeatedPoint",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) {
             // The third point becomes a copy of the second, so two neighbours coincide. The
             // message is expected to blame the later of the pair, points[2].
             json& points = FieldsOf(d, "Route", "Spline")["points"];
             points[2] = points[1];
         },
         {"Level_1_1.scene", "points[2]"}},
        {"RouteOfAnUnknownSplineType",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) { FieldsOf(d, "Route", "Spline")["type"] = 7; },
         {"Level_1_1.scene", "Spline", "type"}},
        {"GroundOfSizeZero",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) {
             // Width and depth are zero while the height stays 1, so a check of the height alone
             // would not catch it.
             FieldsOf(d, "Ground", "BoxCollider")["size"] = {0, 1, 0};
         },
         {"Level_1_1.scene", "'Ground'", "size"}},
        {"BuildingOfNegativeSize",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) {
             // Just the first extent is negative; 8 and 4 are ordinary sizes.
             FieldsOf(d, "Town/Building_0", "BoxCollider")["size"] = {-4, 8, 4};
         },
         {"Level_1_1.scene", "Town/Building_0", "size"}},
        {"ObjectOfNegativeScale",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) {
             // A mirrored axis: the magnitude is an ordinary 1, so it is the sign that must be
             // refused, unlike the zero scale of the passenger case.
             ObjectAt(d, "Town/Tree_0")["transform"]["scale"] = {1, -1, 1};
         },
         {"Level_1_1.scene", "Town/Tree_0", "scale"}},
        {"ObjectOnLayer32",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) { ObjectAt(d, "Ground")["layer"] = 32; },
         {"Level_1_1.scene", "'Ground'", "layer"}},
        {"ObjectOnANegativeLayer",
         "Level_1_1",
         "Scene/Level_1_1.scene",
         [](json& d) { ObjectAt(d, "Town/Building_0")["layer"] = -1; },
         {"Level_1_1.scene", "layer"}},
        {"LaneOfNegativeSpawnTime",
         "Level_1_2",
         "Scene/Level_1_2.scene",
         [](json& d) { FieldsOf(d, "Traffic/Lane_1", "CarElement")["spawnTime"] = -1; },
         {"Level_1_2.scene", "Traffic/Lane_1", "spawnTime"}},
        {"LaneWithoutItsSetting",
         "Level_1_2",
         "Scene/Level_1_2.scene",
         [](json& d) { FieldsOf(d, "Traffic/Lane_1", "CarElement")["npcCarSettingPath"] = "Entity/AICar/Gone.asset"; },
         {"Level_1_2.scene", "Traffic/Lane_1", "npcCarSettingPath", "Entity/AICar/Gone.asset"}},
        {"LaneSettingOutOfTheStore",
         "Level_1_2",
         "Scene/Level_1_2.scene",
         [](json& d) { FieldsOf(d, "Traffic/Lane_1", "CarElement")["npcCarSettingPath"] = "../../../etc/passwd"; },
         {"Level_1_2.scene", "Traffic/Lane_1", "npcCarSettingPath"}},
        {"LaneOfOnePoint",
         "Level_1_2",
         "Scene/Level_1_2.scene",
         [](json& d) {
             // The same cut as for the bus route, applied to a traffic lane's spline, and the
             // message must name the lane's object.
             json& points = FieldsOf(d, "Traffic/Lane_1", "Spline")["points"];
             points.erase(points.begin() + 1, points.end());
         },
         {"Level_1_2.scene", "Traffic/Lane_1", "points"}},
        {"CarsOfNegativeSpeed",
         "Level_1_2",
         "Entity/AICar/CarSetting_Slow.asset",
         [](json& d) { d["npcSpeed"] = -0.1; },
         {"CarSetting_Slow.asset", "npcSpeed"}},
        {"CarsOfNegativeInterval",
         "Level_1_2",
         "Entity/AICar/CarSetting_Slow.asset",
         [](json& d) { d["intervalTime"] = -3; },
         {"CarSetting_Slow.asset", "intervalTime"}},
        {"EmptyCarList",
         "Level_1_2",
         "Entity/AICar/CarSetting_Slow.asset",
         [](json& d) { d["npcList"] = json::array(); },
         {"CarSetting_Slow.asset", "npcList"}},
        {"MissingCarPrefab",
         "Level_1_2",
         "Entity/AICar/CarSetting_Slow.asset",
         [](json& d) { d["npcList"] = {"Car99"}; },
         {"AICar/Car99.prefab"}},
        {"CarPrefabWithAFieldOfTheWrongType",
         "Level_1_2",
         "Entity/AICar/Car01.prefab",
         [](json& d) {
             // Adds a component instead of changing one, so the prefab's own parts stay valid. The
             // doubled braces around "size" matter: they make an object with that key, where
             // single braces would make an array of two strings.
             d["components"].push_back({{"type", "BoxCollider"}, {"fields", {{"size", "wide"}}}});
         },
         {"Car01.prefab", "BoxCollider", "size"}},
    };
    return cases;
}

class BrokenLevelRunTest : public testing::TestWithParam<BrokenCase> {};

// Copies the store, damages one file in the copy, plays the level that uses it, then checks the
// exit code, the last stderr line and the absence of a result. Each case has its own store and
// data folder, so no damage or save carries over to another.
TEST_P(BrokenLevelRunTest, EndsTheRunWithExitOneNamingTheFault) {
    const BrokenCase& broken = GetParam();
    test::TempFolder store;
    test::TempFolder data;
    // The whole Game folder is copied because the run needs the other assets intact, and the edits
    // below must not touch the committed store.
    fs::copy(fs::path(BUSGAME_ASSET_ROOT) / "Game", store.path() / "Game", fs::copy_options::recursive);
    const fs::path file = store.path() / "Game" / broken.file;
    const std::string original = test::ReadBytes(file);
    // With an empty original there would be nothing to parse or to cut in half, and the case would
    // prove nothing about the damage it describes.
    ASSERT_FALSE(original.empty()) << file;
    // A nullptr in the table gives an empty std::function, which tests false and selects the
    // truncation.
    if (broken.edit) {
        json document = json::parse(original);
        broken.edit(document);
        // The document is written out anew with an indent of one. Layout and key order may change,
        // but the values differ from the original only by the edit.
        test::WriteBytes(file, document.dump(1));
    } else {
        // Integer division rounds down: a file of 1001 bytes keeps its first 500.
        test::WriteBytes(file, original.substr(0, original.size() / 2));
    }
    // A car case wants its lane's car list to be the only one it can pick from.
    if (std::string(broken.file).find("Car01.prefab") != std::string::npos) {
        // This second file is changed in the copy as well, but it stays valid, so the car prefab
        // remains the one broken file.
        const fs::path setting = store.path() / "Game" / "Entity/AICar/CarSetting_Slow.asset";
        json lane = json::parse(test::ReadBytes(setting));
        // The braces make an array of one string. With other cars listed, a run might pick a sound
        // prefab and not meet the broken one.
        lane["npcList"] = {"Car01"};
        test::WriteBytes(setting, lane.dump(1));
    }

    // Played for a whole level, each case would end on its own; the timeout marks one that runs on.
    const test::ProgramRun run =
        test::RunGame("--headless --autopilot --no-analytics --play-level " + std::string(broken.level) +
                          " --assets " + store.path().string() + " --data-dir " + data.path().string(),
                      "timeout 60");
    // Exactly 1 is asked for, not just a failure: the timeout command reports 124 when it has to
    // stop a program, so a run that hangs is told apart from one that reported its fault.
    ASSERT_EQ(run.exitCode, 1) << run.output;
    // Earlier stderr lines do not count; the explanation has to be the final thing the program
    // says.
    const std::string last = test::LastLine(run.err);
    for (const char* name : broken.named)
        EXPECT_NE(last.find(name), std::string::npos) << name << " in: " << last;
    // A level played to its end prints this line on stdout, so finding it would mean that the
    // fault was noticed too late or not at all.
    EXPECT_EQ(run.out.find("result level="), std::string::npos) << "the broken level was played: " << run.out;
}

// The generator turns the case's name into the test's suffix, so one case can be picked with a
// filter such as *TruncatedBusPrefab instead of by its index.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, BrokenLevelRunTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// A refused symlink: the store must not read through a link to a file outside it.
TEST(BrokenLevelRunSymlinkTest, APrefabLinkedFromOutsideTheStoreEndsTheRunNamingIt) {
    // The data folder serves two purposes here: it receives the run's saved files and it holds the
    // link's target, which must lie outside the store.
    test::TempFolder store;
    test::TempFolder data;
    fs::copy(fs::path(BUSGAME_ASSET_ROOT) / "Game", store.path() / "Game", fs::copy_options::recursive);
    const fs::path prefab = store.path() / "Game" / "Entity/Bus/Bus01.prefab";
    const fs::path outside = data.path() / "Bus01.prefab";
    // The target is an exact copy of the sound prefab, so its content would load; what the run has
    // to refuse is the link itself.
    fs::copy_file(prefab, outside);
    // The original must go first, because create_symlink fails when something already exists at
    // the link's path.
    fs::remove(prefab);
    fs::create_symlink(outside, prefab);
    const test::ProgramRun run =
        test::RunGame("--headless --autopilot --no-analytics --play-level Level_1_1 --assets " +
                          store.path().string() + " --data-dir " + data.path().string(),
                      "timeout 60");
    ASSERT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(test::LastLine(run.err).find("Bus01.prefab"), std::string::npos) << run.err;
}

}  // namespace
