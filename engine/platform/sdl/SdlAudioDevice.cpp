#include "engine/platform/sdl/SdlAudioDevice.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/platform/sdl/SdlContext.hpp"

#include <SDL.h>

namespace civic::engine {
namespace {

constexpr int WantedRate = AudioMixer::DefaultOutputRate;
/// About 21 ms at 48 kHz: short enough for a button click to feel immediate.
constexpr Uint16 BufferFrames = 1024;

void SetError(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
}

void QuitAudio()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SetError(error, std::string("no audio driver: ") + SDL_GetError());
        SDL_ClearError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    SDL_AudioSpec wanted{};
    wanted.freq = WantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = BufferFrames;
    wanted.callback = &SdlAudioDevice::Fill;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // SDL converts rate and format for the card; the mixer keeps to one layout.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        SetError(error, std::string("cannot open the sound device: ") + SDL_GetError());
        SDL_ClearError();
        SdlContext::PinLibrariesForLeakChecks();
        QuitAudio();
        return nullptr;
    }
    device->_device = id;
    device->_rate = obtained.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->_driver = driver ? driver : "sdl";
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (_device != 0) {
        // Closing waits for the callback to return, so the mixer is never read after this.
        SDL_CloseAudioDevice(_device);
        SdlContext::PinLibrariesForLeakChecks();
        QuitAudio();
    }
}

void SdlAudioDevice::SetPaused(bool paused)
{
    if (_device != 0)
        SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void SdlAudioDevice::Fill(void* self, std::uint8_t* stream, int bytes)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    device->_mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace civic::engine
