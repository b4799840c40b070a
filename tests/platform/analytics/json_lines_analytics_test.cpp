/*
 * Checks the JSON-lines analytics log from the formatting of one line up to the file on disk. Most
 * tests send events through the attribution and social services, then read back analytics.jsonl in
 * a temporary data folder; the formatting test calls the formatter directly. The services, the
 * data path and the DO_NOT_TRACK variable are process-wide, so the fixture resets them around each
 * test. The later tests cover a log that can't be opened, one at its size limit, a write cut short
 * and the switches that turn logging off.
 */
#include "platform/analytics/json_lines_analytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics/analytics_services.h"
#include "platform/app_facts/application.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace rt {
namespace {

// The shipped sinks writing into a data folder of their own, on the test world's clock.
class JsonLinesAnalyticsTest : public test::TestWorld {
protected:
    // A DO_NOT_TRACK inherited from the shell running the tests would silence both sinks, so it is
    // cleared before anything is sent.
    void SetUp() override {
        TestWorld::SetUp();
        ResetAnalyticsForTests();
        unsetenv("DO_NOT_TRACK");
        Application::SetPersistentDataPath(folder.path());
    }
    void TearDown() override {
        unsetenv("DO_NOT_TRACK");
        ResetAnalyticsForTests();
        TestWorld::TearDown();
    }

    // Sends one event through each shipped service.
    static void SendBoth(const std::string& eventName) {
        // TotalLoginTimes goes in before Level, which is not alphabetical order, so a container
        // that sorted its keys would show up when the params text is compared.
        AttributionEventValues attributionValues;
        attributionValues.emplace("TotalLoginTimes", "2");
        attributionValues.emplace("Level", "1");
        SocialEventValues socialValues;
        socialValues.emplace("TotalLoginTimes", "2");
        socialValues.emplace("Level", "1");
        AnalyticsServices::Attribution().SendEvent(eventName, attributionValues);
        AnalyticsServices::Social().LogAppEvent(eventName, std::nullopt, socialValues);
    }

