#pragma once

#include <string>

namespace engine {

// The desktop's last resort for a font file the game's bundle lacks:
// fontconfig's best scalable match for a family and style (see
// FontResolver::setSystemLookup). Desktop only.
class FontconfigLookup {
public:
    // "" when fontconfig offers nothing.
    static std::string match(const std::string& family, const std::string& style);
};

}  // namespace engine
