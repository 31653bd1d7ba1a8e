/*
 * Turns the parsed audio and video documents into clips in the database's media. One MediaReader
 * takes both: it checks values through JsonNode, collects problems in the shared error list and
 * reads on, so that a single load can report many mistakes. A sound, the music or a film is stored
 * only if reading it added no error, which is decided by comparing the error count before and
 * after. Order matters: sounds are stored before the interface, station and soundtrack references
 * that look them up, and films before the intro and unlock references.
 */
#include "game/content/MediaContentLoader.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSynth.hpp"
#include "engine/video/VideoClip.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/ContentErrors.hpp"
#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace civic::game {
namespace {

/// A card may end this much after its film without being an error (float sums of times).
constexpr double TimeSlack = 1e-6;

// Matches the text exactly, case included, so "Sine" is refused where "sine" is known. The list of
// names for the error message is built up during the search and dropped when a match returns
// early; it is complete only when the loop has run to its end.
template <class T, std::size_t N>
std::optional<T> OneOf(const JsonNode& node, const std::array<std::pair<std::string_view, T>, N>& names)
{
    auto text = node.AsString();
    if (!text)
        return std::nullopt;
    std::string known;
    for (const auto& [name, value] : names) {
        if (name == *text)
            return value;
        known += (known.empty() ? "'" : ", '") + std::string(name) + "'";
    }
    node.Report(fmt::format("unknown value '{}' (expected one of {})", *text, known));
    return std::nullopt;
}

// The left column is the spelling expected in the JSON. The array size is written out here, so
// adding a name means raising it as well.
constexpr std::array<std::pair<std::string_view, engine::Waveform>, 5> Waveforms = {{
    {"sine", engine::Waveform::Sine},
    {"square", engine::Waveform::Square},
    {"triangle", engine::Waveform::Triangle},
    {"saw", engine::Waveform::Saw},
    {"noise", engine::Waveform::Noise},
}};

using MotionKind = engine::VideoMotion::Kind;
constexpr std::array<std::pair<std::string_view, MotionKind>, 8> Motions = {{
    {"none", MotionKind::None},
    {"fade", MotionKind::Fade},
    {"slideLeft", MotionKind::SlideLeft},
    {"slideRight", MotionKind::SlideRight},
    {"slideUp", MotionKind::SlideUp},
    {"slideDown", MotionKind::SlideDown},
    {"scale", MotionKind::Scale},
    {"pop", MotionKind::Pop},
}};

using ElementKind = engine::VideoElement::Kind;
constexpr std::array<std::pair<std::string_view, ElementKind>, 3> ElementKinds = {{
    {"text", ElementKind::Text},
    {"sprite", ElementKind::Sprite},
    {"box", ElementKind::Box},
}};

/// A time above 0 and at most the longest the content may describe.
std::optional<double> Seconds(const JsonNode& node) { return node.AsPositiveUpTo(MediaContentLoader::MaxSeconds); }

/// An optional number: `fallback` when the field is left out.
std::optional<double> NumberOr(const JsonNode& node, double fallback, double minimum, double maximum)
{
    // The fallback is returned as it is, without the range test, while a value that is present
    // must pass it. An empty result therefore means a bad value, not a missing one.
    return node.Present() ? node.AsNumberBetween(minimum, maximum) : fallback;
}

/// "C4", "F#3", "Bb2": equal temperament with A4 at 440 Hz.
std::optional<float> ReadPitch(const JsonNode& node)
{
    auto text = node.AsString();
    if (!text)
        return std::nullopt;
    // Indexed by letter from A, but counted in semitones from C, because octave numbers change at
    // C: A is 9 and C is 0.
    static constexpr std::array<int, 7> Semitones = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const std::string& s = *text;
    std::size_t at = 0;
    int semitone = 0;
    // The tests run left to right, so an empty text does not reach s[0]. The casts to unsigned
    // char keep std::toupper defined for bytes outside ASCII.
    bool ok = !s.empty() && std::toupper(static_cast<unsigned char>(s[0])) >= 'A'
              && std::toupper(static_cast<unsigned char>(s[0])) <= 'G';
    if (ok) {
        semitone = Semitones[static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(s[0])) - 'A')];
        at = 1;
        // The note letter is already consumed, so a 'b' at this place is a flat: "b4" is the note
        // B, while "bb2" is B flat.
        if (at < s.size() && (s[at] == '#' || s[at] == 'b')) {
            semitone += s[at] == '#' ? 1 : -1;
            ++at;
        }
        // Exactly one digit must remain. "C" fails the size test before a digit is looked for, and
        // "C10" fails because two characters are left.
        ok = at + 1 == s.size() && std::isdigit(static_cast<unsigned char>(s[at]));
    }
    if (!ok) {
        node.Report(fmt::format("'{}' is not a note name (a letter A to G, an optional # or b, an octave 0 to 9)", s));
        return std::nullopt;
    }
    const int octave = s[at] - '0';
    // MIDI numbering, where C4 is 60 and A4 is 69. "F#3" gives (3 + 1) * 12 + 6 = 54, and 440 *
    // 2^(-15/12) is about 185 Hz. A sharp or flat may cross into the next octave: "Cb4" gives 59,
    // the same as "B3".
    const int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

