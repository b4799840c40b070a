#pragma once

// The in-game debug console: named developer actions run by name (a button in the window's overlay, or
// busgame --console NAME headless), and the log view of recent lines the overlay shows.
#include "platform/debug_console/debug_console.h"
#include "platform/debug_console/log_ring_sink.h"
