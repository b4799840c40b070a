// The debug console's actions and its log view, without a window.

#include "platform/debug_console.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class DebugConsoleTest : public ::testing::Test {
protected:
    void TearDown() override { rt::ResetDebugConsoleForTests(); }
};

TEST_F(DebugConsoleTest, RunsTheNamedActionOnlyAndKeepsTheOrderOfRegistration) {
    std::vector<std::string> ran;
    rt::DebugConsole::RegisterAction("清空存档", [&] { ran.push_back("clear"); });
    rt::DebugConsole::RegisterAction("skip", [&] { ran.push_back("skip"); });
    // A name registered again keeps its place and takes the new callback.
    rt::DebugConsole::RegisterAction("清空存档", [&] { ran.push_back("clear again"); });

    EXPECT_EQ(rt::DebugConsole::ActionNames(), (std::vector<std::string>{"清空存档", "skip"}));
    rt::DebugConsole::RunAction("清空存档");
    rt::DebugConsole::RunAction("skip");
    EXPECT_EQ(ran, (std::vector<std::string>{"clear again", "skip"}));
    EXPECT_TRUE(rt::DebugConsole::HasAction("skip"));
    EXPECT_FALSE(rt::DebugConsole::HasAction("Skip"));
}

TEST_F(DebugConsoleTest, AnUnknownNameFailsNamingItAndTheActions) {
    const struct {
        std::vector<std::string> registered;
        std::string message;
    } cases[] = {
        {{}, "no debug console action '清空'; none is registered"},
        {{"清空存档", "skip"}, "no debug console action '清空'; the actions are: 清空存档, skip"},
    };
    for (const auto& c : cases) {
        rt::ResetDebugConsoleForTests();
        bool ran = false;
        for (const std::string& name : c.registered)
            rt::DebugConsole::RegisterAction(name, [&] { ran = true; });
        try {
            rt::DebugConsole::RunAction("清空");
            ADD_FAILURE() << "an unknown action ran";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_FALSE(ran);
    }
}

// A logger over one ring sink, as the overlay hangs one under every logger of the program.
std::shared_ptr<spdlog::logger> LoggerOver(const std::shared_ptr<rt::LogRingSink>& ring) {
    auto logger = std::make_shared<spdlog::logger>("game", ring);
    logger->set_level(spdlog::level::trace);
    return logger;
}

TEST(LogRingSinkTest, KeepsTheNewestLinesOldestFirstWithinItsCapacity) {
    auto ring = std::make_shared<rt::LogRingSink>(3);
    auto logger = LoggerOver(ring);
    EXPECT_TRUE(ring->Snapshot().empty());
    for (int i = 1; i <= 5; ++i) logger->info("line {0}", i);

    const std::vector<std::string> lines = ring->Snapshot();
    ASSERT_EQ(lines.size(), 3u);
    const char* expected[] = {"[game] [info] line 3", "[game] [info] line 4", "[game] [info] line 5"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // "12:04:05 [game] [info] line 3": the time, then the logger, the level and the text, no line break.
        EXPECT_EQ(lines[i].substr(9), expected[i]) << lines[i];
        EXPECT_EQ(lines[i][2], ':');
    }
}

TEST(LogRingSinkTest, CutsALongLineAtACharacterBoundaryAndMarksIt) {
    auto ring = std::make_shared<rt::LogRingSink>(2);
    auto logger = LoggerOver(ring);
    std::string longText;
    for (int i = 0; i < 300; ++i) longText += "存";  // 3 bytes each
    logger->warn("{0}", longText);

    const std::string line = ring->Snapshot().at(0);
    EXPECT_LE(line.size(), rt::LogRingSink::kMaxLineBytes);
    EXPECT_GT(line.size(), rt::LogRingSink::kMaxLineBytes - 8);
    ASSERT_GE(line.size(), 3u);
    EXPECT_EQ(line.substr(line.size() - 3), "…");
    // Every character before the mark is whole: the text after the prefix is a run of "存".
    const std::string text = line.substr(line.find("] ", line.find("[warning]")) + 2);
    const std::string kept = text.substr(0, text.size() - 3);
    EXPECT_EQ(kept.size() % 3, 0u);
    for (std::size_t i = 0; i < kept.size(); i += 3) ASSERT_EQ(kept.substr(i, 3), "存") << i;
}

}  // namespace
