#include "keypad/caps.h"

#include "keypad_fakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pulsello {
namespace {

using fakes::FakeComponents;

TEST(IsCapsLockOnTest, OnlyTheExactToggledValueAtIndex20Counts) {
    struct Case {
        std::uint8_t capsByte;
        std::uint8_t otherBytes;
        bool expected;
    };
    const Case cases[] = {
        {0x00, 0x00, false}, {0x01, 0x00, true}, {0x80, 0x00, false}, // held down, not toggled
        {0x81, 0x00, false}, // toggled and held down: not the low bit alone
        {0x00, 0x01, false}, // every other key toggled
        {0x01, 0x81, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "caps byte " << int{c.capsByte} << ", others " << int{c.otherBytes});
        KeyboardState state;
        state.fill(c.otherBytes);
        state[20] = c.capsByte;
        EXPECT_EQ(IsCapsLockOn(state), c.expected);
    }
}

// A slice of the form's components in creation order: letter keys among the digits and
// commands, one non-button component that carries Tag 100 as well.
FakeComponents MixedComponents() {
    return FakeComponents({
        {true, 0, "1"},
        {false, 100, "Panel1"},
        {true, 0, "cancella"},
        {true, 100, "Q"},
        {true, 100, "w"},
        {true, 0, "Bloc Maiusc"},
        {true, 100, "\xC8x"}, // only the ASCII letter changes case
        {true, 0, "."},
        {true, 0, "campo precedente"},
        {true, 100, "Mn"},
    });
}

TEST(UpdateLetterCaptionsTest, SetsTheCaseOfTag100GlowButtonsOnly) {
    struct Case {
        bool capsDown;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {false,
         {"1", "Panel1", "cancella", "q", "w", "Bloc Maiusc", "\xC8x", ".", "campo precedente",
          "mn"}},
        {true,
         {"1", "Panel1", "cancella", "Q", "W", "Bloc Maiusc", "\xC8X", ".", "campo precedente",
          "MN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capsDown ? "caps down" : "caps up");
        FakeComponents keys = MixedComponents();
        keys.capsDown = c.capsDown;
        UpdateLetterCaptions(keys);
        EXPECT_EQ(keys.Captions(), c.captions);
        EXPECT_EQ(keys.setIndices, (std::vector<int>{3, 4, 6, 9}));
        EXPECT_EQ(keys.capsReads, 1);

        UpdateLetterCaptions(keys);
        EXPECT_EQ(keys.Captions(), c.captions) << "a second call changes nothing";
    }
}

TEST(UpdateLetterCaptionsTest, LeavesNonAsciiBytesAlone) {
    // Windows-1252 accented letters, both cases, and bytes a locale might map.
    const std::string bytes = "\xE8\xC8\xE0\xC0\xFF\xDF\x9A\x8A";
    EXPECT_EQ(AsciiUpperCase("a" + bytes + "z"), "A" + bytes + "Z");
    EXPECT_EQ(AsciiLowerCase("A" + bytes + "Z"), "a" + bytes + "z");
    EXPECT_EQ(AsciiUpperCase("@[`{"), "@[`{");
    EXPECT_EQ(AsciiLowerCase("@[`{"), "@[`{");
}

TEST(PCapsLockClickTest, LettersFollowTheFlippedCapsKey) {
    FakeComponents keys = MixedComponents();
    keys.capsDown = false;
    PCapsLockClick(keys);
    ASSERT_EQ(keys.components[3].caption, "q");
    keys.capsDown = true; // the latching button flips before its OnClick runs
    PCapsLockClick(keys);
    EXPECT_EQ(keys.components[3].caption, "Q");
    EXPECT_EQ(keys.components[9].caption, "MN");
    EXPECT_EQ(keys.components[0].caption, "1");
}

} // namespace
} // namespace pulsello
