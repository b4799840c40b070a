/*
 * Prefixes the game's log lines where needed and passes them through Write to a logger.
 */
#include "core/log.h"

#include <spdlog/logger.h>

#include "core/framework.h"
#include "platform/engine/engine_log.h"
#include "platform/framework/framework_log.h"

namespace Game {

namespace {

void Write(spdlog::level::level_enum level, std::string_view line) {
    // Chosen anew for each line, so output switches logs as soon as the root appears or goes.
    spdlog::logger& logger = Framework::FrameworkActiviting() ? rt::FrameworkLog() : rt::EngineLog();
    logger.log(level, line);
}

}  // namespace

void Log::Info(std::string_view info) {
    Write(spdlog::level::info, info);
}

void Log::Error(std::string_view error) {
    Write(spdlog::level::err, error);
}

void Log::LogAdvertisement(std::string_view info) {
    // The formatted temporary outlives the call, so the view stays valid.
    Write(spdlog::level::info, fmt::format("ADVERTISEMENT: {0}", info));
}

void Log::LogEventReport(std::string_view eventName, std::string_view info) {
    Write(spdlog::level::info, fmt::format("打点{0}: {1}", eventName, info));
}

}  // namespace Game
