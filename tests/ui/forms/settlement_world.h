#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/coroutine_system.h"
#include "data/save/game_data_system.h"
#include "data/save/save_file_codec.h"
#include "platform/analytics/analytics_services.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/app_facts/app_facts_test_reset.h"
#include "platform/app_facts/application.h"
#include "platform/ui/image.h"
#include "services/report_event_system.h"
#include "ui/ui_sprite_loader.h"
#include "support/temp_folder.h"
#include "ui/forms/coin_form.h"
#include "ui/ui_utility.h"
#include "ui/ui_world.h"
#include "ui/widgets/ui_widget_types.h"

namespace test {

// The forms' world as the game runs them at a settlement: the form spine of UiWorld with the game's
// own coin and settlement prefabs, their sprites read from the game's asset store, the routine runner
// (bursts fly on it), a save of its own (plain text) and recording analytics services. The save, the
// UI system and the report system are created by CreateSystems, after the test wrote the save.
class SettlementWorld : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        Game::RegisterUiWidgetTypes();
        Game::InstallUiSpriteLoader(BUSGAME_ASSET_ROOT);
        for (const char* form : {"CoinForm", "VictorySettlementForm", "FailedSettlementForm"})
            CopyGameAsset(std::string("Assets/Game/UI/Form/") + form + ".prefab");
        rt::Application::SetPersistentDataPath(dataFolder.path());
        rt::Application::SetDeviceUniqueIdentifier("device-coins");
        rt::Application::SetEditor(true);
        auto attributionSdk = std::make_unique<rt::RecordingAttributionSdk>();
        attribution = attributionSdk.get();
        rt::AnalyticsServices::SetAttribution(std::move(attributionSdk));
        rt::AnalyticsServices::SetSocial(std::make_unique<rt::RecordingSocialSdk>());
    }
    void TearDown() override {
        UiWorld::TearDown();
        rt::Image::SetSpriteLoader({});
    }

    // The save as a previous run left it; CreateSystems loads it.
    void WriteSave(const Game::PersistenceData& data) const {
        WriteBytes(dataFolder.path() / "save.dat", Game::SaveFileCodec::Encode(data, {}, true));
    }
    void CreateSystems() {
        Game::SystemBase::Create<Game::CoroutineSystem>();
        save = Game::SystemBase::Create<Game::GameDataSystem>();
        Game::SystemBase::Create<Game::UISystem>();
        Game::SystemBase::Create<Game::ReportEventSystem>();
    }

    // Opens a form and steps until it is shown (null if it is not within a few frames).
    template <class T>
    T* Open(std::any userData = {}) {
        rt::Task<T*> opening = Game::UIUtility::OpenFormAsync<T>(T::UniqueId(), std::move(userData));
        StepUntil([&] { return opening.IsCompleted(); });
        return opening.IsCompleted() ? opening.Result() : nullptr;
    }

    // The finish reports sent so far.
    std::vector<rt::RecordingAttributionSdk::Event> FinishReports() const {
        std::vector<rt::RecordingAttributionSdk::Event> finishes;
        for (const auto& e : attribution->events)
            if (e.name == "qrt_pub_progress_finish") finishes.push_back(e);
        return finishes;
    }

    TempFolder dataFolder;
    rt::RecordingAttributionSdk* attribution = nullptr;
    Game::GameDataSystem* save = nullptr;

};

}  // namespace test
