#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

// One file of the set: its name in the asset store's Sound folder and its samples.
struct Sound {
    std::string fileName;
    Signal signal;
};

// The game's sound set, in file-name order. Everything is synthesised, so the same build writes the
// same bytes every run. The engine hum is a seamless loop (whole cycles of every partial).
std::vector<Sound> MakeSoundSet();

}  // namespace soundgen
