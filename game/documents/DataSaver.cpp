/*
 * Builds a document's two paths, hands its writes to a channel shared through the registry, and
 * reads the file straight from disk. Reading does not consult the queue, so a requested text
 * becomes visible to Read only after it has been written and renamed into place. Flush first when
 * the latest text is needed.
 */
#include "game/documents/DataSaver.hpp"

#include "engine/Application.hpp"
#include "engine/Files.hpp"
#include "engine/Log.hpp"
#include "game/documents/DataSaverChannel.hpp"
#include "game/documents/DataSaverRegistry.hpp"

#include <stdexcept>

namespace civic::game {
namespace {

engine::Application& CurrentApplication()
{
    auto* app = engine::Application::Current();
    if (!app)
        throw std::logic_error("a DataSaver needs a running application");
    return *app;
}

} // namespace

DataSaver::DataSaver(engine::Application& app, std::string_view fileName)
{
    const std::filesystem::path folder = app.DataFolder();
    // The save path is what joins savers: two built for "newHo" both ask for newHo.json and get
    // the same channel.
    _channel = DataSaverRegistry::Of(app).Acquire(folder / (std::string(fileName) + std::string(Extension)),
                                                  folder / (std::string(fileName) + std::string(TempSuffix)));
}

DataSaver::DataSaver(std::string_view fileName) : DataSaver(CurrentApplication(), fileName) {}

DataSaver::~DataSaver() = default;
// A moved-from saver holds no channel, so it may only be destroyed or assigned to.
DataSaver::DataSaver(DataSaver&&) noexcept = default;
DataSaver& DataSaver::operator=(DataSaver&&) noexcept = default;

const std::filesystem::path& DataSaver::SaveFilePath() const { return _channel->SaveFilePath(); }
const std::filesystem::path& DataSaver::TempFilePath() const { return _channel->TempFilePath(); }

DocumentRead DataSaver::Read() const
{
    DocumentRead read;
    std::string error;
    const bool exists = engine::FileExists(SaveFilePath(), &error);
    // No file and no error means a first start. If the check itself failed, control falls through
    // to Unreadable, so that an existing document is not mistaken for a missing one.
    if (!exists && error.empty()) {
        engine::Log::Warning(NoSaveFileMessage);
        return read;
    }
    if (exists) {
        if (auto text = engine::ReadFile(SaveFilePath(), &error)) {
            read.What = DocumentRead::Outcome::Read;
            read.Text = std::move(*text);
            return read;
        }
    }
    read.What = DocumentRead::Outcome::Unreadable;
    read.Error = error;
    engine::Log::Error(std::string(LoadErrorPrefix) + error);
    return read;
}

std::optional<std::string> DataSaver::LoadData() const
{
    DocumentRead read = Read();
    if (read.What != DocumentRead::Outcome::Read)
        return std::nullopt;
    return std::move(read.Text);
}

void DataSaver::RequestSave(std::string jsonData) { _channel->RequestSave(std::move(jsonData)); }

void DataSaver::Flush() { _channel->Flush(); }

bool DataSaver::IsSaving() const { return _channel->IsSaving(); }

std::optional<std::filesystem::path> DataSaver::MoveAside(std::string* error)
{
    // A write still queued would otherwise land after the move and put a file back under the
    // document's name.
    Flush();
    std::filesystem::path aside = SaveFilePath();
    aside += ".corrupt-" + engine::UtcFileStamp(_channel->App().Wall().UtcNow());
    if (!engine::MoveFileDurably(SaveFilePath(), aside, error))
        return std::nullopt;
    return aside;
}

} // namespace civic::game
