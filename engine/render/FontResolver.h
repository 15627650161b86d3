#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One face of a font file (a collection such as a .ttc holds several).
struct FontFace {
    std::string path;
    int index = 0;
    bool operator==(const FontFace&) const = default;
};

// Turns the font names the game asks for into font files. "Family" and
// "Family-Style" (e.g. "Arial", "Arial-Bold") map through one table to the
// font files the game bundles in its resource tree ("fonts/", copied from
// Debian's font packages at build time): Arial and Helvetica to their
// metric twin Liberation Sans, anything else to DejaVu Sans. Where a
// bundled file is missing, the same file installed by its package is used,
// and only then the system's lookup (set by the desktop host; fontconfig),
// with one line saying so. So the look never depends on what else is
// installed. A name that is itself a font file found through FileUtils is
// used as it is. Results are cached per name.
class FontResolver {
public:
    // The system's best font file for a family and style; "" for none.
    using SystemLookup =
        std::function<std::string(const std::string& family, const std::string& style)>;

    static FontResolver& instance();
    // "" only when no font at all could be found (logged once).
    const std::string& pathFor(const std::string& fontName);
    // The faces to draw `fontName` with, in order of preference: its own font
    // (pathFor), then DejaVu Sans (wide Latin, Greek, Cyrillic and symbols),
    // WenQuanYi Micro Hei (Chinese, Japanese, Korean) and Symbola (emoji),
    // in the same style where there is one, each face once. Empty only when
    // pathFor is.
    const std::vector<FontFace>& fallbackFor(const std::string& fontName);

    // Used only for fonts whose files are missing; none by default.
    void setSystemLookup(SystemLookup lookup);
    // Forgets every resolved name (tests, a new resource root).
    void clear();

    // Family and style parts of "Family-Style"; style is "" when absent.
    static void splitName(const std::string& fontName, std::string& family, std::string& style);
    // Where the game's bundled font files live under the resource root.
    static constexpr const char* BUNDLE_FOLDER = "fonts/";

private:
    FontResolver() = default;
    std::string resolve(const std::string& fontName);
    std::vector<FontFace> resolveFallback(const std::string& fontName);
    // The path of one of the table's files for `family` and `style`.
    std::string fileFor(const std::string& family, const std::string& style);
    std::unordered_map<std::string, std::string> cache_;
    std::unordered_map<std::string, std::vector<FontFace>> fallbackCache_;
    SystemLookup systemLookup_;
};

}  // namespace engine
