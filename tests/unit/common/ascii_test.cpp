/*
 * Checks the ASCII-only case helpers on Windows-1252 bytes. Upper and lower case change only
 * 'a'..'z' and 'A'..'Z', so accented letters and the punctuation bordering the letter ranges pass
 * through unchanged. Case-blind equality also needs equal length. Hex digit values are read for
 * both letter cases, with -1 for every other byte.
 */
#include "common/ascii.h"

#include <gtest/gtest.h>

namespace pulsello {
namespace {

TEST(Ascii, CaseChangesOnlyTheAsciiLettersOfWindows1252Text) {
    const struct {
        const char* text;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"", "", ""},
        {"azAZ", "AZAZ", "azaz"},
        // The neighbours of the letter ranges stay: '@' '[' '`' '{'.
        {"@[`{", "@[`{", "@[`{"},
        // a-grave and A-grave, S caron and s caron: only an exact byte matches them.
        {"citt\xE0 CITT\xC0 \x8A\x9A", "CITT\xE0 CITT\xC0 \x8A\x9A", "citt\xE0 citt\xC0 \x8A\x9A"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the input text, since the table loop gives no other case name.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AsciiUpperCase(c.text), c.upper);
        EXPECT_EQ(AsciiLowerCase(c.text), c.lower);
    }
    EXPECT_TRUE(EqualsIgnoringAsciiCase("Button", "BUTTON"));
    // The a-grave and A-grave bytes differ by 0x20, like an ASCII pair, yet they must not fold.
    EXPECT_FALSE(EqualsIgnoringAsciiCase("citt\xE0", "CITT\xC0"));
    // A prefix is not equal: length counts as well as letters.
    EXPECT_FALSE(EqualsIgnoringAsciiCase("Static", "Stati"));
}

TEST(Ascii, HexDigitValueReadsBothCasesAndNothingElse) {
    const struct {
        char c;
        int value;
    } cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15}, {'g', -1},
                 {'G', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}, {' ', -1}, {'\xE0', -1}};
    // The slash and colon border the digits; '@', backquote, 'g' and 'G' border the letter ranges.
    // Every such boundary byte reads as -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(HexDigitValue(c.c), c.value);
    }
}

} // namespace
} // namespace pulsello
