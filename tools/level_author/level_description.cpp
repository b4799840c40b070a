/*
 * Turns a city's JSON text into a CityDescription whose stages have passed the design checks, or
 * throws. ReadCityDescription loads the file and hands its text to ParseCityDescription, which
 * parses it and runs ParseJson; that reads the look first, then each stage, and puts each one
 * through CheckStage as soon as its route, stops and lanes are in. Errors travel out as exceptions
 * and gain context on the way: ParseJson puts the stage number in front and ParseCityDescription
 * the file name. Members read with at() are required, while value() and ReadColorIfAny keep a
 * default.
 */
#include "level_description.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "route_geometry.h"

namespace LevelAuthor {
namespace {

using nlohmann::json;

constexpr std::array<const char*, 5> kThemes{"suburb", "harbour", "desert", "snow", "downtown"};
constexpr int kStagesPerCity = 5;

// The second number is a z coordinate, although it lands in the vector's y. A point with fewer
// than two numbers throws from at().
rt::Vector2 ReadPoint(const json& j) {
    return rt::Vector2(j.at(0).get<float>(), j.at(1).get<float>());
}

// "#RRGGBB" or [r, g, b] with channels 0 .. 1.
rt::Color ReadColor(const json& j) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (text.size() != 7 || text[0] != '#') throw std::runtime_error(fmt::format("bad colour '{0}'", text));
        // Skips the '#' and reads the hex digits as one number with red in the top byte: "#336699"
        // gives 0x336699, whose red is 0x33 = 51, and 51 / 255 = 0.2. Alpha is 1 in both forms.
        const unsigned long rgb = std::stoul(text.substr(1), nullptr, 16);
        return rt::Color{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                         1};
    }
    return rt::Color{j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), 1};
}

// An absent key leaves `color` at the default its struct declares, so a description lists only the
// colours it changes.
void ReadColorIfAny(const json& j, const char* key, rt::Color& color) {
    if (j.contains(key)) color = ReadColor(j.at(key));
}

std::vector<rt::Color> ReadColors(const json& j, const char* key) {
    std::vector<rt::Color> colors;
    for (const json& c : j.at(key)) colors.push_back(ReadColor(c));
    // An empty JSON list would read without error, but AddHarbour takes walls.front() and so needs
    // at least one entry.
    if (colors.empty()) throw std::runtime_error(fmt::format("look.{0} needs at least one colour", key));
    return colors;
}

SkyDescription ReadSky(const json& j) {
    SkyDescription sky;
    ReadColorIfAny(j, "top", sky.top);
    ReadColorIfAny(j, "horizon", sky.horizon);
    ReadColorIfAny(j, "ambientSky", sky.ambientSky);
    ReadColorIfAny(j, "ambientGround", sky.ambientGround);
    ReadColorIfAny(j, "fog", sky.fog);
    ReadColorIfAny(j, "sun", sky.sun);
    sky.fogStart = j.value("fogStart", sky.fogStart);
    sky.fogEnd = j.value("fogEnd", sky.fogEnd);
    sky.sunIntensity = j.value("sunIntensity", sky.sunIntensity);
    return sky;
}

CityLook ReadLook(const json& j) {
    CityLook look;
    look.theme = j.at("theme").get<std::string>();
    // Checked here because the theme is later compared as plain text: a misspelt "harbour" would
    // otherwise just build a town without its sea.
    if (!IsTheme(look.theme)) throw std::runtime_error(fmt::format("unknown theme '{0}'", look.theme));
    ReadColorIfAny(j, "ground", look.ground);
    ReadColorIfAny(j, "road", look.road);
    ReadColorIfAny(j, "kerb", look.kerb);
    ReadColorIfAny(j, "windows", look.windows);
    look.walls = ReadColors(j, "walls");
    look.roofs = ReadColors(j, "roofs");
    look.leaves = ReadColors(j, "leaves");
    if (j.contains("sky")) look.sky = ReadSky(j.at("sky"));
    return look;
}

StopDescription ReadStop(const json& j) {
    StopDescription stop;
    stop.pickup = j.at("pickup").get<float>();
    stop.dropoff = j.at("dropoff").get<float>();
    // Only the exact text "left" gives -1. The sign multiplies a road frame's right vector
    // wherever something is placed at the stop, so it must be +1 or -1.
    stop.side = j.value("side", std::string("right")) == "left" ? -1.0f : 1.0f;
    stop.npcNames = j.at("npc").get<std::vector<std::string>>();
    return stop;
}

LaneDescription ReadLane(const json& j) {
    LaneDescription lane;
    lane.at = j.at("at").get<float>();
    lane.reach = j.value("reach", lane.reach);
    lane.beyond = j.value("beyond", lane.beyond);
    lane.angle = j.value("angle", lane.angle);
    lane.fromRight = j.value("from", std::string("right")) == "right";
    lane.setting = j.at("setting").get<std::string>();
    lane.spawnTime = j.at("spawnTime").get<float>();
    lane.intervalTime = j.at("intervalTime").get<float>();
    return lane;
}

