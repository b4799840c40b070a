/*
 * Runs the report operations against stand-alone analytics services and checks which events
 * arrive, with which parameters and in what order. A save may be seeded first; creating the game
 * data system then loads it and counts the launch, and creating the report system starts the
 * services, after which each report puts the saved facts ahead of its own parameters. Most checks
 * read back the lists held by the fixture's two recording services, while the last test installs
 * counting services that accept calls even with analytics off. Reports need the game data system
 * to exist, and one test leaves it out to pin the error.
 */
#include "services/report_event_system.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_logic_exception.h"
#include "core/system_base.h"
#include "data/setting_utility.h"
#include "data/settings/report_setting.h"
#include "platform/analytics/system_info.h"
#include "platform/json/record_io.h"
#include "services/report_event_test_world.h"

namespace Game {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Adds the save state, the expected default pairs and the list of operations that the tests share.
class ReportEventSystemTest : public test::ReportEventWorld {
protected:
    // A returning player: after this launch, 4 launches and 75 s of play in variant "BlueBus".
    GameDataSystem* CreateReturningPlayer() {
        // The save must be on disk before GameDataSystem is created, because creation loads it. It
        // is written with 3 launches and the load counts this one, so reports say "4"; the 75
        // seconds stay unchanged and print as "75.00".
        PersistenceData data;
        data.gameLaunchTimes = 3;
        data.totalGameTime = 75;
        data.variantName = "BlueBus";
        WriteSave(data);
        return SystemBase::Create<GameDataSystem>();
    }

    // The pairs that open each event, in sending order. Launches and seconds are passed as
    // finished text, so the callers pin the formatting too: 75 s has to read "75.00" and no play
    // time "0.00".
    Pairs Defaults(const std::string& launches, const std::string& seconds,
                   const std::string& variant) const {
        return {{"TotalLoginTimes", launches},
                {"TotalGameLength", seconds},
                {"Version", std::string(rt::Application::version())},
                {"GameVariantName", variant},
                {"DeviceID", kDevice}};
    }

