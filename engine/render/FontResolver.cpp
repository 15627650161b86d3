/*
 * Maps font names to files through three stages: a direct file lookup, fontconfig's best match,
 * then DejaVu Sans. Both public lookups fill a cache on first use, and the fallback list is built
 * on top of pathFor(), so its first face is the font that pathFor() gives. Fontconfig is started
 * only when a name needs it, and every pattern obtained from it is destroyed here after its
 * strings have been copied out.
 */
#include "engine/render/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";
constexpr const char* FALLBACK_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Tried after the requested font for characters it lacks, in this order:
// wide Latin/Greek/Cyrillic and symbol coverage, then Chinese, Japanese and
// Korean, then monochrome emoji and other symbols.
constexpr const char* FALLBACK_FAMILIES[] = {
    "DejaVu Sans", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Symbola", "Noto Emoji",
};

bool hasFontSuffix(const std::string& name) {
    auto ends = [&](const char* s) {
        std::string suffix(s);
        // The strict comparison means a bare ".ttf" does not count as a font file name.
        return name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return ends(".ttf") || ends(".otf") || ends(".TTF");
}

// fontconfig's best match for the family and style; the caller destroys it.
FcPattern* bestMatch(const std::string& family, const std::string& style) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Style is searched for substrings, so "BoldItalic" sets both weight and slant; unknown styles
    // add nothing.
    if (style.find("Bold") != std::string::npos)
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    if (style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos)
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the first applies the configured aliases,
    // the second fills in the properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return found;
}

std::string match(const std::string& family, const std::string& style) {
    FcPattern* found = bestMatch(family, style);
    std::string path;
    FcChar8* file = nullptr;
    if (found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the pattern, so it is copied before the pattern is destroyed.
        path = reinterpret_cast<const char*>(file);
    }
    if (found) FcPatternDestroy(found);
    return path;
}

bool hasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    // A font can list several family names, for example in different languages, so each is
    // compared until fontconfig reports no more.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
            return true;
    }
    return false;
}

// The face of `family` itself; false when only a substitute is installed
// (fontconfig always offers some font, which would only repeat another).
bool matchInstalled(const std::string& family, const std::string& style, FontFace& face) {
    FcPattern* found = bestMatch(family, style);
    if (!found) return false;
    FcChar8* file = nullptr;
    int index = 0;
    bool ok =
        hasFamily(found, family) && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        // A collection file holds several faces, so the index is needed along with the path;
        // without one, face 0 is taken.
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        face = FontFace{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(found);
    return ok;
}
}  // namespace

FontResolver& FontResolver::instance() {
    static FontResolver resolver;
    return resolver;
}

void FontResolver::splitName(const std::string& fontName, std::string& family, std::string& style) {
    // Splits at the last dash: "Noto-Sans-Bold" gives "Noto-Sans" and "Bold". A name whose only
    // dash comes first stays whole as the family.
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
    // An empty result is cached too, so a name that failed is not resolved or logged again.
    // References into an unordered_map survive later insertions, so callers may keep the returned
    // one.
    if (it == cache_.end()) it = cache_.emplace(fontName, resolve(fontName)).first;
    return it->second;
}

bool FontResolver::startFontconfig() {
    // A failed FcInit leaves the flag false, so the next lookup tries again and the destructor
    // does not call FcFini.
    if (!initialised_ && FcInit()) initialised_ = true;
    return initialised_;
}

const std::vector<FontFace>& FontResolver::fallbackFor(const std::string& fontName) {
    auto it = fallbackCache_.find(fontName);
    if (it == fallbackCache_.end())
        it = fallbackCache_.emplace(fontName, resolveFallback(fontName)).first;
    return it->second;
}

std::vector<FontFace> FontResolver::resolveFallback(const std::string& fontName) {
    std::vector<FontFace> faces;
    const std::string& primary = pathFor(fontName);
    if (primary.empty()) return faces;
    // The requested font comes first, which makes it index 0 of the list.
    faces.push_back(FontFace{primary, 0});
    if (!startFontconfig()) return faces;
    std::string family, style;
    splitName(fontName, family, style);
    if (hasFontSuffix(fontName)) style.clear();  // a file name carries no style
    for (const char* fallback : FALLBACK_FAMILIES) {
        FontFace face;
        if (!matchInstalled(fallback, style, face)) continue;
        // Drops repeats, such as DejaVu Sans when it is already the primary font.
        if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
    }
    return faces;
}

std::string FontResolver::resolve(const std::string& fontName) {
    if (hasFontSuffix(fontName)) {
        std::string file = FileUtils::instance().fullPathForFilename(fontName);
        // A file name that is not found carries on as a family name: "Foo-Bold.ttf" splits into
        // "Foo" and "Bold.ttf", which still asks for bold.
        if (!file.empty()) return file;
    }
    if (!startFontconfig()) return FALLBACK_FILE;
    std::string family, style;
    splitName(fontName, family, style);
    std::string path = match(family.empty() ? FALLBACK_FAMILY : family, style);
    // Reached only when fontconfig gave no file at all, since it normally offers a substitute for
    // an unknown family.
    if (path.empty()) path = match(FALLBACK_FAMILY, style);
    if (path.empty() && FileUtils::instance().isFileExist(FALLBACK_FILE)) path = FALLBACK_FILE;
    if (path.empty()) log("text: no font found for \"%s\"", fontName.c_str());
    return path;
}

}  // namespace engine
