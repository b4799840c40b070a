#include "level_description.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace LevelAuthor {
namespace {

rt::Vector2 ReadPoint(const nlohmann::json& j) {
    return rt::Vector2(j.at(0).get<float>(), j.at(1).get<float>());
}

StopDescription ReadStop(const nlohmann::json& j) {
    StopDescription stop;
    stop.pickup = j.at("pickup").get<float>();
    stop.dropoff = j.at("dropoff").get<float>();
    stop.side = j.value("side", std::string("right")) == "left" ? -1.0f : 1.0f;
    stop.npcNames = j.at("npc").get<std::vector<std::string>>();
    return stop;
}

LaneDescription ReadLane(const nlohmann::json& j) {
    LaneDescription lane;
    lane.at = j.at("at").get<float>();
    lane.length = j.value("length", lane.length);
    lane.fromRight = j.value("from", std::string("right")) == "right";
    lane.setting = j.at("setting").get<std::string>();
    lane.spawnTime = j.at("spawnTime").get<float>();
    lane.intervalTime = j.at("intervalTime").get<float>();
    return lane;
}

// The design rules the game's flow relies on: the bus drives itself for the last 30 m before a stop
// and cannot brake there, so no crossing may lie in those stretches or after the last drop-off.
void CheckStage(const StageDescription& stage) {
    if (stage.route.size() < 2) throw std::runtime_error("a route needs at least two points");
    if (stage.stops.empty()) throw std::runtime_error("a stage needs at least one stop");
    float previous = 0;
    for (const StopDescription& stop : stage.stops) {
        if (stop.npcNames.empty()) throw std::runtime_error("a stop needs at least one passenger name");
        if (!(previous < stop.pickup && stop.pickup < stop.dropoff))
            throw std::runtime_error(fmt::format("stop at {0} m is out of order", stop.pickup));
        previous = stop.dropoff;
    }
    constexpr float kAutoDriveReach = 32;  // m: automatic driving reach plus a margin
    for (const LaneDescription& lane : stage.lanes) {
        if (lane.at >= stage.stops.back().dropoff)
            throw std::runtime_error(fmt::format("lane at {0} m lies after the last drop-off", lane.at));
        for (const StopDescription& stop : stage.stops) {
            for (float point : {stop.pickup, stop.dropoff}) {
                if (lane.at > point - kAutoDriveReach && lane.at < point + 8)
                    throw std::runtime_error(
                        fmt::format("lane at {0} m lies in the automatic approach to {1} m", lane.at, point));
            }
        }
    }
}

}  // namespace

CityDescription ReadCityDescription(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(fmt::format("{0}: cannot open", file.string()));
    CityDescription city;
    int stageNumber = 0;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        city.city = j.at("city").get<int>();
        if (j.contains("groundColor")) {
            auto c = j["groundColor"].get<std::vector<float>>();
            city.groundColor = rt::Color{c.at(0), c.at(1), c.at(2), 1};
        }
        for (const nlohmann::json& s : j.at("stages")) {
            StageDescription stage;
            stage.stage = stageNumber = s.at("stage").get<int>();
            stage.seed = s.value("seed", 1u);
            for (const nlohmann::json& p : s.at("route")) stage.route.push_back(ReadPoint(p));
            for (const nlohmann::json& stop : s.at("stops")) stage.stops.push_back(ReadStop(stop));
            for (const nlohmann::json& lane : s.value("lanes", nlohmann::json::array()))
                stage.lanes.push_back(ReadLane(lane));
            CheckStage(stage);
            city.stages.push_back(std::move(stage));
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("{0}: stage {1}: {2}", file.string(), stageNumber, e.what()));
    }
    return city;
}

}  // namespace LevelAuthor