std::optional<engine::Color> ReadColor(const JsonNode& node)
{
    auto text = node.AsString();
    if (!text)
        return std::nullopt;
    const std::string& s = *text;
    // The shape is settled before the conversion, because std::stoi throws on a pair that does not
    // start with a hex digit and quietly accepts one such as "1g".
    const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#'
                        && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped) {
        node.Report(fmt::format("'{}' is not a colour (#rrggbb or #rrggbbaa)", s));
        return std::nullopt;
    }
    // Turns the two hex digits at an offset into 0..1; offset 0 is the '#'. "#ff8000" becomes 1,
    // about 0.502 and 0, with alpha 1 because the short form carries none.
    const auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    return engine::Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
}

// Keeps a missing colour, which gives the fallback, apart from a malformed one, which gives an
// empty result.
std::optional<engine::Color> ColorOr(const JsonNode& node, engine::Color fallback)
{
    return node.Present() ? ReadColor(node) : std::optional<engine::Color>(fallback);
}

// Holds what has to last from one document to the next: the sound ids declared in the audio are
// still needed when a film names its soundtrack. It keeps references taken from the load context,
// so it must not outlive that context.
class MediaReader {
public:
    explicit MediaReader(ContentLoadContext& context)
        : _database(context.Database), _errors(context.Errors), _fractions(context.DeclaredFractions)
    {
    }

    void ReadAudio(const nlohmann::json& document)
    {
        JsonNode root(document, MediaContentLoader::AudioFile, _errors);
        if (!root.ExpectContentRoot()) {
            // Soundtracks in the video document refer to these ids too. Without this mark, a list
            // that could not be read would make each such reference look like a mistake of its
            // own.
            _soundIds.MarkUnreadable();
            return;
        }
        // The sounds have to be read first, because SoundRef below searches only what is already
        // stored in Media.Sounds.
        if (auto sounds = root.Field("sounds").Elements())
            for (const auto& sound : *sounds)
                ReadSound(sound);
        else
            _soundIds.MarkUnreadable();
        // The music is stored apart from the sounds, so it is not among the clips that SoundRef
        // searches.
        ReadMusic(root.Field("music"));
        auto ui = root.Field("interface");
        if (ui.ExpectObject()) {
            _database.Media.ButtonClick = SoundRef(ui.Field("buttonClick"));
            _database.Media.Coins = SoundRef(ui.Field("coins"));
            _database.Media.Gems = SoundRef(ui.Field("gems"));
            ui.RejectUnknownFields();
        }
        auto station = root.Field("station");
        if (station.ExpectObject()) {
            _database.Media.BoxAppear = SoundRef(station.Field("boxAppear"));
            _database.Media.BoxOpen = SoundRef(station.Field("boxOpen"));
            station.RejectUnknownFields();
        }
        root.RejectUnknownFields();
    }

