/*
 * Turns resource names into paths, reads whole files and keeps the log free of repeats. The
 * reading methods all go through fullPathForFilename() and loadFile(); getStringFromFile() and
 * getDataFromFile() add a log line on failure through readFile(), while loadFile() only hands back
 * the reason. Directories pass through withSlash() when they are stored, so a path is made by
 * plain concatenation. Other loaders share reportMissing() and reportOnce(), and with them the
 * same memory of logged lines.
 */
#include "engine/assets/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/storage/ProfileLocation.h"

namespace engine {

namespace {
// An empty directory stays empty, since adding a slash would turn a relative lookup into one from
// "/".
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// The error_code overload does not throw on a file system error; such a path simply counts as no
// file.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The profile's folder, so every file of the player sits in one place.
std::string defaultWritablePath() {
    std::string dir = ProfileLocation::defaultDirectory();
    return dir.empty() ? "./" : withSlash(dir);
}
}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    root_ = withSlash(dir);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& p : paths) addSearchPath(p);
}

// The first match wins. With root "res/" and search path "hd/", "a.png" is tried as "res/hd/a.png"
// and then "res/a.png"; a search path starting with '/' is used without the root.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    for (const std::string& sp : searchPaths_) {
        std::string candidate = (sp.front() == '/' ? sp : root_ + sp) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = root_ + name;
    return isRegularFile(candidate) ? candidate : "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::loadFile(const std::string& name, std::string& out, std::string& why) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        why = "cannot find the file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        why = std::string("cannot open the file (") + std::strerror(errno) + ")";
        return false;
    }
    char buffer[64 * 1024];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
    bool failed = std::ferror(file);
    // fclose() may change errno, so the read error is saved before it.
    int error = errno;
    std::fclose(file);
    if (failed) {
        // Drops the part read before the error, so a failed load does not hand out a cut file.
        out.clear();
        why = std::string("cannot read the file (") + std::strerror(error) + ")";
        return false;
    }
    return true;
}

bool FileUtils::readFile(const std::string& name, std::string& out) {
    std::string why;
    if (loadFile(name, out, why)) return true;
    // A second lookup tells a missing file from one that exists but could not be read, as the two
    // get different lines.
    if (fullPathForFilename(name).empty()) {
        reportMissing("file", name);
    } else {
        reportOnce("file: \"" + name + "\": " + why);
    }
    return false;
}

std::string FileUtils::getStringFromFile(const std::string& name) {
    std::string data;
    readFile(name, data);
    return data;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) {
    std::string data;
    readFile(name, data);
    return std::vector<unsigned char>(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() {
    if (writable_.empty()) writable_ = defaultWritablePath();
    std::error_code ec;
    // Runs on every call, so a folder deleted meanwhile comes back. A failure is not reported here
    // and the path is returned anyway.
    std::filesystem::create_directories(writable_, ec);
    return writable_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = withSlash(dir);
}

void FileUtils::reportMissing(const std::string& what, const std::string& name) {
    reportOnce(what + ": cannot find \"" + name + "\"");
}

void FileUtils::reportOnce(const std::string& line) {
    // insert() reports true only for a new line. The "%s" keeps a percent sign in a file name from
    // being read as a format.
    if (reported_.insert(line).second) log("%s", line.c_str());
}

void FileUtils::reset() {
    root_.clear();
    searchPaths_.clear();
    writable_.clear();
    reported_.clear();
}

}  // namespace engine
