/*
 * Works out a path for the profile and makes the folders above it. The path is built from the
 * environment first, then the password database, and falls back to a bare file name. Working out a
 * path creates nothing on disk; only ensureParentDirectory() does.
 */
#include "engine/storage/ProfileLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace engine {
namespace {

constexpr const char* GAME_FOLDER = "brawler";
constexpr const char* PROFILE_FILE = "profile.sqlite";

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    // An unset, empty or relative HOME is passed over in favour of the user's password entry.
    if (home && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    return {};
}

bool makeDirectory(const std::string& dir) {
    // EEXIST is also what a plain file of that name gives, so stat() decides whether it is a
    // folder.
    if (mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return false;
}

}  // namespace

std::string ProfileLocation::defaultDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/" + GAME_FOLDER;
    std::string home = homeDirectory();
    if (home.empty()) return {};
    return home + "/.local/share/" + GAME_FOLDER;
}

std::string ProfileLocation::defaultPath() {
    std::string dir = defaultDirectory();
    if (dir.empty()) return PROFILE_FILE;
    return dir + "/" + PROFILE_FILE;
}

bool ProfileLocation::ensureParentDirectory(const std::string& filePath) {
    std::string::size_type slash = filePath.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    std::string parent = filePath.substr(0, slash);
    // For "/a/b/p.sqlite" the loop makes "/a" and the last line "/a/b"; the search starts at 1 to
    // pass the root slash.
    for (std::string::size_type at = parent.find('/', 1); at != std::string::npos;
         at = parent.find('/', at + 1)) {
        if (!makeDirectory(parent.substr(0, at))) return false;
    }
    return makeDirectory(parent);
}

}  // namespace engine
