/*
 * Finds the live channel of a file, or makes one, and flushes them all when the application
 * pauses, loses focus or quits. Its entries are weak, so the savers decide how long a channel
 * lives.
 */
#include "game/documents/DataSaverRegistry.hpp"

#include "engine/Application.hpp"
#include "game/documents/DataSaverChannel.hpp"

namespace civic::game {

DataSaverRegistry& DataSaverRegistry::Of(engine::Application& app)
{
    if (auto* registry = app.GetSystem<DataSaverRegistry>())
        return *registry;
    return app.AddSystem<DataSaverRegistry>(app);
}

std::shared_ptr<DataSaverChannel> DataSaverRegistry::Acquire(const std::filesystem::path& saveFilePath,
                                                             const std::filesystem::path& tempFilePath)
{
    // A new path gets an empty entry here; lock returns null for it just as for an expired one, so
    // both cases lead to a fresh channel.
    auto& slot = _channels[saveFilePath];
    if (auto channel = slot.lock())
        return channel;
    auto channel = std::make_shared<DataSaverChannel>(_app, saveFilePath, tempFilePath);
    slot = channel;
    return channel;
}

void DataSaverRegistry::FlushAll()
{
    for (auto it = _channels.begin(); it != _channels.end();) {
        if (auto channel = it->second.lock()) {
            channel->Flush();
            ++it;
        } else {
            // Erase already returns the following entry, so only the other branch advances.
            it = _channels.erase(it);
        }
    }
}

void DataSaverRegistry::OnApplicationPause(bool paused)
{
    if (paused)
        FlushAll();
}

void DataSaverRegistry::OnApplicationFocus(bool focused)
{
    if (!focused)
        FlushAll();
}

void DataSaverRegistry::OnApplicationQuit() { FlushAll(); }

} // namespace civic::game