    void ReadVideos(const nlohmann::json& document)
    {
        JsonNode root(document, MediaContentLoader::VideosFile, _errors);
        // Film ids are looked up only inside this method, so unlike in ReadAudio nothing needs
        // marking when the root is refused.
        if (!root.ExpectContentRoot())
            return;
        // The films come before the intro and the unlock list, whose references are resolved
        // against the films stored so far.
        if (auto clips = root.Field("clips").Elements())
            for (const auto& clip : *clips)
                ReadClip(clip);
        else
            _videoIds.MarkUnreadable();
        _database.Media.IntroVideo = VideoRef(root.Field("intro"));
        if (auto unlocks = root.Field("unlock").Elements()) {
            std::set<std::string> fractions;
            for (const auto& unlock : *unlocks) {
                if (!unlock.ExpectObject())
                    continue;
                auto fractionNode = unlock.Field("fraction");
                std::shared_ptr<const FractionConfig> fraction;
                if (auto id = fractionNode.AsName()) {
                    fraction = _database.FindFraction(*id);
                    // Covers keeps a fraction that was declared but did not load from being called
                    // unknown. Its name still goes into the set, so a second entry for it is
                    // reported as a repeat.
                    if (!fraction && !_fractions.Covers(*id))
                        fractionNode.Report(fmt::format("unknown fraction '{}'", *id));
                    else if (!fractions.insert(*id).second)
                        fractionNode.Report(fmt::format("fraction '{}' already has an unlock film", *id));
                }
                auto clip = VideoRef(unlock.Field("clip"));
                // Both references must have resolved; if either is null, the entry adds nothing to
                // the list.
                if (fraction && clip)
                    _database.Media.UnlockVideos.emplace_back(std::move(fraction), std::move(clip));
                unlock.RejectUnknownFields();
            }
        }
        root.RejectUnknownFields();
    }

private:
    // Resolves a sound id to its shared clip. Null can come back without a new error, namely when
    // the declared ids cover a sound that was not stored, so callers have to accept a null clip
    // and cannot take it as proof of a fresh report.
    std::shared_ptr<const engine::AudioClip> SoundRef(const JsonNode& node)
    {
        auto id = node.AsName();
        if (!id)
            return nullptr;
        auto found = _database.Media.FindSound(*id);
        // A sound that failed to load, or a list that could not be read, is reported already.
        if (!found && !_soundIds.Covers(*id))
            node.Report(fmt::format("unknown sound '{}'", *id));
        return found;
    }

    // Works like SoundRef, over the films stored so far. A film that ReadClip refused is not among
    // them, so a reference to it gives null.
    std::shared_ptr<const engine::VideoClip> VideoRef(const JsonNode& node)
    {
        auto id = node.AsName();
        if (!id)
            return nullptr;
        auto found = _database.Media.FindVideo(*id);
        if (!found && !_videoIds.Covers(*id))
            node.Report(fmt::format("unknown film '{}'", *id));
        return found;
    }

    // A missing envelope gives the engine's default, and a stage left out of a given one keeps
    // that default's value. An error in one stage refuses the envelope as a whole instead of
    // returning it half read.
    std::optional<engine::Envelope> ReadEnvelope(const JsonNode& node)
    {
        engine::Envelope envelope;
        if (!node.Present())
            return envelope;
        if (!node.ExpectObject())
            return std::nullopt;
        const std::size_t before = _errors.Count();
        TakeAs(NumberOr(node.Field("attack"), envelope.Attack, 0, MediaContentLoader::MaxSeconds), envelope.Attack);
        TakeAs(NumberOr(node.Field("decay"), envelope.Decay, 0, MediaContentLoader::MaxSeconds), envelope.Decay);
        TakeAs(NumberOr(node.Field("sustain"), envelope.Sustain, 0, 1), envelope.Sustain);
        TakeAs(NumberOr(node.Field("release"), envelope.Release, 0, MediaContentLoader::MaxSeconds), envelope.Release);
        node.RejectUnknownFields();
        if (_errors.Count() != before)
            return std::nullopt;
        return envelope;
    }

    /// A tone's wave and pitch; noise needs no pitch.
    bool ReadTone(const JsonNode& node, engine::SynthNote& note)
    {
        const std::size_t before = _errors.Count();
        auto waveNode = node.Field("wave");
        if (waveNode.Present())
            Take(OneOf(waveNode, Waveforms), note.Wave);
        // The wave has to be settled before this point, since it decides whether the pitch may be
        // left out. A noise note that does give a pitch still has it checked.
        auto pitch = node.Field("pitch");
        if (note.Wave != engine::Waveform::Noise || pitch.Present())
            Take(ReadPitch(pitch), note.Frequency);
        if (auto slide = node.Field("slideTo"); slide.Present())
            Take(ReadPitch(slide), note.EndFrequency);
        return _errors.Count() == before;
    }

