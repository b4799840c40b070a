/*
 * Checks what text and level Game::Log writes and which logger receives it: the framework log
 * while a root exists, the engine log otherwise. The fixture attaches a capturing sink to both
 * loggers, so each test can also assert that the other one stayed silent. The same table of cases
 * runs against both destinations.
 */
#include "core/log.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/core_world.h"
#include "platform/engine/engine_log.h"
#include "platform/framework/framework_log.h"

namespace {

struct Line {
    spdlog::level::level_enum level;
    std::string text;
    // Lets whole vectors of lines be compared, so an extra or missing line fails as well.
    bool operator==(const Line&) const = default;
};

// Keeps the raw text and level of every line written to the logger it is attached to.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Line> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view that is not null-terminated and belongs to the caller, so it is
        // copied by pointer and length.
        lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

class LogTest : public test::CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        Attach(rt::EngineLog(), engineSink);
        Attach(rt::FrameworkLog(), frameworkSink);
    }
    void TearDown() override {
        // The loggers outlive the test, so the sinks are taken off again; otherwise they would
        // pile up from test to test.
        Detach(rt::EngineLog(), engineSink);
        Detach(rt::FrameworkLog(), frameworkSink);
        CoreWorld::TearDown();
    }

    static void Attach(spdlog::logger& logger, const std::shared_ptr<CaptureSink>& sink) {
        logger.sinks().push_back(sink);
    }
    static void Detach(spdlog::logger& logger, const std::shared_ptr<CaptureSink>& sink) {
        // Compares the shared pointers, so only this fixture's sink goes and the logger's own
        // sinks stay.
        std::erase(logger.sinks(), sink);
    }

    std::shared_ptr<CaptureSink> engineSink = std::make_shared<CaptureSink>();
    std::shared_ptr<CaptureSink> frameworkSink = std::make_shared<CaptureSink>();
};

struct LogCase {
    const char* label;
    // Deferred, so the same call can be made with and without a root.
    std::function<void()> write;
    Line expected;
};

const LogCase kCases[] = {
    {"Info", [] { Game::Log::Info("coins 12"); }, {spdlog::level::info, "coins 12"}},
    {"InfoOfAValue", [] { Game::Log::Info(3.5); }, {spdlog::level::info, "3.5"}},
    {"Error", [] { Game::Log::Error(std::string("save failed")); }, {spdlog::level::err, "save failed"}},
    {"ErrorOfAValue", [] { Game::Log::Error(404); }, {spdlog::level::err, "404"}},
    {"Advertisement",
     [] { Game::Log::LogAdvertisement("no provider"); },
     {spdlog::level::info, "ADVERTISEMENT: no provider"}},
    {"EventReport", [] { Game::Log::LogEventReport("x", "y"); }, {spdlog::level::info, "打点x: y"}},
};

TEST_F(LogTest, WritesToTheEngineLogWithoutARoot) {
    for (const LogCase& c : kCases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so the comparison sees only the line written by this one.
        engineSink->lines.clear();
        c.write();
        EXPECT_EQ(engineSink->lines, (std::vector<Line>{c.expected}));
    }
    EXPECT_TRUE(frameworkSink->lines.empty());
}

TEST_F(LogTest, WritesToTheFrameworkLogWhileTheRootExists) {
    AddRoot();
    for (const LogCase& c : kCases) {
        SCOPED_TRACE(c.label);
        frameworkSink->lines.clear();
        c.write();
        EXPECT_EQ(frameworkSink->lines, (std::vector<Line>{c.expected}));
    }
    EXPECT_TRUE(engineSink->lines.empty());

    rt::Object::Destroy(spine);
    // The destruction needs a frame to take effect. The destination is chosen on each call, so the
    // next line goes to the engine log again.
    Step();
    Game::Log::Info("after");
    EXPECT_EQ(engineSink->lines, (std::vector<Line>{{spdlog::level::info, "after"}}));
}

}  // namespace
