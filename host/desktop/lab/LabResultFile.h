#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/desktop/lab/LabResult.h"

// The balance lab's result file: JSON lines, one match per line, each line
// written whole with one write(2) on a file opened for appending, so a run
// killed at any moment leaves only whole lines (and at worst one cut last line
// of a write the kernel did not finish, which readers drop with a warning).
//
//   {"seed":7,"battle":"single","build":{"skill":3,"talents":[0,1,0]},"place":2,
//    "teamPlace":1,"weight":412,"kills":3,"assists":1,"deaths":2,"learned":[3,5],
//    "frames":12000,"worldHash":"2e9a136758e4b3c8"}
//
// The keys come in this order; readers accept any order but require every key.
class LabResultFile {
public:
    struct Contents {
        std::vector<LabResult> results;  // in file order
        bool cutLastLine = false;        // a last line without its newline was dropped
    };

    // The line of a result, newline included.
    static std::string line(const LabResult& result);
    // One line without its newline; false with `why` when it is not a result line.
    static bool parseLine(std::string_view line, LabResult& out, std::string& why);
    // A whole file's text; false with `error` ("line N: why") at the first bad
    // whole line. A last line without a newline is dropped and reported in
    // `cutLastLine`, whatever it holds.
    static bool parseText(std::string_view text, Contents& out, std::string& error);
    // Reads and parses a file; errors name the file.
    static bool read(const std::string& path, Contents& out, std::string& error);
    // Replaces the file with these lines, in the order given (written beside it
    // and renamed, so the name holds the old or the whole new content).
    static bool rewrite(const std::string& path, const std::vector<LabResult>& results,
                        std::string& error);

    // Opens `path` for appending (created if missing); a cut last line is cut
    // off first, and `cutLine` says so. False with `error`.
    bool open(const std::string& path, bool& cutLine, std::string& error);
    // Appends one whole line with one write; false with `error`.
    bool append(const LabResult& result, std::string& error);
    void close();
    ~LabResultFile() { close(); }

private:
    std::string path_;
    int fd_ = -1;
};
