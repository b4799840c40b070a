#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "data/save/persistence_data.h"
#include "data/save/save_file_codec.h"
#include "e2e/level_play_world.h"
#include "platform/analytics/analytics_services.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/app_facts/application.h"
#include "platform/engine/time.h"
#include "platform/engine/type_name.h"
#include "procedure/game_procedure.h"
#include "procedure/procedure_flow_map.h"
#include "support/temp_folder.h"

namespace test {

// One node the runner switched to: its class ("LevelRacingNode"), its id and the clocks then.
struct NodeVisit {
    std::string node;
    int id = 0;
    double unscaledTime = 0;  // s, the frame's unscaled clock
    double gameTime = 0;      // s, the frame's scaled clock
};

// The game's own flow over the asset store, from a save the test writes: start-up, the first load and
// the level loop, with every analytics event kept in memory and every node switch recorded as it
// happens. Touches come from the test (Driver::Player), so nothing plays unless a test makes it.
class LevelLoopWorld : public LevelPlayWorld {
protected:
    void SetUp() override {
        LevelPlayWorld::SetUp();
        rt::Application::SetPersistentDataPath(data.path());
        rt::Application::SetEditor(true);  // the save is plain JSON
        const rt::RecordingServices recording = rt::InstallRecordingServices();
        attribution = recording.attribution;
        social = recording.social;
        RecordVisits();
    }

    // The save start-up will load: the position, the counters, the coins.
    void WriteSave(const Game::PersistenceData& record) {
        WriteBytes(data.path() / "save.dat", Game::SaveFileCodec::Encode(record, {}, true));
    }
    static Game::PersistenceData SaveAt(int level, int stage, int passLevel = 0, int playCount = 1) {
        Game::PersistenceData record;
        record.level = record.currentLevel = level;
        record.stage = record.currentStage = stage;
        record.passLevel = passLevel;
        record.nowLevelPlayCount = playCount;
        return record;
    }

    // Builds the launch scene and steps until the first level waits for its first touch.
    void StartFromSave() {
        Start("", Game::App::PlaySession::Driver::Player);
        ASSERT_TRUE(WaitReady()) << "the first level never showed";
    }

    static bool Running(std::string_view node) {
        const Game::VisualProcedure::ProcedureNodeBase* running =
            Game::VisualProcedure::GameProcedure::RunningNode();
        return running != nullptr && rt::ShortTypeName(typeid(*running)) == node;
    }
    // The first visit of `node` at or after visit `from`, or null.
    const NodeVisit* Visit(std::string_view node, size_t from = 0) const {
        for (size_t i = from; i < visits.size(); ++i)
            if (visits[i].node == node) return &visits[i];
        return nullptr;
    }

    // The attribution events named `name`, in the order sent.
    std::vector<const rt::RecordingAttributionSdk::Event*> Events(std::string_view name) const {
        std::vector<const rt::RecordingAttributionSdk::Event*> found;
        for (const auto& event : attribution->events)
            if (event.name == name) found.push_back(&event);
        return found;
    }

    TempFolder data;
    rt::RecordingAttributionSdk* attribution = nullptr;
    rt::RecordingSocialSdk* social = nullptr;
    std::vector<NodeVisit> visits;

private:
    // Every factory of the graph records the node it makes, at the moment the runner switches to it.
    void RecordVisits() {
        for (auto& [key, factory] : Game::VisualProcedure::ProcedureFlowMap::FlowMap()) {
            factory = [this, made = factory](int port) {
                auto node = made(port);
                if (node != nullptr)
                    visits.push_back({rt::ShortTypeName(typeid(*node)), node->ID(), rt::Time::unscaledTime(),
                                      rt::Time::time()});
                return node;
            };
        }
    }
};

}  // namespace test
