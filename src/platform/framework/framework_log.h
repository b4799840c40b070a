#pragma once

#include <spdlog/logger.h>

namespace rt {

// The application framework's log; the game writes here while its application root exists.
spdlog::logger& FrameworkLog();

}  // namespace rt
