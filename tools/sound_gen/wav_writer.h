#pragma once

#include <string>

#include "synth.h"

namespace soundgen {

// The bytes of a mono 16-bit PCM WAV file of `s` at kSampleRate (samples clamped to -1 … 1).
std::string WavBytes(const Signal& s);

}  // namespace soundgen
