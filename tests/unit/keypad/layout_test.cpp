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

// The keys that `keep` picks, ordered by `before`.
template <class Keep, class Before>
std::vector<const KeyLayout*> KeysWhere(Keep keep, Before before) {
    std::vector<const KeyLayout*> keys;
    for (const KeyLayout& key : KeypadKeys()) {
        if (keep(key)) {
            keys.push_back(&key);
        }
    }
    std::sort(keys.begin(), keys.end(), before);
    return keys;
}

bool Above(const KeyLayout* a, const KeyLayout* b) {
    return a->top < b->top;
}
bool LeftOf(const KeyLayout* a, const KeyLayout* b) {
    return a->left < b->left;
}

// The captions in order, each followed by "|" so that "1", "0" cannot read as "10".
std::string Captions(const std::vector<const KeyLayout*>& keys) {
    std::string captions;
    for (const KeyLayout* key : keys) {
        captions += std::string(key->caption) + "|";
    }
    return captions;
}

int Right(const KeyLayout& key) {
    return key.left + key.width;
}
int Bottom(const KeyLayout& key) {
    return key.top + key.height;
}

bool CoversCentreOf(const KeyLayout& a, const KeyLayout& b) {
    const int x = b.left + b.width / 2;
    const int y = b.top + b.height / 2;
    return x >= a.left && x < Right(a) && y >= a.top && y < Bottom(a);
}

// The design lets neighbours share an edge pixel ("cancella" and "esc" do), so the test is
// where a finger lands: a tap at a key's centre reaches that key alone.
TEST(KeypadLayout, EveryKeyLiesInsideTheFormAndNoKeyCoversAnothersCentre) {
    const auto keys = KeypadKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyLayout& key = keys[i];
        SCOPED_TRACE(std::string(key.name));
        EXPECT_GT(key.width, 0);
        EXPECT_GT(key.height, 0);
        EXPECT_GE(key.left, 0);
        EXPECT_GE(key.top, 0);
        EXPECT_LE(Right(key), kFormClientWidth);
        EXPECT_LE(Bottom(key), kFormClientHeight);
        for (std::size_t j = 0; j < keys.size(); ++j) {
            if (j != i) {
                EXPECT_FALSE(CoversCentreOf(key, keys[j])) << keys[j].name;
            }
        }
    }
}

TEST(KeypadLayout, ColumnReadsTopToBottomAsOneStackBelowTheCaptionBand) {
    // All of the column but the collapse key, which sits in the caption band.
    const auto column =
        KeysWhere([](const KeyLayout& k) { return k.left < 50 && k.name != "PMinMax"; }, Above);
    EXPECT_EQ(Captions(column), "1|2|3|4|5|6|7|8|9|0|10|,|cancella|esc|invio|");
    const KeyLayout& one = *FindKeyLayout("PQ1");
    for (const KeyLayout* key : column) {
        SCOPED_TRACE(std::string(key->name));
        // One left edge and one size: a finger finds every key on the same line.
        EXPECT_EQ(key->left, one.left);
        EXPECT_EQ(key->width, one.width);
        EXPECT_EQ(key->height, one.height);
        EXPECT_GE(key->top, kPanelCaptionHeight);
    }
    EXPECT_EQ(one.width, one.height) << "square keys";
    EXPECT_LE(Bottom(*FindKeyLayout("PMinMax")), kPanelCaptionHeight);
}

TEST(KeypadLayout, LetterRowsReadQwertyLeftToRightEvenlySpaced) {
    const KeyLayout& one = *FindKeyLayout("PQ1");
    const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"}; // top row first
    int previousTop = -1;
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        const auto first = KeysWhere(
            [&](const KeyLayout& k) { return k.caption == std::string_view(row, 1); }, Above);
        ASSERT_EQ(first.size(), 1u);
        const int top = first[0]->top;
        EXPECT_GT(top, previousTop) << "each row below the one before";
        previousTop = top;
        // Every letter key on the line of the row's first letter.
        const auto line = KeysWhere(
            [&](const KeyLayout& k) { return k.tag == kLetterTag && k.top == top; }, LeftOf);
        std::string letters;
        for (const KeyLayout* key : line) {
            letters += key->caption;
            EXPECT_EQ(key->width, one.width) << key->caption;
            EXPECT_EQ(key->height, one.height) << key->caption;
        }
        EXPECT_EQ(letters, row);
        for (std::size_t i = 2; i < line.size(); ++i) {
            EXPECT_EQ(line[i]->left - line[i - 1]->left, line[1]->left - line[0]->left)
                << line[i]->caption;
        }
    }
}

TEST(KeypadLayout, RightHandKeysSitAroundTheLetters) {
    const auto key = [](const char* name) { return *FindKeyLayout(name); };
    const KeyLayout q = key("AdvGlowButton6");
    const KeyLayout a = key("AdvGlowButton21");
    const KeyLayout l = key("AdvGlowButton20");
    const KeyLayout z = key("AdvGlowButton31");
    const KeyLayout m = key("AdvGlowButton28");
    ASSERT_EQ(Captions({&q, &a, &l, &z, &m}), "Q|A|L|Z|M|");

    // The row above the letters, below the caption band's own keys, left to right.
    const auto above = KeysWhere(
        [&](const KeyLayout& k) {
            return k.left >= 50 && Bottom(k) <= q.top && Bottom(k) > kPanelCaptionHeight;
        },
        LeftOf);
    EXPECT_EQ(Captions(above), "Bloc Maiusc|campo precedente|campo successivo|esc|");
    // "." closes the bottom letter row, right of M.
    const KeyLayout stop = key("AdvGlowButton30");
    EXPECT_EQ(stop.caption, ".");
    EXPECT_EQ(stop.top, m.top);
    EXPECT_GT(stop.left, m.left);
    // The space bar runs under the bottom row, from Z to beyond M.
    const KeyLayout space = key("AdvGlowButton36");
    EXPECT_EQ(space.caption, " ");
    EXPECT_GE(space.top, Bottom(z));
    EXPECT_LE(space.left, z.left);
    EXPECT_GE(Right(space), Right(m));
    // The big invio stands right of the A row, the bottom row and the space bar, from the A
    // row down beside the space bar.
    const KeyLayout invio = key("AdvGlowButton26");
    EXPECT_EQ(invio.caption, "invio");
    EXPECT_EQ(invio.top, a.top);
    EXPECT_GT(Bottom(invio), space.top);
    EXPECT_GE(invio.left, Right(l));
    EXPECT_GE(invio.left, Right(space));
    // The close key sits in the caption band, beyond the 50-pixel column.
    const KeyLayout close = key("PUscita");
    EXPECT_LE(Bottom(close), kPanelCaptionHeight);
    EXPECT_GE(close.left, 50);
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
