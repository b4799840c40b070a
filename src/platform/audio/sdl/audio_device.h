#pragma once

#include <memory>

#include "platform/audio/audio_output.h"

namespace rt {

// The run's sound output: an SDL audio device (44.1 kHz stereo float, mixed on SDL's audio thread) when
// the run has a window, or the null output when it is headless (SDL video not started), when
// SDL_AUDIODRIVER is "dummy", or when no device opens. A failure to open is logged once, at warning
// level; the run goes on silent. Never throws for want of a sound card.
std::unique_ptr<AudioOutput> OpenAudioOutput();

}  // namespace rt
