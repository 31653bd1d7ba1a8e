// Any text is either a document or a reason; a document written out reads back the same.
#include "engine/JsonText.hpp"

#include <cstddef>
#include <cstdint>

using civic::engine::JsonText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto document = JsonText::Parse(text, error);
    if (!document) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    const auto again = JsonText::Parse(document->dump(), error);
    if (!again || *again != *document)
        __builtin_trap();
    return 0;
}
