#include "engine/render/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";
constexpr const char* FALLBACK_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool hasFontSuffix(const std::string& name) {
    auto ends = [&](const char* s) {
        std::string suffix(s);
        return name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return ends(".ttf") || ends(".otf") || ends(".TTF");
}

std::string match(const std::string& family, const std::string& style) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (style.find("Bold") != std::string::npos)
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    if (style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos)
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
    }
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(pattern);
    return path;
}
}  // namespace

FontResolver& FontResolver::instance() {
    static FontResolver resolver;
    return resolver;
}

void FontResolver::splitName(const std::string& fontName, std::string& family, std::string& style) {
    auto dash = fontName.rfind('-');
    if (dash == std::string::npos || dash == 0) {
        family = fontName;
        style.clear();
        return;
    }
    family = fontName.substr(0, dash);
    style = fontName.substr(dash + 1);
}

// Releases fontconfig's configuration at exit, after the last lookup.
FontResolver::~FontResolver() {
    if (initialised_) FcFini();
}

const std::string& FontResolver::pathFor(const std::string& fontName) {
    auto it = cache_.find(fontName);
    if (it == cache_.end()) it = cache_.emplace(fontName, resolve(fontName)).first;
    return it->second;
}

std::string FontResolver::resolve(const std::string& fontName) {
    if (hasFontSuffix(fontName)) {
        std::string file = FileUtils::instance().fullPathForFilename(fontName);
        if (!file.empty()) return file;
    }
    if (!initialised_ && !FcInit()) return FALLBACK_FILE;
    initialised_ = true;
    std::string family, style;
    splitName(fontName, family, style);
    std::string path = match(family.empty() ? FALLBACK_FAMILY : family, style);
    if (path.empty()) path = match(FALLBACK_FAMILY, style);
    if (path.empty() && FileUtils::instance().isFileExist(FALLBACK_FILE)) path = FALLBACK_FILE;
    if (path.empty()) log("text: no font found for \"%s\"", fontName.c_str());
    return path;
}

}  // namespace engine
