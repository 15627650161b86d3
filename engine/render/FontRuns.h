#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of UTF-8 text drawn with one font of a fallback list.
struct FontRun {
    size_t begin = 0;   // byte offset into the text
    size_t length = 0;  // bytes
    int font = 0;       // index into the fallback list
    bool operator==(const FontRun&) const = default;
};

// Splits UTF-8 text into runs by the font that draws each code point.
class FontRuns {
public:
    // Code point given for a byte that does not start a valid UTF-8 sequence.
    static constexpr char32_t INVALID = 0xFFFFFFFF;

    // Maximal runs of consecutive code points to which `fontOf` gives the same
    // index. A byte that is not valid UTF-8 stays with font 0, so the first
    // font handles it as it would without fallback. Empty text, no runs.
    static std::vector<FontRun> split(std::string_view text,
                                      const std::function<int(char32_t)>& fontOf);

    // Decodes the code point starting at `pos` (< text.size()) and returns its
    // length in bytes. Overlong forms, surrogates, values past U+10FFFF and cut
    // sequences give INVALID with length 1.
    static size_t decode(std::string_view text, size_t pos, char32_t& codePoint);
};

}  // namespace engine