// The design rules the game's flow relies on. The bus drives itself for the last 18 m before a stop
// and cannot brake there, so no crossing may lie in those stretches or after the last drop-off; a
// lane's road must keep clear of the stops' pavements; the bus needs road after its last drop-off to
// drive off on.
void CheckStage(const StageDescription& stage) {
    // Runs before the curve is built, since a single point gives no direction to travel.
    if (stage.route.size() < 2) throw std::runtime_error("a route needs at least two points");
    if (stage.stops.empty()) throw std::runtime_error("a stage needs at least one stop");
    const RouteGeometry route(stage.route);
    constexpr float kDriveOff = 15;  // m of route kept after the last drop-off
    // Starting from 0 also makes the first pickup lie strictly after the spawn.
    float previous = 0;
    for (const StopDescription& stop : stage.stops) {
        if (stop.npcNames.empty()) throw std::runtime_error("a stop needs at least one passenger name");
        // Both comparisons are strict: after a drop-off at 90 m the next pickup must lie beyond 90
        // m, and its own drop-off beyond that. This order lets the lane check below take the last
        // stop's drop-off as the furthest.
        if (!(previous < stop.pickup && stop.pickup < stop.dropoff))
            throw std::runtime_error(fmt::format("stop at {0} m is out of order", stop.pickup));
        // On a 300 m route the last drop-off may lie at 285 m at most.
        if (stop.dropoff > route.length() - kDriveOff)
            throw std::runtime_error(fmt::format("stop at {0} m drops off at {1} m, past the route's end ({2:.0f} m "
                                                 "less {3:.0f} m to drive off)",
                                                 stop.pickup, stop.dropoff, route.length(), kDriveOff));
        previous = stop.dropoff;
    }
    constexpr float kAutoDriveReach = 20;  // m: automatic driving reach (PlayerBusSetting) plus a margin
    constexpr float kStopClearance = 9;    // m from a lane's centre line to a stop's pavement
    constexpr float kCrossingSpacing = 25;  // m between two crossings along the route
    for (size_t i = 0; i < stage.lanes.size(); ++i) {
        const LaneDescription& lane = stage.lanes[i];
        if (lane.angle < 25 || lane.angle > 90)
            throw std::runtime_error(fmt::format("lane at {0} m: angle {1} is outside 25 .. 90 degrees", lane.at,
                                                 lane.angle));
        if (lane.at >= stage.stops.back().dropoff)
            throw std::runtime_error(fmt::format("lane at {0} m lies after the last drop-off", lane.at));
        // Comparing neighbours is enough, as it also forces the lanes into route order: after a
        // lane at 100 m the next may cross no earlier than 125 m.
        if (i > 0 && lane.at < stage.lanes[i - 1].at + kCrossingSpacing)
            throw std::runtime_error(fmt::format("lane at {0} m is less than {1:.0f} m after the one before",
                                                 lane.at, kCrossingSpacing));
        // The same call LaneObject makes, so the lane checked is the lane written.
        const LaneSegment segment = LaneAcross(route, lane.at, lane.angle, lane.fromRight, lane.reach, lane.beyond);
        for (const StopDescription& stop : stage.stops) {
            for (float point : {stop.pickup, stop.dropoff}) {
                // For a stop point at 100 m this refuses crossings between 80 and 108 m, both ends
                // excluded.
                if (lane.at > point - kAutoDriveReach && lane.at < point + 8)
                    throw std::runtime_error(
                        fmt::format("lane at {0} m lies in the automatic approach to {1} m", lane.at, point));
                const RoadFrame frame = route.At(point);
                const rt::Vector3 pavement = frame.position + frame.right * (stop.side * 5.0f);
                // Measured to the lane's finite segment, so `reach` and `beyond` count here as
                // well as the place and angle of the crossing.
                const float gap = SegmentDistance(pavement, segment.start, segment.end);
                if (gap < kStopClearance)
                    throw std::runtime_error(fmt::format(
                        "lane at {0} m passes {1:.1f} m from the stop at {2} m (keep {3:.0f} m)", lane.at, gap,
                        point, kStopClearance));
            }
        }
    }
}

CityDescription ParseJson(const json& j) {
    CityDescription city;
    city.city = j.at("city").get<int>();
    city.name = j.at("name").get<std::string>();
    city.look = ReadLook(j.at("look"));
    for (const json& s : j.at("stages")) {
        StageDescription stage;
        stage.stage = s.at("stage").get<int>();
        stage.seed = s.value("seed", 1u);
        // The stage number is read before this block so that the handler can name it. With the
        // outer wrapper a message reads like "city.json: stage 3: a stop needs at least one
        // passenger name".
        try {
            for (const json& p : s.at("route")) stage.route.push_back(ReadPoint(p));
            for (const json& stop : s.at("stops")) stage.stops.push_back(ReadStop(stop));
            // A stage without "lanes" is valid and gets no traffic.
            for (const json& lane : s.value("lanes", json::array())) stage.lanes.push_back(ReadLane(lane));
            CheckStage(stage);
        } catch (const std::exception& e) {
            throw std::runtime_error(fmt::format("stage {0}: {1}", stage.stage, e.what()));
        }
        city.stages.push_back(std::move(stage));
    }
    // A wrong count makes `numbered` false at once and the loop is skipped; otherwise index 0 must
    // hold stage 1, index 1 stage 2 and so on, which rules out gaps and duplicates.
    bool numbered = city.stages.size() == kStagesPerCity;
    for (size_t i = 0; numbered && i < city.stages.size(); ++i)
        numbered = city.stages[i].stage == static_cast<int>(i) + 1;
    if (!numbered)
        throw std::runtime_error(fmt::format("a city needs stages 1 to {0} in order, found {1} stage(s)",
                                             kStagesPerCity, city.stages.size()));
    return city;
}

}  // namespace

bool IsTheme(const std::string& theme) {
    return std::find(kThemes.begin(), kThemes.end(), theme) != kThemes.end();
}

CityDescription ParseCityDescription(const std::string& text, const std::string& name) {
    try {
        // The JSON library's parse and type errors derive from std::exception, so they leave as
        // runtime_error too, with the name in front.
        return ParseJson(json::parse(text));
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("{0}: {1}", name, e.what()));
    }
}

CityDescription ReadCityDescription(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{0}: cannot open", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return ParseCityDescription(text.str(), file.string());
}

}  // namespace LevelAuthor
