#pragma once

#include <string>
#include <unordered_map>

namespace engine {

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

    // Family and style parts of "Family-Style"; style is "" when absent.
    static void splitName(const std::string& fontName, std::string& family, std::string& style);

private:
    FontResolver() = default;
    std::string resolve(const std::string& fontName);
    std::unordered_map<std::string, std::string> cache_;
    bool initialised_ = false;
};

}  // namespace engine
