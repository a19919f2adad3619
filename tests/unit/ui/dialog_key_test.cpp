#include "ui/dialog_key.h"

#include <gtest/gtest.h>

namespace pulsello {
namespace {

TEST(CancelKeyTest, OnlyAPlainEsc) {
    struct Case {
        unsigned key;
        unsigned shift;
        bool expected;
    };
    const Case cases[] = {
        {kVkEscape, kShiftNone, true},
        {kVkEscape, kShiftShift, false},
        {kVkEscape, kShiftCtrl, false},
        {kVkEscape, kShiftAlt, false},
        {kVkEscape, kShiftCtrl | kShiftAlt, false},
        {kVkEscape, kShiftLeft, true},                 // a mouse button held does not count
        {kVkEscape, kShiftRight | kShiftDouble, true}, // nor any other mouse bit
        {0x0D, kShiftNone, false},                     // Enter
        {0x08, kShiftNone, false},                     // Backspace
        {0x11B, kShiftNone, false},                    // Esc's code in a wider word is not Esc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " shift " << c.shift);
        EXPECT_EQ(IsCancelKey(c.key, c.shift), c.expected);
    }
}

} // namespace
} // namespace pulsello
