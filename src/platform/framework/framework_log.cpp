#include "platform/framework/framework_log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace rt {

spdlog::logger& FrameworkLog() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto existing = spdlog::get("framework");
        return existing ? existing : spdlog::stderr_color_mt("framework");
    }();
    return *logger;
}

}  // namespace rt
