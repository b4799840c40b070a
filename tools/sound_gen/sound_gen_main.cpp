// Writes the game's sound set as WAV files into the given folder (assets/Game/Sound).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sound_set.h"
#include "wav_writer.h"

// Returns 2 for a wrong argument count and 1 at the first file that fails, leaving the rest
// unwritten.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_gen <output folder>\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const soundgen::Sound& sound : soundgen::MakeSoundSet()) {
        std::ofstream file(folder / sound.fileName, std::ios::binary);
        file << soundgen::WavBytes(sound.signal);
        // A stream that failed to open ignores the write and stays failed, so this one test covers
        // the open too.
        if (!file) {
            std::fprintf(stderr, "sound_gen: cannot write %s\n", (folder / sound.fileName).c_str());
            return 1;
        }
    }
    return 0;
}
