/*
 * Checks UsLayout against the values the Windows calls named above each test give on the US
 * layout. KeyOfChar returns a ShiftedKey whose low byte is the virtual key and whose high byte
 * holds the modifiers: 0x01 Shift, 0x02 Ctrl, and 0x03 both. ScanCodeOf returns a key's scan code,
 * and Hex renders both sides of every comparison the same way.
 */
#include "keys/us_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pulsello {
namespace {

// Formats at least two hex digits after a 0x prefix. Actual and expected values both go through
// it, so failures show matching hex text.
std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// VkKeyScanA on layout 00000409.
TEST(UsLayoutTest, GivesTheKeyOfEachCharacterAsWindowsDoes) {
    struct CharCase {
        int c;
        ShiftedKey key;
    };
    // 'A' is 0x0141: Shift in the high byte and the key of 'a', 0x41, in the low byte. Control
    // characters fall into the groups named below, and bytes outside ASCII give NoKey.
    const CharCase cases[] = {
        {'a', 0x0041},
        {'z', 0x005A},
        {'A', 0x0141},
        {'Z', 0x015A},
        {'0', 0x0030},
        {'9', 0x0039},
        {' ', 0x0020},
        {'!', 0x0131},
        {'"', 0x01DE},
        {'#', 0x0133},
        {'$', 0x0134},
        {'%', 0x0135},
        {'&', 0x0137},
        {'\'', 0x00DE},
        {'(', 0x0139},
        {')', 0x0130},
        {'*', 0x0138},
        {'+', 0x01BB},
        {',', 0x00BC},
        {'-', 0x00BD},
        {'.', 0x00BE},
        {'/', 0x00BF},
        {':', 0x01BA},
        {';', 0x00BA},
        {'<', 0x01BC},
        {'=', 0x00BB},
        {'>', 0x01BE},
        {'?', 0x01BF},
        {'@', 0x0132},
        {'[', 0x00DB},
        {'\\', 0x00DC},
        {']', 0x00DD},
        {'^', 0x0136},
        {'_', 0x01BD},
        {'`', 0x00C0},
        {'{', 0x01DB},
        {'|', 0x01DC},
        {'}', 0x01DD},
        {'~', 0x01C0},
        // Control characters: the layout's own keys first ...
        {0x03, 0x0003},
        {'\b', 0x0008},
        {'\t', 0x0009},
        {'\r', 0x000D},
        {0x1B, 0x001B},
        // ... then a Ctrl column ...
        {'\n', 0x020D},
        {0x1C, 0x02DC},
        {0x1D, 0x02DD},
        {0x7F, 0x0208},
        // ... then a Shift+Ctrl column ...
        {0x00, 0x0332},
        {0x1E, 0x0336},
        {0x1F, 0x03BD},
        // ... and Ctrl with the letter 0x40 above for the rest.
        {0x01, 0x0241},
        {0x02, 0x0242},
        {0x07, 0x0247},
        {0x0B, 0x024B},
        {0x0C, 0x024C},
        {0x0E, 0x024E},
        {0x1A, 0x025A},
        // Nothing outside ASCII.
        {0x80, NoKey},
        {0xA0, NoKey},
        {0xE0, NoKey},
        {0xE8, NoKey},
        {0xFF, NoKey},
    };
    const UsLayout& layout = UsLayout::Instance();
    for (const CharCase& c : cases) {
        SCOPED_TRACE("char " + Hex(c.c));
        // The char cast passes bytes from 0x80 up to KeyOfChar as they would arrive from a text.
        EXPECT_EQ(Hex(layout.KeyOfChar(static_cast<char>(c.c))), Hex(c.key));
    }
}

// Each letter's key is the code of its capital, which c - 'a' + 'A' gives, and the capital adds
// the Shift bit 0x0100. So 'q' is 0x51 and 'Q' is 0x0151.
TEST(UsLayoutTest, TypesEveryLetterWithItsKey) {
    const UsLayout& layout = UsLayout::Instance();
    for (char c = 'a'; c <= 'z'; ++c) {
        SCOPED_TRACE(std::string(1, c));
        const char upper = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(layout.KeyOfChar(c), static_cast<ShiftedKey>(upper));
        EXPECT_EQ(layout.KeyOfChar(upper), static_cast<ShiftedKey>(0x0100 | upper));
    }
}

// MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) on layout 00000409, for every key a sequence can send.
TEST(UsLayoutTest, GivesTheScanCodeOfEachKeyAsWindowsDoes) {
    struct ScanCase {
        int vk;
        int scan;
    };
    // 0x2A gives scan code 0, matching the PRTSC event the send tests expect with scan 00, and
    // 0x00 and 0xFF also give 0.
    const ScanCase cases[] = {
        {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38}, // modifiers: the left-hand keys
        {0xA1, 0x36}, {0x03, 0x46}, {0x08, 0x0E}, {0x09, 0x0F}, {0x0C, 0x4C}, {0x0D, 0x1C},
        {0x14, 0x3A}, {0x1B, 0x01}, {0x20, 0x39}, {0x21, 0x49}, {0x22, 0x51}, {0x23, 0x4F},
        {0x24, 0x47}, {0x25, 0x4B}, {0x26, 0x48}, {0x27, 0x4D}, {0x28, 0x50}, {0x2A, 0x00},
        {0x2D, 0x52}, {0x2E, 0x53}, {0x2F, 0x63}, {0x30, 0x0B}, {0x31, 0x02}, {0x39, 0x0A},
        {0x41, 0x1E}, {0x42, 0x30}, {0x4D, 0x32}, {0x51, 0x10}, {0x5A, 0x2C}, {0x70, 0x3B},
        {0x79, 0x44}, {0x7A, 0x57}, {0x7B, 0x58}, {0x7C, 0x64}, {0x7F, 0x67}, {0x91, 0x46},
        {0xBA, 0x27}, {0xBB, 0x0D}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35},
        {0xC0, 0x29}, {0xDB, 0x1A}, {0xDC, 0x2B}, {0xDD, 0x1B}, {0xDE, 0x28}, {0xE2, 0x56},
        {0x00, 0x00}, {0xFF, 0x00},
    };
    const UsLayout& layout = UsLayout::Instance();
    for (const ScanCase& c : cases) {
        SCOPED_TRACE("vk " + Hex(c.vk));
        // Casting the unsigned scan code to int lets Hex format it.
        EXPECT_EQ(Hex(static_cast<int>(layout.ScanCodeOf(static_cast<VirtualKey>(c.vk)))),
                  Hex(c.scan));
    }
}

} // namespace
} // namespace pulsello
