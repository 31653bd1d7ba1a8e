#include "engine/Platform.hpp"

#include "engine/audio/NullAudioDevice.hpp"

namespace civic::engine {

std::unique_ptr<AudioDevice> Platform::OpenAudioDevice(AudioMixer& /*mixer*/, std::string* /*error*/)
{
    return std::make_unique<NullAudioDevice>();
}

bool Platform::SetClipboardText(std::string_view /*text*/, std::string* error)
{
    if (error)
        *error = "this platform has no clipboard";
    return false;
}

std::optional<std::string> Platform::ClipboardText() { return std::nullopt; }

} // namespace civic::engine
