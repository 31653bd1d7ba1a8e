#pragma once

#include "engine/EngineSystem.hpp"

#include <filesystem>
#include <map>
#include <memory>

namespace civic::engine {
class Application;
}

namespace civic::game {

class DataSaverChannel;

/// The write queues of the JSON documents of one application, one per file: the savers of one file
/// share its queue, so no two of them ever write the same file. It is a host system, added with the
/// first saver, so that pausing, losing focus and quitting write every queue out before the host
/// commits its settings, whichever objects own the savers.
class DataSaverRegistry : public engine::EngineSystem {
public:
    /// The registry of `app`, added on first use.
    static DataSaverRegistry& Of(engine::Application& app);

    explicit DataSaverRegistry(engine::Application& app) : _app(app) {}

    /// The queue of the file `saveFilePath` (staged in `tempFilePath`), made when none is alive.
    std::shared_ptr<DataSaverChannel> Acquire(const std::filesystem::path& saveFilePath,
                                              const std::filesystem::path& tempFilePath);
    /// Writes out every live queue.
    void FlushAll();

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    engine::Application& _app;
    std::map<std::filesystem::path, std::weak_ptr<DataSaverChannel>> _channels;
};

} // namespace civic::game
