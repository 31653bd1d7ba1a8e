#pragma once

#include "engine/SettingsStore.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace civic::engine {

class SaveBackups;

/// A whole save as one line of text, for moving progress to another device: the settings store's keys
/// and the data-folder files that the rolling backups cover (the same list: a file added to the backups
/// joins the code), with the format's version and a checksum.
///
/// The text is `CIVIC-SAVE.<version>.<payload>.<checksum>`: the payload is base64 of a JSON object
/// (`keys`: [name, type, value] rows; `files`: name → base64 of the bytes), the checksum the CRC-32 of
/// everything before it, as eight hex digits. White space anywhere in a pasted code is ignored (mail
/// and chat programs break long lines).
///
/// Keys that belong to the device rather than to the progress (a key filter decides) never enter a code
/// and are never replaced by one.
class SaveCode {
public:
    static constexpr int Version = 1;
    static constexpr std::string_view Prefix = "CIVIC-SAVE";

    /// True for a key of the device's own preferences.
    using DeviceKeyFilter = std::function<bool(std::string_view key)>;

    struct Contents {
        std::vector<std::pair<std::string, SettingsStore::Value>> Keys;
        /// File name (no folders) and its bytes.
        std::vector<std::pair<std::string, std::string>> Files;

        bool operator==(const Contents&) const = default;
    };

    /// The contents, or why the text is refused.
    struct Decoded {
        std::optional<Contents> Save;
        std::string Error;
    };

    static std::string Encode(const Contents& contents);
    /// Refuses, with a message a player can act on, text that is not a code, a code of another version and
    /// a damaged code (checksum, payload, a file name with a folder in it). `allowedFiles`, when given, is
    /// the list of files a code may carry; a code with any other file is refused.
    static Decoded Decode(std::string_view text, const std::vector<std::string>* allowedFiles = nullptr);

    /// The progress now: every key of `store` that is not the device's, and every file of `backups`'s list
    /// that exists in its data folder. Without backups, the keys alone.
    static Contents Gather(const SettingsStore& store, const SaveBackups* backups, const DeviceKeyFilter& isDeviceKey);

    /// Replaces the progress with `save`: backs up the current one first (a failed backup changes nothing
    /// and is reported), then writes the code's files (removing listed files the code does not hold),
    /// replaces every key that is not the device's and commits. False, with the reason, on failure.
    static bool Apply(const Contents& save, SettingsStore& store, SaveBackups& backups,
                      std::chrono::system_clock::time_point now, const DeviceKeyFilter& isDeviceKey,
                      std::string* error = nullptr);

    /// CRC-32 (the IEEE polynomial, as zip and PNG use it).
    static std::uint32_t Crc32(std::string_view bytes);
};

} // namespace civic::engine