    void ReadSound(const JsonNode& node)
    {
        if (!node.ExpectObject()) {
            _soundIds.MarkIdUnreadable();
            return;
        }
        auto id = _soundIds.Read(node.Field("id"), "sound id");
        engine::SoundDescription description;
        // Taken after the id was read, so an error in the id is not part of this count. That is
        // why the test before storing asks for the id as well.
        const std::size_t before = _errors.Count();
        TakeAs(NumberOr(node.Field("gain"), 1, 0, 4), description.Gain);
        if (auto notes = node.Field("notes").Elements()) {
            if (notes->empty())
                node.Field("notes").Report("must list at least one note");
            // A note with a faulty field may still be appended. Its error raises the count, and
            // the sound is then refused before the description is used.
            for (const auto& n : *notes) {
                if (!n.ExpectObject())
                    continue;
                engine::SynthNote note;
                Take(n.Field("at").AsNonNegative(), note.Start);
                Take(Seconds(n.Field("length")), note.Duration);
                ReadTone(n, note);
                TakeAs(NumberOr(n.Field("gain"), 1, 0, 4), note.Gain);
                Take(ReadEnvelope(n.Field("envelope")), note.Shape);
                n.RejectUnknownFields();
                description.Notes.push_back(note);
            }
        }
        node.RejectUnknownFields();
        if (!id || _errors.Count() != before)
            return;
        description.Name = *id;
        // A note's length is capped but its start is not, so the total can only be judged on the
        // finished description: a note at 50 s lasting 20 s passes the field checks, yet ends at
        // 70 s, past the limit of 60.
        if (engine::AudioSynth::LengthOf(description) > MediaContentLoader::MaxSeconds) {
            node.Report(fmt::format("lasts longer than {} s", MediaContentLoader::MaxSeconds));
            return;
        }
        _database.Media.Sounds.push_back(
            {*id, std::make_shared<const engine::AudioClip>(std::move(description), engine::AudioSynth::ClipSampleRate)});
    }

    void ReadMusic(const JsonNode& node)
    {
        if (!node.ExpectObject())
            return;
        const std::size_t before = _errors.Count();
        auto id = node.Field("id").AsName();
        // Starting values for the fields below, which the track checks need even if a field is
        // bad. The tempo is used as a divisor, so it must not start at 0.
        double tempo = 100;
        int beatsPerBar = 4;
        int bars = 1;
        Take(node.Field("tempo").AsPositiveUpTo(400), tempo);
        Take(node.Field("beatsPerBar").AsIntBetween(1, 16), beatsPerBar);
        Take(node.Field("bars").AsIntBetween(1, 64), bars);
        engine::SoundDescription description;
        TakeAs(NumberOr(node.Field("gain"), 1, 0, 4), description.Gain);
        // At a tempo of 120 a beat lasts 0.5 s. With 8 bars of 4 beats there are 32 beats, and the
        // length set further down is 32 * 0.5 = 16 s.
        const double beatSeconds = 60.0 / tempo;
        const double totalBeats = static_cast<double>(bars) * beatsPerBar;
        if (auto tracks = node.Field("tracks").Elements()) {
            if (tracks->empty())
                node.Field("tracks").Report("must list at least one track");
            // The tracks are merged into one description. ReadTrack converts beats to seconds, so
            // the notes it adds no longer depend on the tempo.
            for (const auto& track : *tracks)
                ReadTrack(track, beatSeconds, totalBeats, description);
        }
        node.RejectUnknownFields();
        // The count includes the errors of ReadTrack, so one bad note in one track keeps the music
        // from being stored.
        if (!id || _errors.Count() != before)
            return;
        description.Name = *id;
        // The length follows from the bars and not from the last note, so a rest at the end of the
        // last bar still counts towards it.
        description.Length = totalBeats * beatSeconds;
        description.WrapTail = true;
        if (description.Length > MediaContentLoader::MaxSeconds) {
            node.Report(fmt::format("lasts longer than {} s", MediaContentLoader::MaxSeconds));
            return;
        }
        _database.Media.Music = std::make_shared<const engine::AudioClip>(std::move(description), engine::AudioSynth::ClipSampleRate);
    }

