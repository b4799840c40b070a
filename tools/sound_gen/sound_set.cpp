#include "sound_set.h"

#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

// Brake release: a soft burst of air, bright at first and settling.
Signal BrakeHiss() {
    Signal s = Noise(0.6, 5000, 7);
    Signal low = Noise(0.6, 900, 11);
    MixInto(s, low, 0);
    Envelope(s, 0.02, 0.18);
    FadeTail(s, 0.1);
    Normalise(s, 0.45f);
    return s;
}

// Passenger aboard: a two-note "ding-dong" (E6 then C6), bell-like with a touch of the octave.
Signal DoorChime() {
    Signal s;
    Signal ding = Tone(1318.5, 0.45, {0.3, 0, 0.1});
    Envelope(ding, 0.005, 0.16);
    Signal dong = Tone(1046.5, 0.6, {0.3, 0, 0.1});
    Envelope(dong, 0.005, 0.22);
    MixInto(s, ding, 0);
    MixInto(s, dong, 0.28);
    FadeTail(s, 0.08);
    Normalise(s, 0.5f);
    return s;
}

// Coins landing on the counter: a quick run of bright metallic ticks, rising a little.
Signal CoinTick() {
    Signal s;
    const double pitches[] = {2093.0, 2349.3, 2637.0, 2793.8, 3136.0};
    for (int i = 0; i < 5; ++i) {
        Signal tick = Tone(pitches[i], 0.09, {0, 0.25});
        Envelope(tick, 0.001, 0.025);
        Scale(tick, 1.0f - 0.1f * static_cast<float>(i));
        MixInto(s, tick, 0.07 * i);
    }
    FadeTail(s, 0.03);
    Normalise(s, 0.45f);
    return s;
}

// A button press: one short, soft blip.
Signal Click() {
    Signal s = Tone(1600, 0.05, {0.2});
    Envelope(s, 0.001, 0.012);
    FadeTail(s, 0.01);
    Normalise(s, 0.5f);
    return s;
}

// Hitting a traffic car: a low falling thump with a burst of grit.
Signal CrashThud() {
    Signal s = Sweep(140, 45, 0.5);
    Envelope(s, 0.003, 0.12);
    Signal grit = Noise(0.25, 1800, 23);
    Envelope(grit, 0.001, 0.05);
    Scale(grit, 0.8f);
    MixInto(s, grit, 0);
    FadeTail(s, 0.08);
    Normalise(s, 0.7f);
    return s;
}

// Idle-to-revving diesel drone for the loop; the game raises its pitch with speed. 80 Hz with its
// harmonics and a 12 Hz throb: whole cycles in 0.5 s, so the end meets the start.
Signal EngineHum() {
    Signal s = Tone(80, 0.5, {0.6, 0.35, 0.2, 0.1});
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        s[i] *= static_cast<float>(0.8 + 0.2 * std::sin(2 * std::numbers::pi * 12 * t));
    }
    Normalise(s, 0.5f);
    return s;
}

// A won level: a rising C-major arpeggio ending on a held chord.
Signal WinJingle() {
    Signal s;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        Signal note = Tone(notes[i], i < 3 ? 0.3 : 0.9, {0.35, 0.1});
        Envelope(note, 0.008, i < 3 ? 0.12 : 0.35);
        MixInto(s, note, 0.13 * i);
    }
    for (double hz : {523.25, 659.25, 783.99}) {
        Signal held = Tone(hz, 0.8, {0.2});
        Envelope(held, 0.02, 0.3);
        Scale(held, 0.35f);
        MixInto(s, held, 0.39);
    }
    FadeTail(s, 0.15);
    Normalise(s, 0.6f);
    return s;
}

}  // namespace

std::vector<Sound> MakeSoundSet() {
    return {
        {"BrakeHiss.wav", BrakeHiss()}, {"Click.wav", Click()},           {"CoinTick.wav", CoinTick()},
        {"CrashThud.wav", CrashThud()}, {"DoorChime.wav", DoorChime()},   {"EngineHum.wav", EngineHum()},
        {"WinJingle.wav", WinJingle()},
    };
}

}  // namespace soundgen