    // Every report operation once, by label.
    static std::vector<std::pair<const char*, std::function<void()>>> EveryOperation(
        ReportEventSystem& system) {
        // The closures hold the system by reference, so the list may be used only while that
        // system exists.
        return {
            {"launch", [&] { system.ReportGameLaunch(); }},
            {"login loading", [&] { system.ReportLoginLoadingTime(1); }},
            {"level loading", [&] { system.ReportLevelLoadingTime(1, 1, 1); }},
            {"start", [&] { system.ReportStartGame(1, 1); }},
            {"result", [&] { system.ReportGameResult(1, 1, 60, 1, 0.5, 0, 0, 0, "victory"); }},
            {"finish", [&] { system.ReportLevelFinish(1, 1, "victory", 1, 1); }},
            {"action", [&] { system.ReportLevelAction(1, 1, 1); }},
            {"tap", [&] { system.ReportPlayerTap(1, 1, 1); }},
        };
    }
};

// Services that take every call, whether analytics is on or not, unlike the shipped and recording
// ones: they show whether the game built an event for them at all.
class CallCountingAttribution : public rt::AttributionSdk {
public:
    void InitSDK(std::string_view, std::string_view) override {}
    void StartSDK() override {}
    void SendEvent(std::string_view, const rt::AttributionEventValues&) override { ++sent; }
    int sent = 0;
};

class CallCountingSocial : public rt::SocialSdk {
public:
    void Init() override {}
    void LogAppEvent(std::string_view, std::optional<float>, const rt::SocialEventValues&) override {
        ++sent;
    }
    int sent = 0;
};

// One table row: the call to make, and the event name and own parameters that both services must
// then hold.
struct ReportCase {
    const char* label;
    std::function<void(ReportEventSystem&)> report;
    const char* eventName;
    Pairs parameters;  // after the five defaults
};

// Every operation sends its event with its own parameters after the defaults, in this order, and the
// same pairs to both services.
TEST_F(ReportEventSystemTest, EveryEventCarriesTheDefaultsThenItsOwnParametersInOrder) {
    CreateReturningPlayer();
    auto* system = SystemBase::Create<ReportEventSystem>();
    // One system serves all rows. The launch event has no row because this player is on launch 4;
    // the tests below cover it.
    const std::vector<ReportCase> cases = {
        {"login loading",
         [](ReportEventSystem& s) { s.ReportLoginLoadingTime(1234567890123); },
         "qrt_pub_progress_startloading",
         {{"LoadTime", "1234567890123"}}},
        {"level loading",
         [](ReportEventSystem& s) { s.ReportLevelLoadingTime(850, 7, 2); },
         "qrt_pub_progress_levelloading",
         {{"LoadTime", "850"}, {"Level", "7"}, {"games", "2"}}},
        {"start",
         [](ReportEventSystem& s) { s.ReportStartGame(1, 1); },
         "qrt_pub_progress_start",
         {{"Level", "1"}, {"games", "1"}}},
        {"result",
         [](ReportEventSystem& s) {
             // These values pin how numbers become text: 12.4f must print as "12.4" and not with
             // the digits of its nearest binary value, and 120.0f as "120" without a decimal
             // point.
             s.ReportGameResult(3, 4, 58, 12.4f, 0.375, -3.5f, 0.25f, 120.0f, "fail");
         },
         "qrt_pub_progress_result",
         {{"Level", "3"},
          {"games", "4"},
          {"level_fps", "58"},
          {"level_gameslength", "12.4"},
          {"player_progress", "0.375"},
          {"player_road_x", "-3.5"},
          {"player_road_y", "0.25"},
          {"player_road_z", "120"},
          {"level_state", "fail"}}},
        {"finish",
         [](ReportEventSystem& s) { s.ReportLevelFinish(2, 1, "victory", 150, 900); },
         "qrt_pub_progress_finish",
         {{"Level", "2"},
          {"games", "1"},
          {"level_state", "victory"},
          {"level_coin", "150"},
          {"sum_coin", "900"}}},
        {"action",
         [](ReportEventSystem& s) { s.ReportLevelAction(1.75f, 5, 3); },
         "qrt_pri_progress_action",
         {{"hold_time", "1.75"}, {"Level", "5"}, {"games", "3"}}},
        {"tap",
         [](ReportEventSystem& s) { s.ReportPlayerTap(6, 2, 11); },
         "qrt_pri_progress_tap",
         {{"Level", "6"}, {"games", "2"}, {"tap_time", "11"}}},
    };

    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Both lists are emptied for each row, so the size check of 1 counts this row's event
        // alone.
        attribution->events.clear();
        social->events.clear();
        c.report(*system);

        // Vectors compare element by element, so a swapped pair fails as well as a wrong one. The
        // tap row, for instance, expects eight pairs: the five defaults, then Level, games and
        // tap_time.
        Pairs expected = Defaults("4", "75.00", "BlueBus");
        expected.insert(expected.end(), c.parameters.begin(), c.parameters.end());
        // These two must be ASSERTs: going on with an empty list would read events[0] out of
        // range.
        ASSERT_EQ(attribution->events.size(), 1u);
        ASSERT_EQ(social->events.size(), 1u);
        EXPECT_EQ(attribution->events[0].name, c.eventName);
        EXPECT_EQ(social->events[0].name, c.eventName);
        EXPECT_FALSE(social->events[0].valueToSum.has_value());
        EXPECT_EQ(PairsOf(attribution->events[0].values), expected);
        EXPECT_EQ(PairsOf(social->events[0].parameters), expected);
    }
}

TEST_F(ReportEventSystemTest, TheLaunchEventGoesOutOnTheFirstLaunchOnly) {
    // A fresh folder: this is the first launch, with no play time yet.
    SystemBase::Create<GameDataSystem>();
    auto* system = SystemBase::Create<ReportEventSystem>();
    // Set by hand so that the "1" expected below does not depend on the machine running the test.
    rt::SystemInfo::SetSupportsComputeShaders(true);

    system->ReportGameLaunch();
    system->ReportLoginLoadingTime(420);

    ASSERT_EQ(attribution->events.size(), 2u);
    // No save was written, so counting this launch gives 1, the play time prints as "0.00" and the
    // variant keeps the name "Default". The compute shader flag follows as the launch event's one
    // parameter of its own.
    Pairs launch = Defaults("1", "0.00", "Default");
    launch.emplace_back("ComputeShaderSupport", "1");
    EXPECT_EQ(attribution->events[0].name, "qrt_pub_progress_res");
    EXPECT_EQ(PairsOf(attribution->events[0].values), launch);
    EXPECT_EQ(attribution->events[1].name, "qrt_pub_progress_startloading");
}

// The save brings the launch count to 4, so ReportGameLaunch must return without sending, and the
// loading time is the single event in each list.
TEST_F(ReportEventSystemTest, OnALaterLaunchOnlyTheLoadingTimeIsSent) {
    CreateReturningPlayer();
    auto* system = SystemBase::Create<ReportEventSystem>();

    system->ReportGameLaunch();
    system->ReportLoginLoadingTime(420);

    ASSERT_EQ(attribution->events.size(), 1u);
    EXPECT_EQ(attribution->events[0].name, "qrt_pub_progress_startloading");
    ASSERT_EQ(social->events.size(), 1u);
    EXPECT_EQ(social->events[0].name, "qrt_pub_progress_startloading");
}

