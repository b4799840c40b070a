#pragma once

#include <spdlog/logger.h>
#include <spdlog/sinks/dist_sink.h>

#include <memory>
#include <string>

namespace rt {

// The engine's own log (the framework keeps another, see framework/log.h).
spdlog::logger& EngineLog();

// The one sink every logger of the program writes through. It hands each line to its children, each
// filtering by its own level: the console (stderr) from the start, and whatever the program adds, such
// as a run's log file. A logger's own level must let through what the most talkative child takes.
const std::shared_ptr<spdlog::sinks::dist_sink_mt>& LogSinks();
// The console child of LogSinks(): stderr, coloured on a terminal.
const spdlog::sink_ptr& ConsoleLogSink();

// The logger `name` over LogSinks(), made and registered with spdlog on first use, so spdlog's
// set_level and flush_on reach it. Main thread only when first made.
std::shared_ptr<spdlog::logger> SharedLogger(const std::string& name);
// Makes spdlog's default logger (spdlog::info and the like) one over LogSinks(), at its old level.
void RouteDefaultLoggerToLogSinks();

}  // namespace rt
