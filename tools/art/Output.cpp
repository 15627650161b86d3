/*
 * Compares each generated file with the one on disk and replaces it only if they differ. write()
 * also collects the names that finish() compares with the previous run's list. Call finish() once,
 * after the last write, because a name not yet written counts as stale.
 */
#include "tools/art/Output.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace art {

void Output::write(const std::string& relPath, const std::vector<uint8_t>& bytes) {
    namespace fs = std::filesystem;
    fs::path path = fs::path(root_) / relPath;
    // Counted and recorded before the comparison; otherwise finish() would delete unchanged files.
    ++files_;
    names_.push_back(relPath);
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            if (old == bytes) return;
        }
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "artgen: %s: %s\n", path.parent_path().c_str(), ec.message().c_str());
        std::exit(1);
    }
    // Writing beside the target and renaming means an interrupted run leaves no partial file under
    // the real name.
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing first flushes the data, so the check also catches late write errors.
        out.close();
        if (!out) {
            std::fprintf(stderr, "artgen: %s: write failed\n", tmp.c_str());
            std::exit(1);
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "artgen: %s: %s\n", path.c_str(), ec.message().c_str());
        std::exit(1);
    }
    ++written_;
}

int Output::finish() {
    namespace fs = std::filesystem;
    fs::path manifest = fs::path(root_) / ("." + tool_ + ".files");
    // The set is sorted and free of duplicates, so the same files always give the same list.
    std::set<std::string> now(names_.begin(), names_.end());
    int removed = 0;
    std::ifstream in(manifest);
    for (std::string line; std::getline(in, line);) {
        // Only plain relative names inside the root are ever removed.
        if (line.empty() || line[0] == '/' || line.find("..") != std::string::npos) continue;
        if (now.count(line)) continue;
        std::error_code ec;
        if (fs::remove(fs::path(root_) / line, ec)) ++removed;
    }
    in.close();
    std::string list;
    for (const std::string& n : now) list += n + "\n";
    // Must follow the reading loop, as it replaces the old list.
    write("." + tool_ + ".files", list);
    return removed;
}

void Output::write(const std::string& relPath, const std::string& text) {
    write(relPath, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace art
