#include "engine/Platform.hpp"

#include "engine/audio/NullAudioDevice.hpp"

namespace civic::engine {

std::unique_ptr<AudioDevice> Platform::OpenAudioDevice(AudioMixer& /*mixer*/, std::string* /*error*/)
{
    return std::make_unique<NullAudioDevice>();
}

} // namespace civic::engine
