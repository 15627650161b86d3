#pragma once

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
// "Family-Style" (e.g. "Arial", "Arial-Bold") go through fontconfig, whose
// metric aliases map Arial to Liberation Sans; when nothing matches, DejaVu
// Sans is used. A name that is itself a font file found through FileUtils is
// used as it is. Results are cached per name.
class FontResolver {
public:
    static FontResolver& instance();
    ~FontResolver();
    // "" only when no font at all could be found (logged once).
    const std::string& pathFor(const std::string& fontName);
    // The faces to draw `fontName` with, in order of preference: its own font
    // (pathFor), then those installed of DejaVu Sans, a CJK family and a
    // symbol/emoji family, in the same style, each face once. Empty only when
    // pathFor is.
    const std::vector<FontFace>& fallbackFor(const std::string& fontName);

    // Family and style parts of "Family-Style"; style is "" when absent.
    static void splitName(const std::string& fontName, std::string& family, std::string& style);

private:
    FontResolver() = default;
    std::string resolve(const std::string& fontName);
    std::vector<FontFace> resolveFallback(const std::string& fontName);
    bool startFontconfig();
    std::unordered_map<std::string, std::string> cache_;
    std::unordered_map<std::string, std::vector<FontFace>> fallbackCache_;
    bool initialised_ = false;
};

}  // namespace engine
