/*
 * Builds the loggers over one shared sink, each piece on first use. SharedLogger takes its sink
 * from LogSinks(), whose first call makes it with the console as first child.
 */
#include "platform/engine/engine_log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace rt {

spdlog::logger& EngineLog() {
    static const std::shared_ptr<spdlog::logger> logger = SharedLogger("engine");
    return *logger;
}

const std::shared_ptr<spdlog::sinks::dist_sink_mt>& LogSinks() {
    static const std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = [] {
        auto dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
        dist->add_sink(ConsoleLogSink());
        return dist;
    }();
    return sinks;
}

const spdlog::sink_ptr& ConsoleLogSink() {
    static const spdlog::sink_ptr console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    return console;
}

std::shared_ptr<spdlog::logger> SharedLogger(const std::string& name) {
    if (std::shared_ptr<spdlog::logger> existing = spdlog::get(name)) return existing;
    auto logger = std::make_shared<spdlog::logger>(name, LogSinks());
    // Applies spdlog's global formatter, level and flush level, and registers the logger so that
    // the next call finds it by name.
    spdlog::initialize_logger(logger);
    return logger;
}

void RouteDefaultLoggerToLogSinks() {
    const std::shared_ptr<spdlog::logger> old = spdlog::default_logger();
    // A repeated call finds the default logger already over the shared sink and stops here.
    if (old->sinks().size() == 1 && old->sinks()[0] == LogSinks()) return;
    auto logger = std::make_shared<spdlog::logger>(old->name(), LogSinks());
    logger->set_level(old->level());
    logger->flush_on(old->flush_level());
    spdlog::set_default_logger(logger);
}

}  // namespace rt
