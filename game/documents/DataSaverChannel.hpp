#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace civic::engine {
class Application;
}

namespace civic::game {

/// The one write queue of one document file, shared by every DataSaver of that file (see DataSaver
/// for the rules it keeps). A single worker drains the queue: the oldest text is taken out under the
/// queue's lock and written to the temporary file on a background thread; the thread posts its end
/// to the main thread, which swaps the file in, logs, and takes the next text. The queue's lock guards
/// the queue only; everything else is touched on the main thread alone.
class DataSaverChannel : public std::enable_shared_from_this<DataSaverChannel> {
public:
    DataSaverChannel(engine::Application& app, std::filesystem::path saveFilePath, std::filesystem::path tempFilePath);
    /// Writes what is left (Flush) before the queue goes.
    ~DataSaverChannel();
    DataSaverChannel(const DataSaverChannel&) = delete;
    DataSaverChannel& operator=(const DataSaverChannel&) = delete;

    engine::Application& App() const { return _app; }
    const std::filesystem::path& SaveFilePath() const { return _saveFilePath; }
    const std::filesystem::path& TempFilePath() const { return _tempFilePath; }

    void RequestSave(std::string jsonData);
    /// Waits for the write in flight, swaps it in, then writes every queued text here, in order.
    void Flush();
    bool IsSaving() const { return _isSaving; }

private:
    struct Outcome {
        bool Written = false;
        std::string Error;
    };

    static Outcome WriteTemporary(const std::filesystem::path& path, const std::string& text);
    /// Takes the oldest text and starts its background write; clears isSaving when none is left.
    void StartNext();
    /// Posted by the background write; stale when a Flush has taken that write over.
    void OnWritten(std::uint64_t generation);
    /// Swaps the written temporary file in and logs the result.
    void Finish(const Outcome& outcome);
    std::optional<std::string> TakeOldest();

    engine::Application& _app;
    const std::filesystem::path _saveFilePath;
    const std::filesystem::path _tempFilePath;
    std::mutex _queueLock;
    std::deque<std::string> _saveQueue;
    bool _isSaving = false;
    std::future<Outcome> _inFlight;
    /// Tells the posted notice of the write in flight from the notice of one a Flush already took.
    std::uint64_t _generation = 0;
};

} // namespace civic::game
