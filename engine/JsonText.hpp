#pragma once

#include "engine/JsonReader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace civic::engine {

/// Reading JSON text (design data, saved documents) into a document, without exceptions, where one
/// reason is enough: the strict reading of `JsonReader` (the content loader lists all its problems).
class JsonText {
public:
    JsonText() = delete;

    /// Deepest nesting of arrays and objects accepted. Far beyond any real file; what matters is that text
    /// nested deeper is refused before the parser builds it: ten million "[" would cost hundreds of
    /// megabytes as a document before its error was found.
    static constexpr int MaxDepth = JsonReader::MaxDepth;

    /// The document, or nothing with the first reason `JsonReader` gives in `error` ("line L, column C:
    /// what is wrong").
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

    /// Offset of the first "[" or "{" that opens level `limit` + 1, outside strings; nothing when the text
    /// never nests that deep. Reads no further than that byte.
    static std::optional<std::size_t> FindTooDeep(std::string_view text, int limit = MaxDepth);
};

} // namespace civic::engine
