/*
 * Tests KeypadWindow against FakeWindow and FakeComponents: where it starts, how the Caps key
 * starts, how collapse and expand save and restore the size, how sizes scale with DPI, and what
 * background presses do. FakeWindow snaps every request to the work area and logs it, so the tests
 * check both the final bounds and the exact sequence of hints and requests. The fixture's Start
 * runs FormCreate and then clears the log, so a test sees only its own calls.
 */
#include "keypad/keypad_window.h"

#include "common/texts.h"
#include "keypad_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pulsello {
namespace {

using fakes::Describe;
using fakes::FakeComponents;
using fakes::FakeWindow;

using Log = std::vector<std::string>;

class KeypadWindowTest : public ::testing::Test {
protected:
    FakeWindow window;
    // A digit, a letter with tag 100 and the Caps key, in creation order.
    FakeComponents keys{{{true, 0, "1"}, {true, 100, "Q"}, {true, 0, "Bloc Maiusc"}}};
    // Declared after window and keys, so both exist when this initialiser receives them.
    KeypadWindow keypad{window, keys};

    // Started, then with its log cleared so that a test sees only its own requests.
    void Start() {
        keypad.FormCreate();
        window.log.clear();
    }
};

TEST_F(KeypadWindowTest, StartsAtTheRightEdgeOfTheWorkArea) {
    struct Case {
        const char* name;
        WorkArea workArea;
        WindowBounds expected;
    };
    // The left edge is the work area's right edge minus the width 50: 1920 - 50 = 1870 and 1858 -
    // 50 = 1808. The tops are the results after snapping.
    const Case cases[] = {
        {"taskbar at the bottom", {0, 0, 1920, 1040}, {1870, 55, 50, 663}},
        {"62-pixel taskbar on the right", {0, 0, 1858, 1080}, {1808, 55, 50, 663}},
        {"taskbar at the top", {0, 40, 1920, 1080}, {1870, 40, 50, 663}},
        {"work area too short for the designed height", {0, 0, 1920, 700}, {1870, 37, 50, 663}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow screen;
        screen.workArea = c.workArea;
        KeypadWindow fresh(screen, keys);
        fresh.FormCreate();
        EXPECT_EQ(Describe(screen.bounds), Describe(c.expected));
        EXPECT_FALSE(fresh.Collapsed());
    }
}

// The width is set first at the old position 195,95, then the left edge, then the top. Each step
// is a separate request.
TEST_F(KeypadWindowTest, StartPlacementIsThreeRequestsWidthLeftTop) {
    keypad.FormCreate();
    const Log expected = {"request 195,95 50x663", "request 1870,95 50x663",
                          "request 1870,55 50x663"};
    EXPECT_EQ(window.log, expected);
}

// Left and width already match, so only the top is requested.
TEST_F(KeypadWindowTest, StartPlacementSkipsValuesAlreadyInPlace) {
    window.bounds = {1870, 300, 50, 663};
    keypad.FormCreate();
    EXPECT_EQ(window.log, (Log{"request 1870,55 50x663"}));
}

TEST_F(KeypadWindowTest, CapsKeyStartsFromTheKeyboardsCapsLock) {
    struct Case {
        std::uint8_t capsByte;
        bool capsDown;
        const char* letter;
    };
    // Byte 0x00 gives not down, 0x01 gives down and 0x81 gives not down.
    const Case cases[] = {{0x00, false, "q"}, {0x01, true, "Q"}, {0x81, false, "q"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "caps byte " << int{c.capsByte});
        FakeComponents letters{{{true, 100, "Q"}}};
        // Starts the fake in the opposite state, so the check proves that FormCreate writes the
        // state rather than leaving it.
        letters.capsDown = !c.capsDown; // the captions must follow the new state, not this one
        FakeWindow screen;
        screen.keyboard[0x14] = c.capsByte;
        KeypadWindow fresh(screen, letters);
        fresh.FormCreate();
        EXPECT_EQ(letters.capsDown, c.capsDown);
        EXPECT_EQ(letters.components[0].caption, c.letter);
    }
}

// Runs without FormCreate. Collapse sets the hint, then the width to 50, then the height to 41,
// and remembers 200 x 663. Expand first restores the width at height 41, then the height.
TEST_F(KeypadWindowTest, CollapseSavesTheSizeAndExpandRestoresIt) {
    window.bounds = {600, 100, 200, 663};

    keypad.PMinMaxClick();
    EXPECT_TRUE(keypad.Collapsed());
    EXPECT_EQ(keypad.SavedWidth(), 200);
    EXPECT_EQ(keypad.SavedHeight(), 663);
    EXPECT_EQ(window.log, (Log{"hint Visualizza tastierino", "request 600,100 50x663",
                               "request 600,100 50x41"}));
    EXPECT_EQ(window.hint, texts::kExpandHint);

    window.log.clear();
    keypad.PMinMaxClick();
    EXPECT_FALSE(keypad.Collapsed());
    EXPECT_EQ(window.log,
              (Log{"hint Riduci tastierino", "request 600,100 200x41", "request 600,100 200x663"}));
    EXPECT_EQ(window.hint, texts::kCollapseHint);
    EXPECT_EQ(Describe(window.bounds), "600,100 200x663");
}

TEST_F(KeypadWindowTest, CollapsingTheStartedKeypadOnlyChangesItsHeight) {
    Start();
    // After start the width is already 50, so collapse and expand each request only the new
    // height.
    keypad.CollapseKeypad();
    EXPECT_EQ(window.log, (Log{"hint Visualizza tastierino", "request 1870,55 50x41"}));
    window.log.clear();
    keypad.ExpandKeypad();
    EXPECT_EQ(window.log, (Log{"hint Riduci tastierino", "request 1870,55 50x663"}));
}

TEST_F(KeypadWindowTest, ExpandingNearTheBottomMovesTheWindowUp) {
    Start();
    keypad.CollapseKeypad();
    // Dragged down while collapsed: the bottom rule keeps it flush with the taskbar.
    window.RequestBounds({1870, 990, 50, 41});
    ASSERT_EQ(Describe(window.bounds), "1870,999 50x41");
    keypad.ExpandKeypad();
    // Expanding to 663 would run past 1040, so the window rises to 1040 - 663 = 377.
    EXPECT_EQ(Describe(window.bounds), "1870,377 50x663");
}

TEST_F(KeypadWindowTest, EveryDesignSizeFollowsTheMonitorsDpi) {
    struct Case {
        int dpi;
        WindowBounds started;   // width and top scaled, right edge flush
        WindowBounds collapsed; // 50 x 41 scaled
    };
    // Sizes and the top scale by dpi / 96, rounding halves up. At 120, width 62.5 becomes 63 and
    // 1920 - 63 = 1857, top 55 x 1.25 = 68.75 becomes 69, and 41 x 1.25 = 51.25 becomes 51. At
    // 144, 41 x 1.5 = 61.5 becomes 62. The expanded height 663 is not scaled.
    const Case cases[] = {
        {120, {1857, 69, 63, 663}, {1857, 69, 63, 51}}, // 62.5 and 51.25
        {144, {1845, 83, 75, 663}, {1845, 83, 75, 62}},
        {192, {1820, 110, 100, 663}, {1820, 110, 100, 82}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        FakeWindow screen;
        screen.dpi = c.dpi;
        KeypadWindow fresh(screen, keys);
        fresh.FormCreate();
        EXPECT_EQ(Describe(screen.bounds), Describe(c.started));
        fresh.CollapseKeypad();
        EXPECT_EQ(Describe(screen.bounds), Describe(c.collapsed));
        fresh.ExpandKeypad();
        EXPECT_EQ(Describe(screen.bounds), Describe(c.started));
    }
}

TEST_F(KeypadWindowTest, AMonitorOfAnotherDpiScalesTheSizeKeptWhileCollapsed) {
    Start();
    keypad.CollapseKeypad();
    ASSERT_EQ(keypad.SavedHeight(), 663);
    // On to a 150 % monitor: the system resizes the collapsed window, the keypad its memory.
    keypad.DpiChanged(96, 144);
    window.dpi = 144;
    window.RequestBounds({1845, 83, 75, 62});
    EXPECT_TRUE(keypad.Collapsed());
    EXPECT_EQ(keypad.SavedWidth(), 75);
    EXPECT_EQ(keypad.SavedHeight(), 995); // 994.5
    keypad.ExpandKeypad();
    // Taller now than the work area below 83 allows: the bottom rule lifts it.
    EXPECT_EQ(Describe(window.bounds), "1845,45 75x995");
    // Expanded, nothing is kept to scale: the next collapse reads the window afresh.
    keypad.DpiChanged(144, 96);
    EXPECT_EQ(keypad.SavedHeight(), 995);
}

TEST_F(KeypadWindowTest, BackgroundPress) {
    struct Case {
        bool collapsed;
        MouseButton button;
        Log expected;
        bool collapsedAfter;
    };
    // Expanded, a left press releases capture and sends system command 0xF012. Collapsed, a left
    // press expands the keypad. The right and middle buttons do nothing in either state.
    const Case cases[] = {
        {false, MouseButton::Left, {"release capture", "syscommand 0xF012"}, false},
        {true, MouseButton::Left, {"hint Riduci tastierino", "request 1870,55 50x663"}, false},
        {false, MouseButton::Right, {}, false},
        {false, MouseButton::Middle, {}, false},
        {true, MouseButton::Right, {}, true},
        {true, MouseButton::Middle, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.collapsed ? "collapsed" : "expanded") << ", button "
                                          << static_cast<int>(c.button));
        FakeWindow screen;
        // An empty component list, since background presses never touch key captions.
        FakeComponents none{{}};
        KeypadWindow fresh(screen, none);
        fresh.FormCreate();
        if (c.collapsed) {
            fresh.CollapseKeypad();
        }
        const WindowBounds before = screen.bounds;
        screen.log.clear();
        fresh.Panel1MouseDown(c.button);
        EXPECT_EQ(screen.log, c.expected);
        EXPECT_EQ(fresh.Collapsed(), c.collapsedAfter);
        // A press that logs nothing must also leave the bounds unchanged.
        if (c.expected.empty()) {
            EXPECT_EQ(screen.bounds, before);
        }
    }
}

} // namespace
} // namespace pulsello
