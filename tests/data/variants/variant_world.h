#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/system_entry.h"
#include "data/resources/resource_world.h"
#include "data/save/game_data_system.h"
#include "data/save/save_test_support.h"
#include "data/variants/game_variant_setting.h"
#include "data/variants/game_variant_system.h"
#include "platform/app_facts/app_facts_test_reset.h"
#include "platform/app_facts/application.h"
#include "platform/json/record_io.h"
#include "platform/tasks.h"

namespace test {

// The committed variant fixture: a store root whose variant setting has one variant, "BlueBus"
// (version 3), overriding "Setting/QualitySetting.asset".
inline std::filesystem::path VariantFixtureRoot() {
    return BUSGAME_VARIANT_FIXTURE_ROOT;
}

// A record parsed from JSON text, as a designer would write it in an asset.
template <class T>
T RecordFrom(std::string_view json) {
    T record;
    rt::ReadRecordText(json, record, "test record");
    return record;
}

// A headless world with a resource manager on a scratch store, the system registry, and a save folder
// of its own, so the variant system and the save record can be created for real.
class VariantWorld : public ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        Spawn("Registry")->AddComponent<Game::SystemEntry>();
        rt::Application::SetPersistentDataPath(dataFolder.path());
        rt::Application::SetEditor(true);
    }
    void TearDown() override {
        ResourceWorld::TearDown();
        rt::ResetApplicationForTests();
    }

    // The save record's holder, with the variant assignment as a previous run left it.
    Game::GameDataSystem* CreateSaveRecord(int variantVersion, const std::string& variantName) {
        Game::GameDataSystem* data = Game::SystemBase::Create<Game::GameDataSystem>();
        data->SetVariantVersion(variantVersion);
        data->SetVariantName(variantName);
        return data;
    }

    // Steps frames until the task has finished (loads complete a frame after they are asked for).
    template <class T>
    void Finish(rt::Task<T>& task) {
        for (int frame = 0; frame < 30 && !task.IsCompleted(); ++frame) Step();
        ASSERT_TRUE(task.IsCompleted()) << "the task did not finish";
    }

    // The message a finished, failed task ended with; empty when it did not fail.
    template <class T>
    static std::string FailureOf(const rt::Task<T>& task) {
        try {
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    // Registers a variant system for `folder` (absent: the configuration names none) and waits for
    // its asset list; how that ended is left in `loadFailure` (empty when it loaded).
    Game::GameVariantSystem* CreateVariant(std::optional<std::string> folder) {
        std::string json = R"({"name": "Green")";
        if (folder) json += R"(, "folder": ")" + *folder + "\"";
        json += "}";
        auto* system = Game::SystemBase::Create<Game::GameVariantSystem>(
            RecordFrom<Game::GameVariantSetting::VariantConfig>(json));
        rt::Task<void> loading = system->LoadVariantAssetDataAsync();
        Finish(loading);
        loadFailure = FailureOf(loading);
        return system;
    }

    TempFolder dataFolder;
    std::string loadFailure;
};

}  // namespace test
