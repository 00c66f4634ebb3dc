#pragma once
// UTF-16 text as a little-endian file holds it, from the compiler's own
// UTF-16: an expected list file made without the code under test.

#include <string>
#include <string_view>

namespace testshared {

inline std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

}  // namespace testshared
