#include "engine/SaveCode.hpp"

#include "engine/Files.hpp"
#include "engine/SaveBackups.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace civic::engine {
namespace {

namespace fs = std::filesystem;

constexpr char Separator = '.';
constexpr std::size_t ChecksumDigits = 8;
constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::string_view NotACode = "This is not a save code of Civic Idle.";
constexpr std::string_view Damaged = "This save code is damaged: copy it again, whole.";

std::string Base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8)
                                | std::uint8_t(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += Base64Alphabet[(n >> shift) & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (left == 2)
            n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += Base64Alphabet[(n >> 18) & 63];
        out += Base64Alphabet[(n >> 12) & 63];
        out += left == 2 ? Base64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::array<int, 256> value{};
    value.fill(-1);
    for (std::size_t i = 0; i < Base64Alphabet.size(); ++i)
        value[std::uint8_t(Base64Alphabet[i])] = static_cast<int>(i);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=' && last && j >= 2) {
                ++padding;
                n <<= 6;
                continue;
            }
            const int v = value[std::uint8_t(c)];
            if (v < 0 || padding > 0)
                return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out += static_cast<char>((n >> 16) & 0xFF);
        if (padding < 2)
            out += static_cast<char>((n >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(n & 0xFF);
    }
    return out;
}

/// A plain file name: no folder, no way out of the data folder.
bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos
           && name.find('\0') == std::string_view::npos;
}

std::string FloatText(float value) { return fmt::format("{}", value); }

std::optional<float> ParseFloat(std::string_view text)
{
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

nlohmann::json PayloadOf(const SaveCode::Contents& contents)
{
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [name, value] : contents.Keys) {
        if (const int* number = std::get_if<int>(&value))
            keys.push_back({name, "i", *number});
        else if (const float* real = std::get_if<float>(&value))
            keys.push_back({name, "f", FloatText(*real)});
        else
            keys.push_back({name, "s", Base64Encode(std::get<std::string>(value))});
    }
    nlohmann::json files = nlohmann::json::object();
    for (const auto& [name, bytes] : contents.Files)
        files[name] = Base64Encode(bytes);
    return {{"keys", std::move(keys)}, {"files", std::move(files)}};
}

std::optional<SaveCode::Contents> ContentsOf(const nlohmann::json& payload)
{
    if (!payload.is_object() || !payload.contains("keys") || !payload.contains("files") || !payload["keys"].is_array()
        || !payload["files"].is_object())
        return std::nullopt;
    SaveCode::Contents contents;
    for (const auto& row : payload["keys"]) {
        if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string())
            return std::nullopt;
        std::string name = row[0].get<std::string>();
        const std::string type = row[1].get<std::string>();
        if (name.empty())
            return std::nullopt;
        if (type == "i" && row[2].is_number_integer()) {
            const auto number = row[2].get<std::int64_t>();
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                return std::nullopt;
            contents.Keys.emplace_back(std::move(name), static_cast<int>(number));
        } else if (type == "f" && row[2].is_string()) {
            auto real = ParseFloat(row[2].get<std::string>());
            if (!real)
                return std::nullopt;
            contents.Keys.emplace_back(std::move(name), *real);
        } else if (type == "s" && row[2].is_string()) {
            auto text = Base64Decode(row[2].get<std::string>());
            if (!text)
                return std::nullopt;
            contents.Keys.emplace_back(std::move(name), std::move(*text));
        } else {
            return std::nullopt;
        }
    }
    for (const auto& [name, bytes] : payload["files"].items()) {
        if (!bytes.is_string())
            return std::nullopt;
        auto decoded = Base64Decode(bytes.get<std::string>());
        if (!decoded)
            return std::nullopt;
        contents.Files.emplace_back(name, std::move(*decoded));
    }
    return contents;
}

bool Fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return false;
}

} // namespace

