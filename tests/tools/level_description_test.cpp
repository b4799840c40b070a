// The level tool refuses a city description that would make an unplayable or unfair level, naming the
// file, the stage and what is wrong; a sound one reads as written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "level_description.h"

namespace test {
namespace {

// A sound city: five one-stop stages on a straight 200 m route, stage 2 with a lane.
nlohmann::json SoundCity() {
    // One stage serves as the template for all five. The extra brace level around a stop, and
    // around the lane below, makes a JSON array holding one object.
    nlohmann::json stage = {{"stage", 1},
                            {"route", {{0, 0}, {0, 100}, {0, 200}}},
                            {"stops", {{{"pickup", 90}, {"dropoff", 130}, {"side", "right"}, {"npc", {"Npc01"}}}}}};
    nlohmann::json city = {{"city", 2},
                           {"name", "Bayport"},
                           {"look", {{"theme", "harbour"}, {"walls", {"#F4F1E8"}}, {"roofs", {"#1D5DAE"}},
                                     {"leaves", {{0.3, 0.7, 0.4}}}}},
                           {"stages", nlohmann::json::array()}};
    // push_back stores a copy, so renumbering the shared stage on the next pass leaves the earlier
    // ones alone.
    for (int i = 1; i <= 5; ++i) {
        stage["stage"] = i;
        city["stages"].push_back(stage);
    }
    // Index 1 is stage 2, the number the lane messages below name. The lane sits at 50 m, clear of
    // the stop at 90 m, and gives no angle, so the parser has to supply one.
    city["stages"][1]["lanes"] = {{{"at", 50}, {"from", "left"}, {"setting", "Entity/AICar/CarSetting_Slow.asset"},
                                   {"spawnTime", 1}, {"intervalTime", 0.1}}};
    return city;
}

TEST(LevelDescriptionTest, ASoundCityReadsAsWritten) {
    const LevelAuthor::CityDescription city = LevelAuthor::ParseCityDescription(SoundCity().dump(), "city_2.json");
    EXPECT_EQ(city.name, "Bayport");
    EXPECT_EQ(city.look.theme, "harbour");
    // The green byte of #1D5DAE is 0x5D = 93, so the channel reads 93 / 255, about 0.365.
    EXPECT_FLOAT_EQ(city.look.roofs.at(0).g, 0x5D / 255.0f);
    ASSERT_EQ(city.stages.size(), 5u);
    ASSERT_EQ(city.stages[1].lanes.size(), 1u);
    EXPECT_FALSE(city.stages[1].lanes[0].fromRight);
    // SoundCity sets no angle, so 35 is the value the parser fills in.
    EXPECT_FLOAT_EQ(city.stages[1].lanes[0].angle, 35);
}

TEST(LevelDescriptionTest, BrokenDescriptionsAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each one edits
        // the city it is handed.
        void (*breakIt)(nlohmann::json&);
        const char* message;
    };
    // Each entry spoils one thing, so the expected message has a single cause. Setting the third
    // stage's number to 4 gives 1, 2, 4, 4, 5: the order is wrong while the message still counts 5
    // stages. A drop-off at 195 m fails because 200 - 15 leaves 185 m. The lane at 100 m lies
    // between pick-up (90) and last drop-off (130), so it gets past the approach and end-of-route
    // rules and meets the pavement rule.
    const std::vector<Case> cases = {
        {"a city of four stages", [](nlohmann::json& c) { c["stages"].erase(4); },
         "city_2.json: a city needs stages 1 to 5 in order, found 4 stage(s)"},
        {"stages out of order", [](nlohmann::json& c) { c["stages"][2]["stage"] = 4; },
         "city_2.json: a city needs stages 1 to 5 in order, found 5 stage(s)"},
        {"a drop-off past the route's end", [](nlohmann::json& c) { c["stages"][0]["stops"][0]["dropoff"] = 195; },
         "city_2.json: stage 1: stop at 90 m drops off at 195 m, past the route's end (200 m less 15 m to drive "
         "off)"},
        {"a lane in the approach to a stop", [](nlohmann::json& c) { c["stages"][1]["lanes"][0]["at"] = 80; },
         "city_2.json: stage 2: lane at 80 m lies in the automatic approach to 90 m"},
        {"a lane whose road runs over a stop's pavement",
         [](nlohmann::json& c) {
             c["stages"][1]["lanes"][0]["at"] = 100;  // its far arm runs back over the pick-up's pavement
         },
         "city_2.json: stage 2: lane at 100 m passes 1.6 m from the stop at 90 m (keep 9 m)"},
        {"a lane after the last drop-off", [](nlohmann::json& c) { c["stages"][1]["lanes"][0]["at"] = 150; },
         "city_2.json: stage 2: lane at 150 m lies after the last drop-off"},
        {"a lane at a flat angle", [](nlohmann::json& c) { c["stages"][1]["lanes"][0]["angle"] = 10; },
         "city_2.json: stage 2: lane at 50 m: angle 10 is outside 25 .. 90 degrees"},
        {"a stop without passengers", [](nlohmann::json& c) { c["stages"][3]["stops"][0]["npc"] = nlohmann::json::array(); },
         "city_2.json: stage 4: a stop needs at least one passenger name"},
        {"an unknown theme", [](nlohmann::json& c) { c["look"]["theme"] = "moon"; },
         "city_2.json: unknown theme 'moon'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh city for each case keeps one case's damage out of the next.
        nlohmann::json city = SoundCity();
        c.breakIt(city);
        try {
            LevelAuthor::ParseCityDescription(city.dump(), "city_2.json");
            // Reached only if the parser did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The whole text is compared, so rewording a message in the parser means changing it
            // here too. The JSON library's own exceptions do not derive from std::runtime_error
            // and would not be caught here.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace test
