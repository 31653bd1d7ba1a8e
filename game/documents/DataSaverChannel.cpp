/*
 * Writes queued texts one at a time: StartNext passes the oldest to a background thread, whose
 * posted notice reaches OnWritten, which finishes the file and starts the next. Flush breaks into
 * this cycle, takes over the write in flight and drains the rest on the calling thread. All writes
 * share one temporary file, so each must be finished before the next begins.
 */
#include "game/documents/DataSaverChannel.hpp"

#include "engine/Application.hpp"
#include "engine/Files.hpp"
#include "engine/Log.hpp"
#include "game/documents/DataSaver.hpp"

#include <utility>

namespace civic::game {

DataSaverChannel::DataSaverChannel(engine::Application& app, std::filesystem::path saveFilePath,
                                   std::filesystem::path tempFilePath)
    : _app(app), _saveFilePath(std::move(saveFilePath)), _tempFilePath(std::move(tempFilePath))
{
}

DataSaverChannel::~DataSaverChannel() { Flush(); }

void DataSaverChannel::RequestSave(std::string jsonData)
{
    {
        std::lock_guard lock(_queueLock);
        _saveQueue.push_back(std::move(jsonData));
    }
    // While a write is in flight, OnWritten picks this text up later; starting it here would
    // overwrite the temporary file in use.
    if (!_isSaving)
        StartNext();
}

std::optional<std::string> DataSaverChannel::TakeOldest()
{
    std::lock_guard lock(_queueLock);
    if (_saveQueue.empty())
        return std::nullopt;
    std::string text = std::move(_saveQueue.front());
    _saveQueue.pop_front();
    return text;
}

DataSaverChannel::Outcome DataSaverChannel::WriteTemporary(const std::filesystem::path& path, const std::string& text)
{
    Outcome outcome;
    outcome.Written = engine::WriteFileDurably(path, text, &outcome.Error);
    return outcome;
}

void DataSaverChannel::StartNext()
{
    auto text = TakeOldest();
    if (!text) {
        _isSaving = false;
        return;
    }
    _isSaving = true;
    const std::uint64_t generation = ++_generation;
    // The thread holds no reference to this queue: a queue that goes first waits for the write in its
    // destructor (through the future), and the notice then finds no queue to call.
    _inFlight = std::async(std::launch::async, [app = &_app, weak = weak_from_this(), path = _tempFilePath,
                                                text = std::move(*text), generation] {
        Outcome outcome = WriteTemporary(path, text);
        app->PostToMainThread([weak, generation] {
            if (auto channel = weak.lock())
                channel->OnWritten(generation);
        });
        return outcome;
    });
}

void DataSaverChannel::OnWritten(std::uint64_t generation)
{
    // If Flush took over write 4, the generation is at least 5 when notice 4 arrives, so it
    // neither finishes that write twice nor starts another.
    if (generation != _generation || !_inFlight.valid())
        return;
    // The notice is posted before the task returns its outcome, so this may wait briefly for the
    // thread to end.
    Finish(_inFlight.get());
    StartNext();
}

void DataSaverChannel::Finish(const Outcome& outcome)
{
    std::string error = outcome.Error;
    // The rename runs only after a complete write; on failure the previous document stays, and the
    // text is logged as failed, not queued again.
    if (outcome.Written && engine::MoveFileDurably(_tempFilePath, _saveFilePath, &error)) {
        engine::Log::Info(DataSaver::SavedMessage);
        return;
    }
    engine::Log::Error(std::string(DataSaver::SaveErrorPrefix) + error);
}

void DataSaverChannel::Flush()
{
    if (_inFlight.valid()) {
        // The posted notice of this write finds the generation moved on and leaves it alone.
        ++_generation;
        // Waiting here frees the temporary file before the loop below reuses it.
        Finish(_inFlight.get());
    }
    while (auto text = TakeOldest())
        Finish(WriteTemporary(_tempFilePath, *text));
    _isSaving = false;
}

} // namespace civic::game
