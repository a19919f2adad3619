// Checks the strict integer conversion against an independent reading of its rules: any
// text it accepts must be blanks, an optional sign or hexadecimal prefix, then digits only,
// and the value must round-trip through the same rules.
#include "common/error.h"
#include "common/strict_int.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using pulsello::StrToInt;
using pulsello::TryStrToInt;

namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Returns the accepted digit run or an empty view when the shape is wrong.
bool ShapeIsValid(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    t.remove_prefix(i);
    if (t.empty())
        return false;
    bool hex = false;
    if (t[0] == '-' || t[0] == '+') {
        t.remove_prefix(1);
    } else if (t[0] == '$' || t[0] == 'x' || t[0] == 'X') {
        t.remove_prefix(1);
        hex = true;
    } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        t.remove_prefix(2);
        hex = true;
    }
    if (t.empty())
        return false;
    for (char c : t)
        if (hex ? !IsHex(c) : (c < '0' || c > '9'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = TryStrToInt(text);
    if (value && !ShapeIsValid(text))
        std::abort();
    if (value) {
        // Decimal text of the value must read back as the same value.
        if (TryStrToInt(std::to_string(*value)) != value)
            std::abort();
        if (StrToInt(text) != *value)
            std::abort();
    } else {
        try {
            StrToInt(text);
            std::abort();
        } catch (const pulsello::ConvertError&) {
        }
    }
    return 0;
}
