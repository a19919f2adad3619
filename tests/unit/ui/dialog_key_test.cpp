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
        {vk::kEscape, kShiftNone, true},
        {vk::kEscape, kShiftShift, false},
        {vk::kEscape, kShiftCtrl, false},
        {vk::kEscape, kShiftAlt, false},
        {vk::kEscape, kShiftCtrl | kShiftAlt, false},
        {vk::kEscape, kShiftLeft, true},                 // a mouse button held does not count
        {vk::kEscape, kShiftRight | kShiftDouble, true}, // nor any other mouse bit
        {0x0D, kShiftNone, false},                       // Enter
        {0x08, kShiftNone, false},                       // Backspace
        {0x11B, kShiftNone, false},                      // Esc's code in a wider word is not Esc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " shift " << c.shift);
        EXPECT_EQ(IsCancelKey(c.key, c.shift), c.expected);
    }
}

} // namespace
} // namespace pulsello