    /// A track: one wave, gain and envelope, and its notes as [beat, beats, pitch] (or
    /// [beat, beats, pitch, gain]) counted from the first beat of the first bar.
    void ReadTrack(const JsonNode& node, double beatSeconds, double totalBeats, engine::SoundDescription& out)
    {
        if (!node.ExpectObject())
            return;
        // The template for the track's notes: the wave and the envelope are read into it once, and
        // each note below starts as a copy.
        engine::SynthNote shape;
        // The name is read only to have it checked; its value is not kept.
        node.Field("name").AsName();
        auto waveNode = node.Field("wave");
        Take(OneOf(waveNode, Waveforms), shape.Wave);
        float trackGain = 1;
        TakeAs(NumberOr(node.Field("gain"), 1, 0, 4), trackGain);
        Take(ReadEnvelope(node.Field("envelope")), shape.Shape);
        if (auto notes = node.Field("notes").Elements()) {
            for (const auto& n : *notes) {
                auto parts = n.Elements();
                if (!parts)
                    continue;
                if (parts->size() < 3 || parts->size() > 4) {
                    n.Report("expected [beat, beats, pitch] or [beat, beats, pitch, gain]");
                    continue;
                }
                engine::SynthNote note = shape;
                auto beat = (*parts)[0].AsNonNegative();
                // Start and length are bounded separately. In music of 32 beats, a note at beat 30
                // lasting 4 beats is accepted although it runs to beat 34.
                auto beats = (*parts)[1].AsPositiveUpTo(totalBeats);
                // Beats count from 0, so with 32 beats a start must lie below 32. Emptying the
                // beat makes the test further down skip this note, after its pitch and gain have
                // been checked too.
                if (beat && *beat >= totalBeats) {
                    (*parts)[0].Report(fmt::format("beat {} is past the music's {} beats", *beat, totalBeats));
                    beat.reset();
                }
                // Noise gets a fixed 440 Hz and its third part is not read, but that part must
                // still be there so that a gain can stand in fourth place.
                std::optional<float> pitch = shape.Wave == engine::Waveform::Noise ? std::optional<float>(440.0f) : ReadPitch((*parts)[2]);
                std::optional<double> gain = parts->size() == 4 ? NumberOr((*parts)[3], 1, 0, 4) : std::optional<double>(1.0);
                if (!beat || !beats || !pitch || !gain)
                    continue;
                note.Start = *beat * beatSeconds;
                note.Duration = *beats * beatSeconds;
                note.Frequency = *pitch;
                // The two gains multiply: 0.5 for the track and 0.8 for the note give 0.4.
                note.Gain = trackGain * static_cast<float>(*gain);
                out.Notes.push_back(note);
            }
        }
        node.RejectUnknownFields();
    }

    // A missing motion gives the caller's fallback, which is the element's own default. In a
    // motion that is given, the duration may be left out and then keeps the fallback's value,
    // while the kind is read without a test for its presence.
    std::optional<engine::VideoMotion> ReadMotion(const JsonNode& node, engine::VideoMotion fallback)
    {
        if (!node.Present())
            return fallback;
        if (!node.ExpectObject())
            return std::nullopt;
        engine::VideoMotion motion = fallback;
        const std::size_t before = _errors.Count();
        Take(OneOf(node.Field("kind"), Motions), motion.Type);
        TakeAs(NumberOr(node.Field("duration"), motion.Duration, 0, MediaContentLoader::MaxSeconds), motion.Duration);
        node.RejectUnknownFields();
        if (_errors.Count() != before)
            return std::nullopt;
        return motion;
    }