TEST_F(ReportEventSystemTest, WithoutTheSaveEveryOperationFailsAndSendsNothing) {
    auto* system = SystemBase::Create<ReportEventSystem>();
    // The error is expected with analytics off too, so a missing save is never hidden by the
    // analytics switch.
    for (bool analytics : {true, false}) {
        rt::AnalyticsServices::SetEnabled(analytics);
        for (const auto& [label, operation] : EveryOperation(*system)) {
            SCOPED_TRACE(fmt::format("{0}, analytics {1}", label, analytics ? "on" : "off"));
            try {
                operation();
                // Reached only if the operation returned normally. ADD_FAILURE records that and
                // lets the remaining operations run.
                ADD_FAILURE() << "no error";
            } catch (const GameLogicException& e) {
                EXPECT_STREQ(e.what(), "ReportEventSystem 需要 GameDataSystem");
            }
        }
    }
    EXPECT_TRUE(attribution->events.empty());
    EXPECT_TRUE(social->events.empty());
}

TEST_F(ReportEventSystemTest, EnablingStartsBothServicesWithTheAndroidKey) {
    ReportSetting setting;
    rt::ReadRecordText(R"({"attributionDevKeyIOS": "ios-key", "attributionDevKeyAndroid": "android-key",
                           "attributionIosAppId": "id123"})",
                       setting, "ReportSetting.asset");
    // Must come before the system is created, since creation is what hands the key to the
    // attribution service.
    SettingUtility::SetReportSetting(&setting);

    SystemBase::Create<ReportEventSystem>();

    // Creation alone initialises and starts the services, once each. The app id is the
    // application's identifier, not the attributionIosAppId from the setting, and starting up
    // sends no attribution event.
    EXPECT_EQ(attribution->initCount, 1);
    EXPECT_EQ(attribution->devKey, "android-key");
    EXPECT_EQ(attribution->appId, rt::Application::identifier());
    EXPECT_EQ(attribution->startCount, 1);
    EXPECT_EQ(social->initCount, 1);
    EXPECT_TRUE(attribution->events.empty());
}

TEST_F(ReportEventSystemTest, NoEventIsRecordedWhileAnalyticsIsOff) {
    CreateReturningPlayer();
    auto* system = SystemBase::Create<ReportEventSystem>();
    // Switched off only after creation, so the test shows that the switch is obeyed at the time of
    // the report and not just at start-up.
    rt::AnalyticsServices::SetEnabled(false);

    system->ReportStartGame(1, 1);

    EXPECT_TRUE(attribution->events.empty());
    EXPECT_TRUE(social->events.empty());
}

// With analytics off the services drop every event, so none is built for them: no operation reaches
// either of them (a first launch, so that every one of them sends while analytics is on).
TEST_F(ReportEventSystemTest, WhileAnalyticsIsOffNoEventIsBuilt) {
    auto attributionSdk = std::make_unique<CallCountingAttribution>();
    auto socialSdk = std::make_unique<CallCountingSocial>();
    // Taken before the moves below, which leave both pointers empty. The counters stay readable
    // through these references while AnalyticsServices owns the objects.
    const CallCountingAttribution& counted = *attributionSdk;
    const CallCountingSocial& countedSocial = *socialSdk;
    // Installed before the report system is created, so that it starts and uses these in place of
    // the fixture's recording services.
    rt::AnalyticsServices::SetAttribution(std::move(attributionSdk));
    rt::AnalyticsServices::SetSocial(std::move(socialSdk));
    SystemBase::Create<GameDataSystem>();
    auto* system = SystemBase::Create<ReportEventSystem>();
    const auto operations = EveryOperation(*system);

    for (const auto& [label, operation] : operations) operation();
    // The baseline: each of the eight operations reached each service once. Without it, a count
    // that stays put below would also pass if nothing had ever been sent.
    ASSERT_EQ(counted.sent, static_cast<int>(operations.size()));
    ASSERT_EQ(countedSocial.sent, static_cast<int>(operations.size()));

    rt::AnalyticsServices::SetEnabled(false);
    // The counts must still be 8 after every single call; the trace label names the operation that
    // raised one.
    for (const auto& [label, operation] : operations) {
        SCOPED_TRACE(label);
        operation();
        EXPECT_EQ(counted.sent, static_cast<int>(operations.size()));
        EXPECT_EQ(countedSocial.sent, static_cast<int>(operations.size()));
    }
}

}  // namespace
}  // namespace Game