    // The newline that ends the last line adds no empty entry, but an unterminated fragment at the
    // end would count as a line.
    std::vector<std::string> Lines() const {
        std::istringstream text(test::ReadBytes(folder.path() / "analytics.jsonl"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    test::TempFolder folder;
};

TEST_F(JsonLinesAnalyticsTest, ALineHoldsTimeServiceEventAndParametersInTheirOrder) {
    // The ordered JSON type keeps insertion order; the plain nlohmann type would sort the keys and
    // put DeviceID first.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["TotalLoginTimes"] = "1";
    params["DeviceID"] = "ab";
    params["Level"] = "3";
    EXPECT_EQ(JsonLinesAnalyticsLog::FormatLine(12.5, "attribution", "qrt_pub_progress_start", params),
              R"({"t":12.5,"sdk":"attribution","event":"qrt_pub_progress_start",)"
              R"("params":{"TotalLoginTimes":"1","DeviceID":"ab","Level":"3"}})");
    // The optional last argument becomes valueToSum after params; without it, as in the call
    // above, the key is absent altogether.
    EXPECT_EQ(JsonLinesAnalyticsLog::FormatLine(0.25, "social", "e", nlohmann::ordered_json::object(), 2.5f),
              R"({"t":0.25,"sdk":"social","event":"e","params":{},"valueToSum":2.5})");
    // Chinese text stays as it is, not escaped.
    params = nlohmann::ordered_json::object();
    params["名"] = "打点";
    EXPECT_EQ(JsonLinesAnalyticsLog::FormatLine(1, "social", "e", params),
              R"({"t":1.0,"sdk":"social","event":"e","params":{"名":"打点"}})");
}

TEST_F(JsonLinesAnalyticsTest, BothServicesAppendOneLineEachAtTheEngineClock) {
    // Moves the clock on before sending. No frame runs between the sends and the checks, so all
    // four lines must carry the same current time.
    StepSeconds(2.0);
    SendBoth("qrt_pub_progress_start");
    SendBoth("qrt_pri_progress_tap");

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"attribution", "qrt_pub_progress_start"},
        {"social", "qrt_pub_progress_start"},
        {"attribution", "qrt_pri_progress_tap"},
        {"social", "qrt_pri_progress_tap"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const auto line = nlohmann::ordered_json::parse(lines[i]);
        EXPECT_DOUBLE_EQ(line.at("t").get<double>(), Time::unscaledTime());
        EXPECT_EQ(line.at("sdk"), expected[i].first);
        EXPECT_EQ(line.at("event"), expected[i].second);
        EXPECT_EQ(line.at("params").dump(), R"({"TotalLoginTimes":"2","Level":"1"})");
    }
}

TEST_F(JsonLinesAnalyticsTest, TheDeveloperKeyIsNeverWritten) {
    AnalyticsServices::Attribution().InitSDK("SECRET-DEV-KEY-42", Application::identifier());
    AnalyticsServices::Attribution().StartSDK();
    AnalyticsServices::Social().Init();
    SendBoth("qrt_pub_progress_start");

    const std::string text = test::ReadBytes(folder.path() / "analytics.jsonl");
    // Two lines are the two sends alone, so initialising and starting the services logged nothing.
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(text.find("SECRET-DEV-KEY-42"), std::string::npos);
}

TEST_F(JsonLinesAnalyticsTest, AnUnwritableLogLosesTheEventWithoutFailingTheCaller) {
    std::filesystem::create_directories(folder.path() / "analytics.jsonl");  // a folder where the file goes
    EXPECT_NO_THROW(SendBoth("qrt_pub_progress_start"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "analytics.jsonl"));
}

TEST_F(JsonLinesAnalyticsTest, ALogPastItsSizeLimitStartsOverKeepingThePreviousOne) {
    const std::filesystem::path log = folder.path() / "analytics.jsonl";
    const std::filesystem::path previous = folder.path() / "analytics-prev.jsonl";
    struct Case {
        const char* name;
        std::uintmax_t sizeBefore;
        bool rotated;
    };
    // Each case leaves its files to the next. The second case leaves a previous log of exactly
    // MaxFileBytes, so finding MaxFileBytes + 10 after the third proves that it was replaced.
    const Case cases[] = {
        {"room for the line", JsonLinesAnalyticsLog::MaxFileBytes - 1000, false},
        {"at the limit", JsonLinesAnalyticsLog::MaxFileBytes, true},
        {"past it, replacing the previous one", JsonLinesAnalyticsLog::MaxFileBytes + 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(log, "");
        // Growing an empty file pads it with zero bytes, which gives the wanted size without
        // writing real events. The padding has no newlines, so a count of one line after rotation
        // relies on the new log starting empty.
        std::filesystem::resize_file(log, c.sizeBefore);
        AnalyticsServices::Attribution().SendEvent("qrt_pub_progress_start", {});
        if (c.rotated) {
            EXPECT_EQ(std::filesystem::file_size(previous), c.sizeBefore);
            EXPECT_EQ(Lines().size(), 1u) << "a new log";
        } else {
            EXPECT_GT(std::filesystem::file_size(log), c.sizeBefore) << "appended";
        }
    }
}

// The file size limit of the process stands in for a disk that fills up in the middle of a line.
TEST_F(JsonLinesAnalyticsTest, ADiskThatFillsUpMidLineLeavesOnlyWholeLines) {
    SendBoth("qrt_pub_progress_start");
    const std::string before = test::ReadBytes(folder.path() / "analytics.jsonl");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit full = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. With a log of
    // 200 bytes the limit would be 210: a write gets 10 bytes in and then fails.
    full.rlim_cur = before.size() + 10;  // room for part of a line only
    // By default SIGXFSZ ends the process; when it is ignored, the write past the limit returns an
    // error that the sink can handle.
    void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    EXPECT_NO_THROW(SendBoth("qrt_pri_progress_tap"));
    // The limit holds for every file the process writes, so it is lifted before the checks.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(test::ReadBytes(folder.path() / "analytics.jsonl"), before) << "the cut lines are taken back";

    SendBoth("qrt_pri_progress_end");
    const std::vector<std::string> lines = Lines();
    // Two lines from before the limit and two from after it; the pair sent in between is lost. Had
    // a fragment stayed behind, the next event would have been joined to it and failed to parse.
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

TEST_F(JsonLinesAnalyticsTest, DoNotTrackOrTheOptionTurnsBothSinksOff) {
    struct Case {
        const char* doNotTrack;  // null: unset
        bool optionEnabled;
        bool written;
    };
    // The variable set to 1 wins over an enabled option, while 0 counts as no objection. With the
    // variable unset, the option alone decides.
    const Case cases[] = {
        {"1", true, false},
        {"0", true, true},
        {nullptr, false, false},
        {nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.doNotTrack ? c.doNotTrack : "unset") << " " << c.optionEnabled);
        // Removing the log makes its existence depend on this case alone; on the first pass there
        // is nothing to remove, which is not an error.
        std::filesystem::remove(folder.path() / "analytics.jsonl");
        if (c.doNotTrack != nullptr) {
            setenv("DO_NOT_TRACK", c.doNotTrack, 1);
        } else {
            unsetenv("DO_NOT_TRACK");
        }
        AnalyticsServices::SetEnabled(c.optionEnabled);

        SendBoth("qrt_pub_progress_start");

        // Enabled reports the combined outcome, not the option just set: in the first case the
        // option is true and this is still false.
        EXPECT_EQ(AnalyticsServices::Enabled(), c.written);
        EXPECT_EQ(std::filesystem::exists(folder.path() / "analytics.jsonl"), c.written);
        if (c.written) {
            EXPECT_EQ(Lines().size(), 2u);
        }
    }
}

}  // namespace
}  // namespace rt