std::uint32_t SaveCode::Crc32(std::string_view bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char b : bytes)
        crc = table[(crc ^ std::uint8_t(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string SaveCode::Encode(const Contents& contents)
{
    std::string body = fmt::format("{}{}{}{}{}", Prefix, Separator, Version, Separator,
                                   Base64Encode(PayloadOf(contents).dump()));
    return fmt::format("{}{}{:08x}", body, Separator, Crc32(body));
}

SaveCode::Decoded SaveCode::Decode(std::string_view pasted, const std::vector<std::string>* allowedFiles)
{
    std::string text;
    text.reserve(pasted.size());
    for (char c : pasted)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            text += c;
    auto refuse = [](std::string message) { return Decoded{std::nullopt, std::move(message)}; };

    const std::string prefix = std::string(Prefix) + Separator;
    if (!text.starts_with(prefix))
        return refuse(std::string(NotACode));
    const std::size_t versionEnd = text.find(Separator, prefix.size());
    const std::size_t checksumStart = text.rfind(Separator);
    if (versionEnd == std::string::npos || checksumStart <= versionEnd)
        return refuse(std::string(Damaged));

    const std::string_view versionText = std::string_view(text).substr(prefix.size(), versionEnd - prefix.size());
    int version = 0;
    const auto [versionParsed, versionError] =
        std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    if (versionError != std::errc() || versionParsed != versionText.data() + versionText.size() || versionText.empty())
        return refuse(std::string(Damaged));

    const std::string_view checksumText = std::string_view(text).substr(checksumStart + 1);
    std::uint32_t checksum = 0;
    const auto [checksumParsed, checksumError] =
        std::from_chars(checksumText.data(), checksumText.data() + checksumText.size(), checksum, 16);
    if (checksumText.size() != ChecksumDigits || checksumError != std::errc()
        || checksumParsed != checksumText.data() + checksumText.size()
        || checksum != Crc32(std::string_view(text).substr(0, checksumStart)))
        return refuse(std::string(Damaged));
    // The version is trusted only once the checksum says the text is whole.
    if (version != Version)
        return refuse(fmt::format("This save code was made by a version of the game that writes codes of format {}; "
                                  "this one reads format {} only.",
                                  version, Version));

    const auto json = Base64Decode(std::string_view(text).substr(versionEnd + 1, checksumStart - versionEnd - 1));
    if (!json)
        return refuse(std::string(Damaged));
    const auto payload = nlohmann::json::parse(*json, nullptr, false);
    auto contents = payload.is_discarded() ? std::nullopt : ContentsOf(payload);
    if (!contents)
        return refuse(std::string(Damaged));
    for (const auto& [name, bytes] : contents->Files) {
        if (!IsPlainFileName(name))
            return refuse(std::string(Damaged));
        if (allowedFiles && std::find(allowedFiles->begin(), allowedFiles->end(), name) == allowedFiles->end())
            return refuse(fmt::format("This save code holds a file this game does not keep ({}).", name));
    }
    return {std::move(contents), {}};
}

SaveCode::Contents SaveCode::Gather(const SettingsStore& store, const SaveBackups* backups,
                                    const DeviceKeyFilter& isDeviceKey)
{
    Contents contents;
    for (auto& [key, value] : store.Entries())
        if (!isDeviceKey || !isDeviceKey(key))
            contents.Keys.emplace_back(std::move(key), std::move(value));
    if (backups) {
        for (const std::string& name : backups->IncludedFiles()) {
            const fs::path file = backups->DataFolder() / name;
            std::error_code ec;
            if (!fs::exists(file, ec))
                continue;
            if (auto bytes = ReadFile(file))
                contents.Files.emplace_back(name, std::move(*bytes));
        }
    }
    return contents;
}

bool SaveCode::Apply(const Contents& save, SettingsStore& store, SaveBackups& backups,
                     std::chrono::system_clock::time_point now, const DeviceKeyFilter& isDeviceKey, std::string* error)
{
    for (const auto& [name, bytes] : save.Files)
        if (!IsPlainFileName(name))
            return Fail(error, fmt::format("the save code names a file with a folder in it ({})", name));

    std::string why;
    // The settings of the moment reach the backup: it is a copy of what the database holds.
    store.Commit();
    if (!backups.Make(store, now, &why))
        return Fail(error, fmt::format("the current progress could not be backed up first, so nothing was changed: {}",
                                       why));

    for (const auto& [name, bytes] : save.Files)
        if (!ReplaceFile(backups.DataFolder() / name, bytes, &why))
            return Fail(error, fmt::format("could not write {}: {} (the backup of the replaced progress is kept)",
                                           name, why));
    for (const std::string& name : backups.IncludedFiles()) {
        const bool inCode = std::any_of(save.Files.begin(), save.Files.end(),
                                        [&](const auto& file) { return file.first == name; });
        std::error_code ec;
        if (!inCode)
            fs::remove(backups.DataFolder() / name, ec);
    }

    for (const auto& [key, value] : store.Entries())
        if (!isDeviceKey || !isDeviceKey(key))
            store.DeleteKey(key);
    for (const auto& [key, value] : save.Keys)
        if (!isDeviceKey || !isDeviceKey(key))
            store.SetValue(key, value);
    store.Flush();
    return true;
}

} // namespace civic::engine
