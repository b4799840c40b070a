#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/audio/sdl/audio_device.h"

namespace rt {

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms at 44.1 kHz

// Plays the mixer on an SDL device opened at exactly 44.1 kHz stereo float (SDL converts for the
// hardware). Closing the device (in the destructor) waits for the callback to finish, so the mixer is
// never read after the output is gone.
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() : AudioOutput(kRate) {}
    ~SdlAudioOutput() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsSilent() const override { return false; }

    // False, with SDL's reason in SDL_GetError(), when no device opens.
    bool Open() {
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kBufferFrames;
        want.callback = &Callback;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioOutput*>(self)->mixer().Mix(reinterpret_cast<float*>(stream),
                                                        bytes / static_cast<int>(2 * sizeof(float)));
    }

    SDL_AudioDeviceID device_ = 0;
};

bool DummyDriverAsked() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

// Warns on the first failure of the process only: a run that reopens finds the same missing device.
std::unique_ptr<AudioOutput> Silent(const char* why) {
    static bool warned = false;
    if (!warned) spdlog::warn("no sound: {0}", why);
    warned = true;
    return std::make_unique<NullAudioOutput>();
}

}  // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || DummyDriverAsked()) return std::make_unique<NullAudioOutput>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent(SDL_GetError());

    auto output = std::make_unique<SdlAudioOutput>();
    if (!output->Open()) return Silent(SDL_GetError());  // the output's destructor quits the subsystem
    return output;
}

}  // namespace rt
