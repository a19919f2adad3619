/*
 * Tests DescribeKey, which joins a key's layout row with its live state (caption, Down, collapse,
 * on-screen rectangle and client area) into an accessible name, role, checked flag, default action
 * and offscreen flag. It also tests KeysInVisualOrder, which orders the layout rows for
 * navigation. The Describe helper finds the row by name, uses its designed rectangle as the
 * on-screen area and picks the expanded or collapsed client area, so each case only varies
 * caption, Down and collapse. Table cases carry a SCOPED_TRACE that names the key that failed.
 */
#include "keypad/key_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/texts.h"

namespace pulsello {
namespace {

// The 50-pixel window's client area (its one-pixel border off), expanded and collapsed, in
// design pixels.
constexpr KeyArea kColumn{0, 0, 48, 659};
// Only the collapse key, in the caption band, lies inside this shorter area, as the on-screen test
// checks.
constexpr KeyArea kCollapsed{0, 0, 48, 39};

// Turns a width and height into right and bottom edges, so a key at left 4 and width 37 has right
// edge 41.
KeyArea DesignArea(const KeyLayout& row) {
    return {row.left, row.top, row.left + row.width, row.top + row.height};
}

// Every call site passes a name from the layout table, so the lookup is expected to succeed.
KeyAccess Describe(std::string_view name, std::string_view caption, bool down = false,
                   bool collapsed = false) {
    const KeyLayout* row = FindKeyLayout(name);
    // Reports an unknown name together with that name before the row is dereferenced.
    EXPECT_NE(row, nullptr) << name;
    return DescribeKey(
        *row, KeyNow{caption, down, collapsed, DesignArea(*row), collapsed ? kCollapsed : kColumn});
}

// Each row gives the key, its caption as it is now, Down, collapse, and the name, role, checked
// flag and default action expected back.
TEST(KeyAccess, NamesRolesAndActions) {
    const struct {
        std::string_view key;
        std::string_view caption; // as the key holds it now
        bool down;
        bool collapsed;
        std::string name;
        KeyRole role;
        bool checked;
        std::string action;
    } cases[] = {
        // A shown caption is the name, in the case it is shown in.
        {"PQ1", "1", false, false, "1", KeyRole::PushButton, false, texts::kPressAction},
        {"PQ10", "10", false, false, "10", KeyRole::PushButton, false, texts::kPressAction},
        {"AdvGlowButton6", "q", false, false, "q", KeyRole::PushButton, false, texts::kPressAction},
        {"AdvGlowButton6", "Q", false, false, "Q", KeyRole::PushButton, false, texts::kPressAction},
        {"AdvGlowButton29", "campo precedente", false, false, "campo precedente",
         KeyRole::PushButton, false, texts::kPressAction},
        // The tall "invio" and the second "esc" show their caption beside the icon.
        {"AdvGlowButton26", "invio", false, false, "invio", KeyRole::PushButton, false,
         texts::kPressAction},
        {"AdvGlowButton16", "esc", false, false, "esc", KeyRole::PushButton, false,
         texts::kPressAction},
        // Icon alone, a blank, a symbol, nothing: named by what the key does.
        {"AdvGlowButton2", "cancella", false, false, "Cancella", KeyRole::PushButton, false,
         texts::kPressAction},
        {"AdvGlowButton3", "invio", false, false, "Invio", KeyRole::PushButton, false,
         texts::kPressAction},
        {"AdvGlowButton4", "esc", false, false, "Esc", KeyRole::PushButton, false,
         texts::kPressAction},
        {"AdvGlowButton36", " ", false, false, "Spazio", KeyRole::PushButton, false,
         texts::kPressAction},
        {"PUscita", "r", false, false, "Chiudi tastierino", KeyRole::PushButton, false,
         texts::kPressAction},
        {"PMinMax", "", false, false, "Riduci tastierino", KeyRole::PushButton, false,
         texts::kPressAction},
        {"PMinMax", "", false, true, "Visualizza tastierino", KeyRole::PushButton, false,
         texts::kPressAction},
        // The latching Caps key is a toggle that follows its Down state.
        {"PCapsLock", "Bloc Maiusc", false, false, "Bloc Maiusc", KeyRole::CheckButton, false,
         "Seleziona"},
        {"PCapsLock", "Bloc Maiusc", true, false, "Bloc Maiusc", KeyRole::CheckButton, true,
         "Deseleziona"},
    };
    for (const auto& c : cases) {
        // Traces a case as, for example, PMinMax "" collapsed, so the two PMinMax rows can be told
        // apart.
        SCOPED_TRACE(std::string(c.key) + " \"" + std::string(c.caption) + "\"" +
                     (c.collapsed ? " collapsed" : ""));
        const KeyAccess access = Describe(c.key, c.caption, c.down, c.collapsed);
        EXPECT_EQ(access.name, c.name);
        EXPECT_EQ(access.role, c.role);
        EXPECT_EQ(access.checked, c.checked);
        EXPECT_EQ(access.defaultAction, c.action);
    }
}

// The space bar's caption is a single space, so this fails unless a blank caption is replaced by a
// spoken name.
TEST(KeyAccess, EveryKeyHasAReadableName) {
    for (const KeyLayout& row : KeypadKeys()) {
        SCOPED_TRACE(std::string(row.name));
        for (const bool collapsed : {false, true}) {
            const std::string name = Describe(row.name, row.caption, false, collapsed).name;
            // find_first_not_of returns npos for an empty name or one made only of spaces.
            EXPECT_NE(name.find_first_not_of(' '), std::string::npos);
        }
    }
}

// Expanded, exactly the sixteen left-column keys are on screen, listed in layout order. Collapsed,
// only PMinMax is.
TEST(KeyAccess, OnlyKeysInsideTheClientAreaAreOnScreen) {
    std::vector<std::string> column;
    std::vector<std::string> collapsed;
    for (const KeyLayout& row : KeypadKeys()) {
        if (!Describe(row.name, row.caption).offscreen) {
            column.emplace_back(row.name);
        }
        if (!Describe(row.name, row.caption, false, true).offscreen) {
            collapsed.emplace_back(row.name);
        }
    }
    EXPECT_EQ(column, (std::vector<std::string>{"PQ1", "PQ2", "PQ3", "PQ4", "PQ5", "PQ6", "PQ7",
                                                "PQ8", "PQ9", "PQ10", "AdvGlowButton1",
                                                "AdvGlowButton2", "AdvGlowButton3",
                                                "AdvGlowButton4", "AdvGlowButton5", "PMinMax"}));
    EXPECT_EQ(collapsed, (std::vector<std::string>{"PMinMax"}));

    // A key that only touches the area's edge is outside it; one pixel in is inside.
    const KeyLayout& one = *FindKeyLayout("PQ1");
    // The key's top is 98 and its bottom 135. A client area ending at 98 only touches it, so the
    // key is offscreen. One ending at 99 shares one row of pixels, so it is on screen.
    const KeyArea edge{one.left, 98, one.left + 37, 135};
    EXPECT_TRUE(DescribeKey(one, {"1", false, false, edge, {0, 0, 48, 98}}).offscreen);
    EXPECT_FALSE(DescribeKey(one, {"1", false, false, edge, {0, 0, 48, 99}}).offscreen);
}

TEST(KeyAccess, VisualOrderIsTopToBottomThenLeftToRight) {
    const auto keys = KeypadKeys();
    const std::vector<std::size_t> order = KeysInVisualOrder(keys);
    ASSERT_EQ(order.size(), keys.size());
    // Equal size, in-range indices and no repeats together prove that the order is a permutation
    // of the keys.
    std::vector<bool> seen(keys.size(), false);
    for (std::size_t i = 0; i < order.size(); ++i) {
        ASSERT_LT(order[i], keys.size());
        EXPECT_FALSE(seen[order[i]]) << "listed twice: " << keys[order[i]].name;
        seen[order[i]] = true;
        if (i > 0) {
            const KeyLayout& before = keys[order[i - 1]];
            const KeyLayout& after = keys[order[i]];
            // The comparison is strict, so two keys with the same top and left would also fail
            // here.
            EXPECT_TRUE(before.top < after.top ||
                        (before.top == after.top && before.left < after.left))
                << before.name << " before " << after.name;
        }
    }
    // The head of the list, as the eye meets it: the caption band, the function row, the
    // first digit, then the first letter row.
    std::vector<std::string_view> head;
    // Reads the first eight entries, so it relies on the layout having at least eight keys.
    for (std::size_t i = 0; i < 8; ++i) {
        head.push_back(keys[order[i]].name);
    }
    EXPECT_EQ(head, (std::vector<std::string_view>{"PMinMax", "PUscita", "PCapsLock",
                                                   "AdvGlowButton29", "AdvGlowButton37",
                                                   "AdvGlowButton16", "PQ1", "AdvGlowButton6"}));
}

} // namespace
} // namespace pulsello
