#include "engine/render/FontResolver.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// A font file the game bundles, and where its Debian package installs it.
struct FontFile {
    const char* file;
    const char* packageFolder;
};
constexpr FontFile LIBERATION_SANS{"LiberationSans-Regular.ttf",
                                   "/usr/share/fonts/truetype/liberation2/"};
constexpr FontFile LIBERATION_SANS_BOLD{"LiberationSans-Bold.ttf",
                                        "/usr/share/fonts/truetype/liberation2/"};
constexpr FontFile DEJAVU_SANS{"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/"};
constexpr FontFile DEJAVU_SANS_BOLD{"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/"};
constexpr FontFile WQY_MICROHEI{"wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/"};
constexpr FontFile SYMBOLA{"Symbola_hint.ttf", "/usr/share/fonts/truetype/ancient-scripts/"};

// Family names (compared without case) and the files of their regular and
// bold styles. The first row is also the face of every family not listed.
struct FontFamily {
    const char* family;
    FontFile regular, bold;
};
constexpr FontFamily FAMILIES[] = {
    {"DejaVu Sans", DEJAVU_SANS, DEJAVU_SANS_BOLD},
    {"Arial", LIBERATION_SANS, LIBERATION_SANS_BOLD},
    {"Helvetica", LIBERATION_SANS, LIBERATION_SANS_BOLD},
    {"Liberation Sans", LIBERATION_SANS, LIBERATION_SANS_BOLD},
    {"WenQuanYi Micro Hei", WQY_MICROHEI, WQY_MICROHEI},
    {"Symbola", SYMBOLA, SYMBOLA},
};
// Tried after the requested font for the characters it lacks, in this order.
constexpr const char* FALLBACK_FAMILIES[] = {"DejaVu Sans", "WenQuanYi Micro Hei", "Symbola"};

bool hasFontSuffix(const std::string& name) {
    auto ends = [&](const char* s) {
        std::string suffix(s);
        return name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return ends(".ttf") || ends(".otf") || ends(".TTF") || ends(".ttc");
}

bool sameName(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const FontFamily& familyOf(const std::string& family) {
    for (const FontFamily& f : FAMILIES)
        if (sameName(family, f.family)) return f;
    return FAMILIES[0];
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

void FontResolver::setSystemLookup(SystemLookup lookup) {
    systemLookup_ = std::move(lookup);
    clear();
}

void FontResolver::clear() {
    cache_.clear();
    fallbackCache_.clear();
}

const std::string& FontResolver::pathFor(const std::string& fontName) {
    auto it = cache_.find(fontName);
    // An empty result is cached too, so a name that failed is not resolved or logged again.
    // References into an unordered_map survive later insertions, so callers may keep the returned
    // one.
    if (it == cache_.end()) it = cache_.emplace(fontName, resolve(fontName)).first;
    return it->second;
}

const std::vector<FontFace>& FontResolver::fallbackFor(const std::string& fontName) {
    auto it = fallbackCache_.find(fontName);
    if (it == fallbackCache_.end())
        it = fallbackCache_.emplace(fontName, resolveFallback(fontName)).first;
    return it->second;
}

std::string FontResolver::fileFor(const std::string& family, const std::string& style) {
    const FontFamily& f = familyOf(family);
    const FontFile& file = style.find("Bold") != std::string::npos ? f.bold : f.regular;
    FileUtils& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(std::string(BUNDLE_FOLDER) + file.file);
    if (!path.empty()) return path;
    path = files.fullPathForFilename(std::string(file.packageFolder) + file.file);
    if (!path.empty()) return path;
    if (systemLookup_) path = systemLookup_(family, style);
    files.reportOnce(std::string("text: font file ") + file.file + " not found; " +
                     (path.empty() ? "no substitute" : "using " + path));
    return path;
}

std::vector<FontFace> FontResolver::resolveFallback(const std::string& fontName) {
    std::vector<FontFace> faces;
    const std::string& primary = pathFor(fontName);
    if (primary.empty()) return faces;
    faces.push_back(FontFace{primary, 0});
    std::string family, style;
    splitName(fontName, family, style);
    if (hasFontSuffix(fontName)) style.clear();  // a file name carries no style
    for (const char* fallback : FALLBACK_FAMILIES) {
        std::string path = fileFor(fallback, style);
        FontFace face{path, 0};
        if (!path.empty() && std::find(faces.begin(), faces.end(), face) == faces.end())
            faces.push_back(face);
    }
    return faces;
}

std::string FontResolver::resolve(const std::string& fontName) {
    if (hasFontSuffix(fontName)) {
        std::string file = FileUtils::instance().fullPathForFilename(fontName);
        if (!file.empty()) return file;
    }
    std::string family, style;
    splitName(fontName, family, style);
    std::string path = fileFor(family, style);
    if (path.empty()) log("text: no font found for \"%s\"", fontName.c_str());
    return path;
}

}  // namespace engine