    void ReadElement(const JsonNode& node, engine::VideoCard& card)
    {
        if (!node.ExpectObject())
            return;
        engine::VideoElement element;
        const std::size_t before = _errors.Count();
        Take(OneOf(node.Field("kind"), ElementKinds), element.Type);
        // The kind is read first because it selects which further fields are read. A box has none
        // of its own.
        if (element.Type == ElementKind::Text) {
            Take(node.Field("text").AsName(), element.Text);
            TakeAs(NumberOr(node.Field("fontSize"), element.FontSize, 1, 400), element.FontSize);
            if (auto bold = node.Field("bold"); bold.Present())
                Take(bold.AsBool(), element.Bold);
        } else if (element.Type == ElementKind::Sprite) {
            Take(node.Field("sprite").AsName(), element.Sprite);
        }
        // Position, like drift below, may be left out and then keeps the element's default; the
        // size has no such test.
        if (auto position = node.Field("position"); position.Present())
            if (auto p = position.AsPosition())
                element.Position = {p->x, p->y};
        Take(node.Field("size").AsSize(), element.Size);
        Take(ColorOr(node.Field("color"), element.Tint), element.Tint);
        TakeAs(NumberOr(node.Field("delay"), 0, 0, MediaContentLoader::MaxSeconds), element.Delay);
        Take(ReadMotion(node.Field("enter"), element.Enter), element.Enter);
        Take(ReadMotion(node.Field("exit"), element.Exit), element.Exit);
        if (auto drift = node.Field("drift"); drift.Present())
            if (auto d = drift.AsPosition())
                element.Drift = {d->x, d->y};
        node.RejectUnknownFields();
        // A faulty element is left out of its card. Since ReadClip watches the same error list,
        // the film that holds it is refused as well.
        if (_errors.Count() == before)
            card.Elements.push_back(std::move(element));
    }

    void ReadClip(const JsonNode& node)
    {
        if (!node.ExpectObject()) {
            _videoIds.MarkIdUnreadable();
            return;
        }
        const std::size_t before = _errors.Count();
        auto id = _videoIds.Read(node.Field("id"), "film id");
        auto clip = std::make_shared<engine::VideoClip>();
        Take(Seconds(node.Field("length")), clip->Length);
        Take(ColorOr(node.Field("background"), clip->Background), clip->Background);
        // SoundRef may return null without adding an error when the sound was declared but not
        // stored. The film is then kept and simply has no soundtrack.
        if (auto soundtrack = node.Field("soundtrack"); soundtrack.Present())
            clip->Soundtrack = SoundRef(soundtrack);
        auto cardsNode = node.Field("cards");
        if (auto cards = cardsNode.Elements()) {
            if (cards->empty())
                cardsNode.Report("must list at least one card");
            for (const auto& c : *cards) {
                if (!c.ExpectObject())
                    continue;
                engine::VideoCard card;
                Take(c.Field("start").AsNonNegative(), card.Start);
                Take(Seconds(c.Field("duration")), card.Duration);
                Take(ColorOr(c.Field("background"), card.Background), card.Background);
                TakeAs(NumberOr(c.Field("fadeIn"), card.FadeIn, 0, MediaContentLoader::MaxSeconds), card.FadeIn);
                TakeAs(NumberOr(c.Field("fadeOut"), card.FadeOut, 0, MediaContentLoader::MaxSeconds), card.FadeOut);
                if (auto elements = c.Field("elements").Elements())
                    for (const auto& e : *elements)
                        ReadElement(e, card);
                c.RejectUnknownFields();
                // Needs the film's length, which is why that is read before the cards; a length
                // that is not above 0 skips the test. The slack absorbs rounding: in binary
                // floating point 0.1 + 0.2 comes out slightly above 0.3, yet such a card fits a
                // film of 0.3 s.
                if (clip->Length > 0 && card.Start + card.Duration > clip->Length + TimeSlack)
                    c.Report(fmt::format("ends at {} s, after the film's length of {} s", card.Start + card.Duration,
                                         clip->Length));
                // Added without a test of its own, because an error in one card shows in the count
                // below and drops the whole film.
                clip->Cards.push_back(std::move(card));
            }
        }
        node.RejectUnknownFields();
        if (!id || _errors.Count() != before)
            return;
        clip->Name = *id;
        // The list holds the film as const, so its name and cards must be complete before this
        // step.
        _database.Media.Videos.push_back({*id, std::move(clip)});
    }

    ContentDatabase& _database;
    ContentErrors& _errors;
    const DeclaredIds& _fractions;
    // Both are filled while this reader goes through the lists, and SoundRef and VideoRef consult
    // them before calling an id unknown.
    DeclaredIds _soundIds;
    DeclaredIds _videoIds;
};

} // namespace

void MediaContentLoader::Load(const nlohmann::json* audio, const nlohmann::json* videos, ContentLoadContext& context)
{
    MediaReader reader(context);
    // The audio goes first because a film's soundtrack is looked up among the sounds stored here.
    // The same reader must take both documents, as it carries the declared sound ids over.
    if (audio)
        reader.ReadAudio(*audio);
    if (videos)
        reader.ReadVideos(*videos);
}

} // namespace civic::game
