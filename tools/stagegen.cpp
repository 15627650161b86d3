// Turns a readable stage map (res/tiled/N.txt) into the stage file the arena
// loads (res/tiled/N.json): {"layers": {"data": base64 of 48 x 64 little-endian
// int32 cell values, top row first}}.
//
// usage: stagegen MAP.txt OUT.json
// The output is rewritten only when its content changes, so builds that run the
// tool every time do not touch the file needlessly.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int COLS = 64;
constexpr int ROWS = 48;

const std::map<char, int32_t> CELL_CODES = {
    {'.', 0}, {'b', 1}, {'n', 2}, {'#', 3}, {'h', 4},
    {'w', 5}, {'B', 6}, {'g', 7}, {'o', 8}, {'d', 9},
};

// Packs three bytes into 24 bits and emits them as four 6-bit characters. A full stage is 64 * 48
// * 4 = 12288 bytes, which gives 16384 characters and no padding.
std::string base64Encode(const std::vector<uint8_t>& bytes) {
    static const char ALPHABET[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes missing from the last group count as zero bits, and '=' replaces the characters
        // that would hold none of the input.
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? ALPHABET[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? ALPHABET[n & 63] : '=';
    }
    return out;
}

// Appends to bytes, so the caller must pass it empty. After a failure it may hold part of the map
// and must not be used.
bool readMap(const char* path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot open\n";
        return false;
    }
    std::string line;
    int row = 0;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Files with CRLF line ends would otherwise count one cell too many per row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and ';' comments do not count as rows, but lineNo has already counted them,
        // so messages match the line numbers in an editor. A row therefore cannot begin with ';'.
        if (line.empty() || line[0] == ';') continue;
        // Checked before the row is stored, so bytes never grows beyond one full stage.
        if (row == ROWS) {
            std::cerr << path << ":" << lineNo << ": more than " << ROWS << " rows\n";
            return false;
        }
        if (line.size() != COLS) {
            std::cerr << path << ":" << lineNo << ": " << line.size() << " cells, expected " << COLS
                      << "\n";
            return false;
        }
        for (int col = 0; col < COLS; ++col) {
            auto it = CELL_CODES.find(line[col]);
            if (it == CELL_CODES.end()) {
                std::cerr << path << ":" << lineNo << ":" << col + 1 << ": unknown cell '"
                          << line[col] << "'\n";
                return false;
            }
            uint32_t v = static_cast<uint32_t>(it->second);
            // Shifting writes the low byte first whatever the host's byte order: 9 becomes 9, 0,
            // 0, 0.
            for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(v >> (8 * k)));
        }
        ++row;
    }
    if (row != ROWS) {
        std::cerr << path << ": " << row << " rows, expected " << ROWS << "\n";
        return false;
    }
    return true;
}

// The JSON is put together by hand without escaping, which works because the base64 alphabet has
// no quotes or backslashes.
std::string stageJson(const std::vector<uint8_t>& bytes) {
    std::ostringstream out;
    out << "{\n"
        << "  \"width\": " << COLS << ",\n"
        << "  \"height\": " << ROWS << ",\n"
        << "  \"layers\": {\n"
        << "    \"name\": \"stage\",\n"
        << "    \"encoding\": \"base64\",\n"
        << "    \"data\": \"" << base64Encode(bytes) << "\"\n"
        << "  }\n"
        << "}\n";
    return out.str();
}

bool writeIfChanged(const char* path, const std::string& content) {
    // Both reading and writing are binary, so the comparison sees the exact bytes on disk. A file
    // that cannot be opened counts as changed.
    std::ifstream old(path, std::ios::binary);
    if (old) {
        std::string current((std::istreambuf_iterator<char>(old)),
                            std::istreambuf_iterator<char>());
        if (current == content) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        std::cerr << path << ": cannot write\n";
        return false;
    }
    return true;
}

}  // namespace

// Exits with 2 for wrong usage and 1 for a bad map or failed write. The map is checked in full
// before the output is opened, so a faulty map leaves the previous stage file as it was.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: stagegen MAP.txt OUT.json\n";
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!readMap(argv[1], bytes)) return 1;
    return writeIfChanged(argv[2], stageJson(bytes)) ? 0 : 1;
}
