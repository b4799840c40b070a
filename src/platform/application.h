#pragma once

// Platform facts: the data folder, the device identifier, the application's version and
// identifier, and the editor flag.
#include "platform/app_facts/application.h"
