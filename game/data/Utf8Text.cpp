#include "game/data/Utf8Text.h"

namespace {

// Byte length of the character at p, or 0 when a NUL ends the text inside the character.
int completeCharLen(const char* p) {
    int len = getUtf8CharMultiByteLen(static_cast<unsigned char>(*p));
    for (int i = 1; i < len; ++i) {
        if (p[i] == '\0') return 0;
    }
    return len;
}

int charWidth(int len) {
    return len == 1 ? 1 : 2;
}

}  // namespace

int getUtf8CharMultiByteLen(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0x70) == 0x70) return 4;
    if ((lead & 0x60) == 0x60) return 3;
    return 2;
}

int getUtf8StrCharLen(const char* text) {
    if (text == nullptr) return 0;
    int width = 0;
    for (const char* p = text; *p != '\0';) {
        int len = completeCharLen(p);
        if (len == 0) break;
        width += charWidth(len);
        p += len;
    }
    return width;
}

const std::string& getUtf8StrStr(const char* text, int start, int width, std::string& out) {
    out.clear();
    if (text == nullptr || start < 0) return out;
    // The start may lie beyond the end of a short text: find it without passing the NUL.
    const char* p = text;
    for (int i = 0; i < start; ++i, ++p) {
        if (*p == '\0') return out;
    }
    int taken = 0;
    while (*p != '\0' && taken < width) {
        int len = completeCharLen(p);
        if (len == 0) break;
        out.append(p, static_cast<size_t>(len));
        taken += charWidth(len);
        p += len;
    }
    return out;
}

std::string getUtf8StrStr(const char* text, int start, int width) {
    std::string out;
    getUtf8StrStr(text, start, width, out);
    return out;
}
