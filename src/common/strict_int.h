// The one integer conversion used for outside text (repeat counts in key sequences, build
// numbers in version resources). It is deliberately strict: leading blanks only, an optional
// sign, "$"/"x"/"X"/"0x"/"0X" hexadecimal of at most 32 bits (unsigned values of 2^31 and
// more wrap to negative), or decimal within the signed 32-bit range, and nothing after the
// last digit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pulsello {

std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, but a failure raises ConvertError with the text
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

} // namespace pulsello
