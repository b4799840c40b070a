/*
 * Turns elapsed seconds into whole mixer frames: 0.016 s is 705.6, so 705 are mixed and 0.6
 * carried.
 */
#include <cmath>

#include "platform/audio/audio_output.h"

namespace rt {

void NullAudioOutput::Pump(double seconds) {
    if (seconds <= 0) return;
    owedFrames_ += seconds * mixer().sampleRate();
    double whole = std::floor(owedFrames_);
    owedFrames_ -= whole;
    mixer().Mix(nullptr, static_cast<int>(whole));
}

}  // namespace rt
