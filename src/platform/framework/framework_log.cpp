/*
 * Creates the logger on the first call and keeps a shared pointer to it, so the returned reference
 * stays valid.
 */
#include "platform/framework/framework_log.h"

#include "platform/engine/engine_log.h"

namespace rt {

spdlog::logger& FrameworkLog() {
    static const std::shared_ptr<spdlog::logger> logger = SharedLogger("framework");
    return *logger;
}

}  // namespace rt
