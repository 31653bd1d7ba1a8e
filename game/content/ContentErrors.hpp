#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace civic::game {

/// The problems found in a content folder, one line each: "file: json.path: what is wrong", or
/// "file: what is wrong" for the file as a whole. Lines are kept safe to print: control characters and
/// ill-formed UTF-8 in them are escaped (`engine::Utf8::Printable`).
class ContentErrors {
public:
    void Add(std::string_view file, std::string_view path, std::string_view message);
    bool Empty() const { return _lines.empty(); }
    std::size_t Count() const { return _lines.size(); }
    const std::vector<std::string>& Lines() const { return _lines; }
    std::vector<std::string> Take() { return std::move(_lines); }

private:
    std::vector<std::string> _lines;
};

} // namespace civic::game
