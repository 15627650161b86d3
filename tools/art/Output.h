#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Writes generated files under one root. A file is rewritten only when its
// bytes change, so repeated builds leave timestamps alone. Every failure is
// fatal: a half-written resource tree must not pass for a good one.
class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}

    void write(const std::string& relPath, const std::vector<uint8_t>& bytes);
    void write(const std::string& relPath, const std::string& text);
    const std::string& root() const { return root_; }
    int written() const { return written_; }
    int files() const { return files_; }

private:
    std::string root_;
    int written_ = 0;
    int files_ = 0;
};

}  // namespace art
