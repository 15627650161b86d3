/*
 * Turns base64 text into bytes by mapping each character to six bits through a table and
 * regrouping four such values into three bytes. The table is computed at compile time.
 */
#include "game/data/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr int NOT_BASE64 = -1;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = NOT_BASE64;
    constexpr std::string_view ALPHABET =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < ALPHABET.size(); ++i) {
        // Indexed as unsigned char because a plain char may be negative for bytes above 127.
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> DECODE_TABLE = makeDecodeTable();

// Appends the bytes of a group of count (2 to 4) six-bit values.
void emitGroup(const uint32_t (&sextets)[4], int count, std::string& out) {
    // "TWFu" has the values 19, 22, 5 and 46, which join into 24 bits and split into the bytes of
    // "Man".
    uint32_t bits = (sextets[0] << 18) | (sextets[1] << 12) | (sextets[2] << 6) | sextets[3];
    out.push_back(static_cast<char>((bits >> 16) & 0xFF));
    if (count >= 3) out.push_back(static_cast<char>((bits >> 8) & 0xFF));
    if (count == 4) out.push_back(static_cast<char>(bits & 0xFF));
}

}  // namespace

const std::string& base64_decode(std::string_view in, std::string& out) {
    // Since out is emptied before in is read, in must not be a view of out.
    out.clear();
    out.reserve(in.size() / 4 * 3 + 2);
    uint32_t sextets[4] = {0, 0, 0, 0};
    int count = 0;
    for (char c : in) {
        int v = DECODE_TABLE[static_cast<unsigned char>(c)];
        if (v == NOT_BASE64) break;  // "=" is outside the table too
        sextets[count++] = static_cast<uint32_t>(v);
        if (count == 4) {
            emitGroup(sextets, 4, out);
            count = 0;
        }
    }
    // Two characters carry 12 bits, enough for one byte, and three carry 18, enough for two; a
    // single one has just 6.
    if (count >= 2) {
        for (int i = count; i < 4; ++i) sextets[i] = 0;
        emitGroup(sextets, count, out);
    }
    return out;
}
