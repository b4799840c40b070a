/*
 * Builds the whole WAV file in memory, a 44-byte header and then the samples, with Put appending
 * each number low byte first whatever the machine's byte order.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace soundgen {

namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

std::string WavBytes(const Signal& s) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    std::string out = "RIFF";
    // Counts what follows this field: 36 more header bytes and the samples.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, kSampleRate, 4);
    Put(out, kSampleRate * 2, 4);  // bytes a second
    Put(out, 2, 2);                // bytes a frame
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float v : s) {
        // Clamping first keeps the result within 16 bits: 1 gives 32767.
        auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

}  // namespace soundgen
