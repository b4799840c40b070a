#pragma once

#include <spdlog/logger.h>

namespace rt {

// The engine's own log (the framework keeps another, see framework/log.h).
spdlog::logger& EngineLog();

}  // namespace rt
