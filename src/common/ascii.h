// Case and hexadecimal digits of the ASCII range only. Every text here is Windows-1252 bytes,
// and a locale-aware mapping could turn an accented byte into one that means something else;
// these leave every byte outside 'a'..'z', 'A'..'Z' (and the hexadecimal digits) as it is.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace pulsello {

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiUpperCase(std::string text) {
    std::ranges::transform(text, text.begin(), AsciiUpper);
    return text;
}

inline std::string AsciiLowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), AsciiLower);
    return text;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
}

// The value of one hexadecimal digit of either case, or -1 for any other character.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace pulsello
