#include "keypad/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/texts.h"

namespace pulsello {
namespace {

std::vector<std::string> NamesWhere(bool (*keep)(const KeyLayout&)) {
    std::vector<std::string> names;
    for (const KeyLayout& key : KeypadKeys()) {
        if (keep(key)) {
            names.emplace_back(key.name);
        }
    }
    return names;
}

TEST(KeypadLayout, FiftyUniquelyNamedKeys) {
    ASSERT_EQ(KeypadKeys().size(), 50u);
    std::set<std::string_view> names;
    for (const KeyLayout& key : KeypadKeys()) {
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
        EXPECT_EQ(FindKeyLayout(key.name), &key);
    }
    EXPECT_EQ(FindKeyLayout("AdvGlowButton38"), nullptr);
}

TEST(KeypadLayout, LeftColumnHoldsSixteenKeys) {
    // A 50-pixel-wide window shows exactly these, in creation order.
    EXPECT_EQ(
        NamesWhere([](const KeyLayout& k) { return k.left < 50; }),
        (std::vector<std::string>{"PQ1", "PQ2", "PQ3", "PQ4", "PQ5", "PQ6", "PQ7", "PQ8", "PQ9",
                                  "PQ10", "AdvGlowButton1", "AdvGlowButton2", "AdvGlowButton3",
                                  "AdvGlowButton4", "AdvGlowButton5", "PMinMax"}));
    // Each of them lies whole inside the 48 client pixels of a 50-pixel window with a border;
    // everything else starts well to the right of it.
    for (const KeyLayout& key : KeypadKeys()) {
        SCOPED_TRACE(std::string(key.name));
        if (key.left < 50) {
            EXPECT_LE(key.left + key.width, 48);
        } else {
            EXPECT_GE(key.left, 120);
        }
    }
}

TEST(KeypadLayout, ColumnOrderAndPlaces) {
    const struct {
        const char* name;
        const char* caption;
        int top;
    } column[] = {
        {"PQ1", "1", 61},
        {"PQ2", "2", 101},
        {"PQ3", "3", 141},
        {"PQ4", "4", 181},
        {"PQ5", "5", 221},
        {"PQ6", "6", 261},
        {"PQ7", "7", 301},
        {"PQ8", "8", 341},
        {"PQ9", "9", 381},
        {"AdvGlowButton1", "0", 421},
        {"PQ10", "10", 461},
        {"AdvGlowButton5", ",", 501},
        {"AdvGlowButton2", "cancella", 541},
        {"AdvGlowButton4", "esc", 577},
        {"AdvGlowButton3", "invio", 617},
    };
    for (const auto& row : column) {
        SCOPED_TRACE(row.name);
        const KeyLayout* key = FindKeyLayout(row.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->caption, row.caption);
        EXPECT_EQ(key->left, 4);
        EXPECT_EQ(key->top, row.top);
        EXPECT_EQ(key->width, 37);
        EXPECT_EQ(key->height, 37);
    }
}

TEST(KeypadLayout, LetterRowsInQwertyOrderFortyApart) {
    const struct {
        const char* letters;
        int left;
        int top;
    } rows[] = {{"QWERTYUIOP", 156, 93}, {"ASDFGHJKL", 164, 137}, {"ZXCVBNM", 172, 181}};
    for (const auto& row : rows) {
        for (int i = 0; row.letters[i] != '\0'; ++i) {
            const std::string caption(1, row.letters[i]);
            SCOPED_TRACE(caption);
            const KeyLayout* found = nullptr;
            for (const KeyLayout& key : KeypadKeys()) {
                if (key.caption == caption) {
                    found = &key;
                }
            }
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->left, row.left + 40 * i);
            EXPECT_EQ(found->top, row.top);
            EXPECT_EQ(found->width, 37);
            EXPECT_EQ(found->height, 37);
            EXPECT_EQ(found->fontHeight, -32);
        }
    }
}

TEST(KeypadLayout, RightHandKeysAndCaptionBandKeysInPlace) {
    // Copied from the design's key table, not derived from the layout's own helpers.
    const struct {
        const char* name;
        const char* caption;
        int left, top, width, height;
    } keys[] = {
        {"AdvGlowButton6", "Q", 156, 93, 37, 37},
        {"AdvGlowButton11", "P", 516, 93, 37, 37},
        {"AdvGlowButton21", "A", 164, 137, 37, 37},
        {"AdvGlowButton20", "L", 484, 137, 37, 37},
        {"AdvGlowButton31", "Z", 172, 181, 37, 37},
        {"AdvGlowButton28", "M", 412, 181, 37, 37},
        {"AdvGlowButton30", ".", 484, 181, 37, 37},
        {"AdvGlowButton36", " ", 160, 225, 365, 37},
        {"AdvGlowButton26", "invio", 528, 137, 53, 124},
        {"PCapsLock", "Bloc Maiusc", 156, 49, 73, 37},
        {"AdvGlowButton16", "esc", 508, 49, 73, 37},
        {"AdvGlowButton29", "campo precedente", 288, 49, 73, 37},
        {"AdvGlowButton37", "campo successivo", 364, 49, 73, 37},
        {"PUscita", "r", 120, 2, 22, 31},
        {"PMinMax", "", 2, 2, 39, 35},
    };
    for (const auto& row : keys) {
        SCOPED_TRACE(row.name);
        const KeyLayout* key = FindKeyLayout(row.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->caption, row.caption);
        EXPECT_EQ(key->left, row.left);
        EXPECT_EQ(key->top, row.top);
        EXPECT_EQ(key->width, row.width);
        EXPECT_EQ(key->height, row.height);
    }
}

TEST(KeypadLayout, TagHundredMarksTheTwentySixLettersAndNothingElse) {
    const auto letters = NamesWhere([](const KeyLayout& k) { return k.tag == kLetterTag; });
    EXPECT_EQ(letters.size(), 26u);
    std::string alphabet;
    for (const KeyLayout& key : KeypadKeys()) {
        SCOPED_TRACE(std::string(key.name));
        const bool letter =
            key.caption.size() == 1 && key.caption[0] >= 'A' && key.caption[0] <= 'Z';
        EXPECT_EQ(key.tag == kLetterTag, letter);
        EXPECT_TRUE(key.tag == 0 || key.tag == kLetterTag);
        if (letter) {
            alphabet += key.caption;
        }
    }
    std::sort(alphabet.begin(), alphabet.end());
    EXPECT_EQ(alphabet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(FindKeyLayout("AdvGlowButton30")->caption, ".");
    EXPECT_EQ(FindKeyLayout("AdvGlowButton30")->tag, 0);
}

TEST(KeypadLayout, TwoInvioAndTwoEscKeys) {
    // The left-column ones show their icon alone; the others icon and caption.
    const struct {
        const char* name;
        const char* caption;
        int image;
        bool showCaption;
        KeyImagePosition position;
    } cases[] = {
        {"AdvGlowButton3", "invio", 2, false, KeyImagePosition::Left},
        {"AdvGlowButton26", "invio", 2, true, KeyImagePosition::Top},
        {"AdvGlowButton4", "esc", 3, false, KeyImagePosition::Left},
        {"AdvGlowButton16", "esc", 3, true, KeyImagePosition::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyLayout* key = FindKeyLayout(c.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->caption, c.caption);
        EXPECT_EQ(key->imageIndex, c.image);
        EXPECT_EQ(key->showCaption, c.showCaption);
        EXPECT_EQ(key->imagePosition, c.position);
    }
    EXPECT_EQ(NamesWhere([](const KeyLayout& k) { return k.caption == "invio"; }).size(), 2u);
    EXPECT_EQ(NamesWhere([](const KeyLayout& k) { return k.caption == "esc"; }).size(), 2u);
    // The other pictures: the keyboard on PMinMax, the arrow on "cancella"; nothing else has
    // one.
    EXPECT_EQ(FindKeyLayout("PMinMax")->imageIndex, 0);
    EXPECT_EQ(FindKeyLayout("AdvGlowButton2")->imageIndex, 1);
    EXPECT_EQ(NamesWhere([](const KeyLayout& k) { return k.imageIndex != kNoImage; }).size(), 6u);
}

TEST(KeypadLayout, EveryKeyHasItsHandler) {
    for (const KeyLayout& key : KeypadKeys()) {
        SCOPED_TRACE(std::string(key.name));
        KeyHandler expected = KeyHandler::PQ1Click;
        if (key.name == "PCapsLock") {
            expected = KeyHandler::PCapsLockClick;
        } else if (key.name == "PMinMax") {
            expected = KeyHandler::PMinMaxClick;
        } else if (key.name == "PUscita") {
            expected = KeyHandler::PUscitaClick;
        }
        EXPECT_EQ(key.onClick, expected);
        EXPECT_EQ(key.onMouseEnter, key.name == "PMinMax" ? KeyEnterHandler::PMinMaxMouseEnter
                                                          : KeyEnterHandler::None);
    }
    EXPECT_EQ(
        NamesWhere([](const KeyLayout& k) { return k.onClick == KeyHandler::PQ1Click; }).size(),
        47u);
}

TEST(KeypadLayout, CloseMinMaxAndCapsKeysCarryTheirSettings) {
    const KeyLayout& minMax = *FindKeyLayout("PMinMax");
    EXPECT_EQ(minMax.caption, "");
    EXPECT_TRUE(minMax.transparent);
    EXPECT_TRUE(minMax.cancel);
    EXPECT_EQ(minMax.hint, texts::kCollapseHint);
    EXPECT_TRUE(minMax.showHint);
    EXPECT_EQ(minMax.modalResult, 1);
    EXPECT_EQ(minMax.groupIndex, 0);

    const KeyLayout& close = *FindKeyLayout("PUscita");
    EXPECT_EQ(close.caption, "r");
    EXPECT_EQ(close.fontName, "Marlett");
    EXPECT_FALSE(close.fontBold);
    EXPECT_EQ(close.fontColour, 0u);
    EXPECT_TRUE(close.transparent);
    EXPECT_TRUE(close.showHint);
    EXPECT_EQ(close.hint, "");
    EXPECT_EQ(close.groupIndex, 0);

    const KeyLayout& caps = *FindKeyLayout("PCapsLock");
    EXPECT_EQ(caps.caption, "Bloc Maiusc");
    EXPECT_EQ(caps.groupIndex, 1);
    EXPECT_TRUE(caps.allowAllUp);

    // Only these three differ from the shared key settings.
    for (const KeyLayout& key : KeypadKeys()) {
        if (key.name == "PMinMax" || key.name == "PUscita" || key.name == "PCapsLock") {
            continue;
        }
        SCOPED_TRACE(std::string(key.name));
        EXPECT_EQ(key.fontName, kKeyFontName);
        EXPECT_EQ(key.fontColour, Rgb(0, 128, 192));
        EXPECT_TRUE(key.fontBold);
        EXPECT_FALSE(key.transparent);
        EXPECT_FALSE(key.cancel);
        EXPECT_EQ(key.groupIndex, 0);
        EXPECT_FALSE(key.showHint);
    }
    // The only other group member would make the Caps key release on its own.
    EXPECT_EQ(NamesWhere([](const KeyLayout& k) { return k.groupIndex == 1; }).size(), 1u);
}

TEST(KeypadLayout, FontHeightsFollowTheCaptions) {
    for (const KeyLayout& key : KeypadKeys()) {
        SCOPED_TRACE(std::string(key.name));
        int expected = -32; // single characters
        if (key.caption == "10") {
            expected = -20;
        } else if (key.caption == "cancella" || key.caption == "invio" || key.caption == "esc") {
            expected = -16;
        } else if (key.caption.size() > 2 || key.name == "PUscita" || key.name == "PMinMax") {
            expected = -11;
        }
        EXPECT_EQ(key.fontHeight, expected);
    }
}

} // namespace
} // namespace pulsello
