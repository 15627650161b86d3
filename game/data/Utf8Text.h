#pragma once

#include <string>

// Display width of UTF-8 text as the nickname rules measure it: an ASCII character is one
// unit wide, every multi-byte character two. The walk steps by the length the lead byte
// announces and never reads past the terminating NUL, even when the text ends inside a
// multi-byte character; such a cut character is neither counted nor copied.

// Length in bytes (1 to 4) of the character that starts with the given lead byte.
int getUtf8CharMultiByteLen(unsigned char lead);

// Display width of a NUL-terminated text (nullptr counts as empty).
int getUtf8StrCharLen(const char* text);

// Leading part of the text from byte index start that fits the width. The width is tested
// before each character, so a two-wide character starting at width - 1 is still taken and the
// result may be one unit wider than asked. The result is written to out (cleared first) and
// returned.
const std::string& getUtf8StrStr(const char* text, int start, int width, std::string& out);
std::string getUtf8StrStr(const char* text, int start, int width);
