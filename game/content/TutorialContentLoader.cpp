/*
 * Copies the mayor's sprite and speech for each tutorial step from the document into the database,
 * matching list position to step. Errors are reported one by one and the valid values are kept, so
 * a faulty file can leave the tutorial partly filled.
 */
#include "game/content/TutorialContentLoader.hpp"

#include "game/content/ContentDatabase.hpp"
#include "game/content/ContentErrors.hpp"
#include "game/content/JsonNode.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace civic::game {

void TutorialContentLoader::Load(const nlohmann::json* document, ContentDatabase& database, ContentErrors& errors)
{
    if (!document)
        return;
    JsonNode root(*document, File, errors);
    auto pictures = root.VersionedList("mayor", "picture");
    root.RejectUnknownFields();
    if (!pictures)
        return;
    auto& mayor = database.Tutorial.Mayor;
    if (pictures->size() != mayor.size())
        root.Field("mayor").Report(
            fmt::format("must list one picture per tutorial step ({}), found {}", mayor.size(), pictures->size()));
    // Bounded by both sizes. With five steps and seven pictures, the count is reported, the first
    // five are read and the last two ignored; with three, the last two steps keep their initial
    // values.
    for (std::size_t i = 0; i < pictures->size() && i < mayor.size(); ++i) {
        const JsonNode& picture = (*pictures)[i];
        if (!picture.ExpectObject())
            continue;
        Take(picture.Field("sprite").AsName(), mayor[i].Sprite);
        auto speechNode = picture.Field("speech");
        if (auto speech = speechNode.AsName()) {
            // A speech that is too long is reported and not stored; nothing is cut to fit. A size
            // of exactly 80 is accepted.
            if (speech->size() > MaxSpeechLength)
                speechNode.Report(fmt::format("is {} characters long; at most {} fit the speech bubble",
                                              speech->size(), MaxSpeechLength));
            else
                mayor[i].Speech = std::move(*speech);
        }
        picture.RejectUnknownFields();
    }
}

} // namespace civic::game
