// libFuzzer entry for the save loader: every input is decoded as an editor-mode save (plain JSON)
// and as a device save scrambled with a fixed key. Decode must answer a record or nullopt for any
// bytes, never throw, crash, hang or read past the input. A record it answers must survive a save
// and a load unchanged, or the player would lose progress on the next auto-save.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/save/save_file_codec.h"

namespace {

// The key the device seed (corpus/save/device_mode.dat) was scrambled with: the UTF-8 bytes of
// the device identifier "fuzz-device-0001".
constexpr std::uint8_t kDeviceKey[] = {'f', 'u', 'z', 'z', '-', 'd', 'e', 'v',
                                       'i', 'c', 'e', '-', '0', '0', '0', '1'};

void DecodeAndCheck(std::string_view bytes, bool editorMode) {
    const std::optional<Game::PersistenceData> loaded =
        Game::SaveFileCodec::Decode(bytes, kDeviceKey, editorMode);
    if (!loaded) return;
    const std::optional<Game::PersistenceData> reloaded = Game::SaveFileCodec::Decode(
        Game::SaveFileCodec::Encode(*loaded, kDeviceKey, editorMode), kDeviceKey, editorMode);
    if (!reloaded || !(*reloaded == *loaded)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DecodeAndCheck(bytes, true);
    DecodeAndCheck(bytes, false);
    return 0;
}
