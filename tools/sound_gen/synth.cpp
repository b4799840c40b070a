/*
 * Builds sounds as vectors of float samples. Tone, Sweep and Noise each create a signal, and the
 * other functions change one in place, so a sound is made by chaining calls. Harmonics and mixing
 * can push samples past 1, so Normalise belongs after them.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

Signal Tone(double hz, double seconds, const std::vector<double>& harmonics) {
    Signal s(Samples(seconds));
    for (size_t i = 0; i < s.size(); ++i) {
        double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / kSampleRate;
        double v = std::sin(phase);
        // Index h holds the harmonic h + 2: {0.3, 0, 0.1} adds 0.3 of 2x, nothing at 3x and 0.1 of
        // 4x.
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(phase * static_cast<double>(h + 2));
        s[i] = static_cast<float>(v);
    }
    return s;
}

Signal Sweep(double fromHz, double toHz, double seconds) {
    Signal s(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / static_cast<double>(s.size());
        // Adding up the phase step by step keeps the wave continuous while the frequency changes.
        // From 140 to 45 Hz, the halfway point is at about 79 Hz.
        phase += 2 * std::numbers::pi * fromHz * std::pow(toHz / fromHz, t) / kSampleRate;
        s[i] = static_cast<float>(std::sin(phase));
    }
    return s;
}

Signal Noise(double seconds, double cutoffHz, std::uint32_t seed) {
    Signal s(Samples(seconds));
    double a = 1 - std::exp(-2 * std::numbers::pi * cutoffHz / kSampleRate);
    double y = 0;
    std::uint32_t state = seed;
    for (float& v : s) {
        state = state * 1664525u + 1013904223u;  // the same sequence on every platform
        // The top 24 bits become a value from -1 to just under 1.
        double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        y += a * (white - y);
        v = static_cast<float>(y);
    }
    return s;
}

void Envelope(Signal& s, double attack, double decay) {
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        // During the attack the max holds the exponential at 1, so only the rise acts.
        s[i] *= static_cast<float>(rise * std::exp(-std::max(0.0, t - attack) / decay));
    }
}

void FadeTail(Signal& s, double seconds) {
    int n = std::min(static_cast<int>(s.size()), Samples(seconds));
    // i counts back from the end, so the very last sample is multiplied by 0.
    for (int i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Scale(Signal& s, float gain) {
    for (float& v : s) v *= gain;
}

void MixInto(Signal& into, const Signal& other, double at) {
    size_t start = static_cast<size_t>(Samples(at));
    if (into.size() < start + other.size()) into.resize(start + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); ++i) into[start + i] += other[i];
}

void Normalise(Signal& s, float peak) {
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::abs(v));
    // An empty or silent signal is left alone, which avoids dividing by zero.
    if (loudest > 0) Scale(s, peak / loudest);
}

}  // namespace soundgen
