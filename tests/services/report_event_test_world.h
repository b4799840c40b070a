#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/core_world.h"
#include "data/save/game_data_system.h"
#include "data/save/save_file_codec.h"
#include "platform/analytics/analytics_services.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/app_facts/app_facts_test_reset.h"
#include "platform/app_facts/application.h"
#include "support/temp_folder.h"

namespace test {

// The launch scene's spine with a save folder of its own (plain-text saves), a fixed device id and
// recording analytics services in place of the shipped sinks.
class ReportEventWorld : public CoreWorld {
protected:
    static constexpr const char* kDevice = "device-7f3a";

    void SetUp() override {
        CoreWorld::SetUp();
        rt::ResetAnalyticsForTests();
        rt::Application::SetPersistentDataPath(dataFolder.path());
        rt::Application::SetDeviceUniqueIdentifier(kDevice);
        rt::Application::SetEditor(true);
        AddRoot();
        AddRegistry();
        const rt::RecordingServices recording = rt::InstallRecordingServices();
        attribution = recording.attribution;
        social = recording.social;
    }
    void TearDown() override {
        CoreWorld::TearDown();
        rt::ResetAnalyticsForTests();
        rt::ResetApplicationForTests();
    }

    // The save as a previous run left it; creating GameDataSystem then loads it and counts one more
    // launch.
    void WriteSave(const Game::PersistenceData& data) const {
        WriteBytes(dataFolder.path() / "save.dat", Game::SaveFileCodec::Encode(data, {}, true));
    }

    // (name, value) pairs of a recorded parameter map, in their order.
    template <class Map>
    static std::vector<std::pair<std::string, std::string>> PairsOf(const Map& map) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& [key, value] : map) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                pairs.emplace_back(key, value);
            } else {
                pairs.emplace_back(key, value.template get<std::string>());
            }
        }
        return pairs;
    }

    TempFolder dataFolder;
    rt::RecordingAttributionSdk* attribution = nullptr;
    rt::RecordingSocialSdk* social = nullptr;
};

}  // namespace test
