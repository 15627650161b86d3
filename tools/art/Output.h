#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Writes generated files under one root. A file is rewritten only when its
// bytes change, so repeated builds leave timestamps alone. Every failure is
// fatal: a half-written resource tree must not pass for a good one.
//
// finish() records the files written in "<root>/.<tool>.files" and removes
// those of the previous run that this run no longer makes, so a renamed
// resource cannot linger in a build tree and hide a missing one.
class Output {
public:
    Output(std::string root, std::string tool) : root_(std::move(root)), tool_(std::move(tool)) {}

    void write(const std::string& relPath, const std::vector<uint8_t>& bytes);
    void write(const std::string& relPath, const std::string& text);
    const std::string& root() const { return root_; }
    int written() const { return written_; }
    int files() const { return files_; }
    // Returns the number of stale files removed.
    int finish();

private:
    std::string root_;
    std::string tool_;
    std::vector<std::string> names_;
    int written_ = 0;
    int files_ = 0;
};

}  // namespace art
