#include "host/desktop/ResourceRoot.h"

#include <sys/stat.h>

namespace {

constexpr int LEVELS_ABOVE = 2;
// Where an installed tree keeps them: <prefix>/bin/brawler, <prefix>/share/brawler/.
constexpr const char* INSTALLED = "../share/brawler";

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

ResourceRoot ResourceRoot::locate(const std::string& option, const std::string& executableDir) {
    if (!option.empty()) {
        if (isDirectory(option)) return {option, ""};
        // Kept as the root, so nothing is picked up from anywhere else by chance.
        return {option, "resource folder '" + option + "' not found; running without resources"};
    }
    std::string dir = withSlash(executableDir.empty() ? "." : executableDir);
    if (isDirectory(dir + INSTALLED)) return {dir + INSTALLED, ""};
    std::string candidate = dir;
    for (int up = 0; up <= LEVELS_ABOVE; ++up) {
        if (isDirectory(candidate + "res")) return {candidate + "res", ""};
        candidate += "../";
    }
    return {"", "no " + std::string(INSTALLED) + " or res/ folder next to " + dir +
                    "; looking in the working directory (--res DIR names the folder)"};
}
