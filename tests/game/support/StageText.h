#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds stage documents for the loader and arena tests, written independently
// of the game's decoder so that a test does not check the decoder against itself.

// Standard base64 with "=" padding.
inline std::string encodeBase64(const std::string& bytes) {
    static const char ALPHABET[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? ALPHABET[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? ALPHABET[n & 63] : '=';
    }
    return out;
}

// Little-endian bytes of the cells, in file order.
inline std::string cellBytes(const std::vector<int32_t>& cells) {
    std::string bytes;
    for (int32_t v : cells) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) bytes += char((u >> (8 * k)) & 0xFF);
    }
    return bytes;
}

// A stage document around the given "data" text.
inline std::string stageJson(const std::string& data) {
    return "{\"width\":64,\"height\":48,\"layers\":{\"name\":\"stage\",\"data\":\"" + data + "\"}}";
}
