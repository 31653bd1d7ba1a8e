#include "game/content/ContentErrors.hpp"

#include "engine/Utf8.hpp"

namespace civic::game {

void ContentErrors::Add(std::string_view file, std::string_view path, std::string_view message)
{
    std::string line(file);
    line += ": ";
    if (!path.empty()) {
        line += path;
        line += ": ";
    }
    line += message;
    // Paths and messages quote the files' own text, which may hold anything a terminal acts on.
    _lines.push_back(engine::Utf8::Printable(line));
}

} // namespace civic::game
