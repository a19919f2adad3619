/*
 * Table-drives the strict text-to-int32 conversion. TryStrToInt returns an empty optional for any
 * text it rejects, and StrToInt raises ConvertError quoting the text. Accepted texts are decimal
 * with an optional sign and leading spaces, or hexadecimal after $, x, X, 0x or 0X.
 */
#include "common/error.h"
#include "common/strict_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pulsello {
namespace {

struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
};

// Eight hex digits wrap into the sign bit, so $FFFFFFFF is -1 and $80000000 is INT32_MIN; extra
// leading zeros are still allowed, as in $000000000001. Only spaces may lead: a tab, a trailing
// blank, a blank after the sign or a sign before a hex prefix fails.
const Case kCases[] = {
    // decimal, signs, leading blanks and zeros
    {"0", 0},
    {"450", 450},
    {"+7", 7},
    {"-3", -3},
    {"   12", 12},
    {"0450", 450},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    // hexadecimal in all five spellings, wrapping at 2^31
    {"$1BC", 444},
    {"x1bb", 443},
    {"X10", 16},
    {"0x1BB", 443},
    {"0XfF", 255},
    {"$FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"$000000000001", 1},
    {"  $10", 16},
    // failures
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"X", std::nullopt},
    {"12 ", std::nullopt},
    {"\t12", std::nullopt},
    {"45a", std::nullopt},
    {"1,5", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999", std::nullopt},
    {"$100000000", std::nullopt},
    {"-$10", std::nullopt},
    {"+0x10", std::nullopt},
    {"$1G", std::nullopt},
    {"- 5", std::nullopt},
};

TEST(StrictIntTest, ConvertsOrRejectsEachText) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        EXPECT_EQ(TryStrToInt(c.text), c.expected);
    }
}

TEST(StrictIntTest, FailureRaisesConvertErrorNamingTheText) {
    try {
        StrToInt("X");
        FAIL() << "no error raised";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'X' is not a valid integer value");
    }
    try {
        StrToInt("");
        FAIL() << "no error raised";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
    // The raising form accepts the same leading space and sign as the optional one.
    EXPECT_EQ(StrToInt(" -1"), -1);
}

} // namespace
} // namespace pulsello
