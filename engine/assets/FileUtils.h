#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// Resolves resource names to files. A relative name is tried under each
// search path in order, then under the resource root itself; relative search
// paths are taken from the resource root. Absolute names are used as they are.
// A read of a file that cannot be found logs one line naming it (once per
// name) and returns empty data.
class FileUtils {
public:
    static FileUtils& instance();

    // Directory all relative lookups start from ("" = the working directory).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of an existing regular file, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Whole file, bytes unchanged. Text mode and binary mode differ only in
    // the container.
    std::string getStringFromFile(const std::string& name);
    std::vector<unsigned char> getDataFromFile(const std::string& name);

    // Whole file, like getStringFromFile(), but nothing is logged: on failure
    // `why` says what happened ("cannot find the file", "cannot open the file
    // (reason)", "cannot read the file (reason)"), for the caller's own line.
    bool loadFile(const std::string& name, std::string& out, std::string& why) const;

    // Directory for files the program writes, with a trailing '/'; created on
    // first use. Default: ProfileLocation::defaultDirectory() ("./" without one).
    std::string getWritablePath();
    void setWritablePath(const std::string& dir);

    // Logs "<what>: cannot find \"<name>\"" once per (what, name).
    void reportMissing(const std::string& what, const std::string& name);
    // Logs `line` unless the same line was logged before.
    void reportOnce(const std::string& line);
    // Forgets what was reported, so it is logged again.
    void clearReports() { reported_.clear(); }

    // Root, search paths, writable path and the report memory back to start.
    void reset();

private:
    FileUtils() = default;
    bool readFile(const std::string& name, std::string& out);

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
