#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// Sample rate of every generated sound (Hz).
constexpr int kSampleRate = 22050;

// A mono signal in -1 … 1 at kSampleRate.
using Signal = std::vector<float>;

// Samples in `seconds`, rounded to the nearest.
int Samples(double seconds);

// A tone of `hz` with harmonics at 2x, 3x … of the given relative amplitudes, phase 0 at the start.
Signal Tone(double hz, double seconds, const std::vector<double>& harmonics = {});
// A tone whose frequency glides exponentially from `fromHz` to `toHz`.
Signal Sweep(double fromHz, double toHz, double seconds);
// White noise from a fixed-seed generator (the same every run), low-passed with a one-pole filter whose
// cut-off is `cutoffHz`.
Signal Noise(double seconds, double cutoffHz, std::uint32_t seed);

// Multiplies by an envelope that rises linearly over `attack` seconds, then decays exponentially with
// time constant `decay` (s).
void Envelope(Signal& s, double attack, double decay);
// Fades the last `seconds` linearly to silence, so a one-shot never ends on a click.
void FadeTail(Signal& s, double seconds);
void Scale(Signal& s, float gain);
// Adds `other` into `into` starting `at` seconds in, lengthening `into` when needed.
void MixInto(Signal& into, const Signal& other, double at);
// Scales so the loudest sample is `peak`.
void Normalise(Signal& s, float peak);

}  // namespace soundgen
