#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace civic::engine {
class Application;
}

namespace civic::game {

class DataSaverChannel;

/// What reading a document's file found.
struct DocumentRead {
    enum class Outcome {
        /// No file under the document's name (a first start).
        Missing,
        /// A file is there but could not be read (permissions, I/O); `Error` says why.
        Unreadable,
        Read,
    };
    Outcome What = Outcome::Missing;
    std::string Text;
    std::string Error;
};

/// The queued saver of one whole JSON document in the application's persistent data folder: the file
/// `<name>.json`, staged while a save is under way in `<name>_temp.json` beside it. Callers hand it
/// finished text and parse what it returns; it knows nothing of the content.
///
/// Every requested snapshot is written, in the order requested: the text goes to the temporary file
/// in the background (flushed to disk there), then, back on the main thread, the temporary file is
/// renamed over the document and the folder is flushed, so that a failed or interrupted write never
/// damages the last good file and a power cut never leaves an empty one. The temporary file is never
/// read; a leftover one is overwritten by the next save.
///
/// All savers of one file in one application share a single queue: constructing a second saver for a
/// name joins the first one's queue, so two writers never race on the same temporary file. The queue
/// finishes the write in flight and writes the rest of itself at once, in order, when the application
/// pauses, loses focus or quits (see DataSaverRegistry) and when its last saver is destroyed; a
/// snapshot is therefore never left only in the temporary file by an orderly stop.
///
/// Main thread only, like its owners; a saver must not outlive its application.
class DataSaver {
public:
    static constexpr std::string_view Extension = ".json";
    static constexpr std::string_view TempSuffix = "_temp.json";

    static constexpr std::string_view NoSaveFileMessage = "No save file found.";
    static constexpr std::string_view LoadErrorPrefix = "Error loading game: ";
    static constexpr std::string_view SaveErrorPrefix = "Error saving game: ";
    static constexpr std::string_view SavedMessage = "Game saved successfully.";

    /// The saver of `<fileName>.json` in `app`'s data folder.
    DataSaver(engine::Application& app, std::string_view fileName);
    /// The same in the current application.
    explicit DataSaver(std::string_view fileName);
    ~DataSaver();
    DataSaver(DataSaver&&) noexcept;
    DataSaver& operator=(DataSaver&&) noexcept;
    DataSaver(const DataSaver&) = delete;
    DataSaver& operator=(const DataSaver&) = delete;

    const std::filesystem::path& SaveFilePath() const;
    const std::filesystem::path& TempFilePath() const;

    /// The document's whole text, or nothing: a missing file logs the warning "No save file found.",
    /// a failed read the error "Error loading game: " and the reason.
    std::optional<std::string> LoadData() const;
    /// The same read, telling a missing file from an unreadable one; logs as LoadData.
    DocumentRead Read() const;
    /// Queues `jsonData` to be written and returns without waiting for the disk.
    void RequestSave(std::string jsonData);
    /// Finishes the write in flight and writes every queued snapshot now, in order, before returning.
    void Flush();
    /// A write is in flight or queued.
    bool IsSaving() const;
    /// Moves the document aside as `<name>.json.corrupt-<UTC stamp>` (after writing what is queued),
    /// so that a file that cannot be understood is kept for the player instead of being overwritten.
    /// Returns the new path, or nothing with the reason in `error`.
    std::optional<std::filesystem::path> MoveAside(std::string* error = nullptr);

private:
    std::shared_ptr<DataSaverChannel> _channel;
};

} // namespace civic::game
