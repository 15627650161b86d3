#pragma once

#include <string>
#include <string_view>

// Decodes base64 (RFC 4648 alphabet). The data end at the first "=" or at the first byte
// outside the alphabet (white space and line breaks included); a final group of two or three
// characters gives one or two bytes, a lone final character none. The bytes are written to
// out (cleared first) and returned.
const std::string& base64_decode(std::string_view in, std::string& out);
