/*
 * Converts outside text to a signed 32-bit integer with strict rules. TryStrToInt skips leading
 * spaces, then reads a sign, a hexadecimal prefix or plain digits, and hands the rest to ParseHex
 * or ParseDecimal. Those two reject empty digits, any other character and overflow. StrToInt turns
 * a failure into a ConvertError.
 */
#include "common/strict_int.h"

#include "common/ascii.h"
#include "common/error.h"
#include "common/texts.h"

#include <cstdio>
#include <string>

namespace pulsello {

namespace {

std::optional<std::int32_t> ParseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        int d = HexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
        // Leading zeros never push the value up, so this caps at 32 significant bits.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // Values of 2^31 and above wrap through the unsigned cast, so "FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative) {
    if (digits.empty())
        return std::nullopt;
    // The negative limit is one larger, so "-2147483648" parses while "2147483648" fails.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Negating in 64 bits keeps 2147483648 representable before the result is narrowed.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                    : static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string_view rest = text.substr(i);
    if (rest.empty())
        return std::nullopt;

    // After a sign only decimal is read, so "-$10" and a lone "+" both fail. Only spaces are
    // skipped, and only before the text, so trailing blanks fail too.
    if (rest[0] == '-' || rest[0] == '+')
        return ParseDecimal(rest.substr(1), rest[0] == '-');
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')
        return ParseHex(rest.substr(1));
    // A lone "0" is too short for this test and falls through to decimal as 0.
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return ParseHex(rest.substr(2));
    return ParseDecimal(rest, false);
}

std::int32_t StrToInt(std::string_view text) {
    if (auto value = TryStrToInt(text))
        return *value;
    std::string message;
    const std::string quoted(text);
    // The first call only measures the message. The buffer gets one extra byte for the terminator,
    // and that byte is trimmed off afterwards.
    const int size = std::snprintf(nullptr, 0, texts::kNotValidInteger, quoted.c_str());
    message.resize(static_cast<std::size_t>(size) + 1);
    std::snprintf(message.data(), message.size(), texts::kNotValidInteger, quoted.c_str());
    message.resize(static_cast<std::size_t>(size));
    throw ConvertError(message);
}

} // namespace pulsello
