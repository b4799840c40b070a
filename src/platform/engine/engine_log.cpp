#include "platform/engine/engine_log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace rt {

spdlog::logger& EngineLog() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto existing = spdlog::get("engine");
        return existing ? existing : spdlog::stderr_color_mt("engine");
    }();
    return *logger;
}

}  // namespace rt
