/*
 * Drives the glow key control by sending mouse messages straight to its window, then checks
 * clicks, mouse capture, latching groups, Esc on the cancel key, focus, hot tracking, hints, the
 * drawn face colours, shared fonts and the caption text. One application and one shown test form
 * serve the whole suite. SetUp puts the three keys A, B and C back to plain, unlatched, captioned
 * keys before each case. Every click is recorded in clicks_ as the key's name, with "+down" added
 * when the key is down as its handler runs. Drawn faces are compared colour by colour, allowing a
 * difference of 2 in any channel.
 */
#include <gtest/gtest.h>

#include "common/scale.h"
#include "ui/application_win32.h"
#include "ui_test_support.h"

namespace pulsello {
namespace {

using testing::ColourDistance;
using testing::Rendering;
using testing::TestForm;

// One application and one shown form for all cases: taking a shown top-level window down
// costs seconds under Wine without a window manager. Each case starts from keys reset to
// their defaults.
class GlowButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        application_ = new Application();
        application_->CreateForm(form_);
        // The form must be shown before it can become the active window that the wait below polls
        // for.
        ShowWindow(form_->Handle(), SW_SHOWNORMAL);
        // The system activates a newly shown window asynchronously under some window
        // systems, and an activation arriving mid-press would end the press: let it settle.
        testing::WaitUntil([] {
            // Messages are pumped on every poll so that queued activation messages are handled on
            // this thread.
            application_->ProcessMessages();
            return GetActiveWindow() == form_->Handle();
        });
    }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
        // Both pointers are cleared so that nothing refers to the deleted application after the
        // suite ends.
        form_ = nullptr;
    }

    void SetUp() override {
        application_->ProcessMessages();
        // Three keys, matching the A, B and C entries of the test form's keyDesigns.
        for (int i = 0; i < 3; ++i) {
            GlowButton& key = form_->Key(i);
            // Drops any hot state left by the previous case, which would otherwise show in State()
            // and in the drawn face.
            Send(key, WM_MOUSELEAVE, 0, 0);
            // The group is cleared before SetDown(false); as
            // LatchingFlipsBeforeTheClickHandlerRuns shows, a key without a group never reports
            // down.
            key.SetGroupIndex(0);
            key.SetDown(false);
            key.SetAllowAllUp(false);
            key.SetCancel(false);
            key.SetTransparent(false);
            // Some cases clear the caption to keep text off the sampled pixels, so the key's name
            // is put back.
            key.SetCaption(key.Name());
            key.SetHint("");
            key.SetShowHint(false);
            key.OnMouseEnter = nullptr;
            // Google Test builds a new fixture for every case while the keys outlive it, so the
            // handler is bound again here to this case's clicks_. A handler from an earlier case
            // would write into a destroyed fixture.
            key.OnClick = [this](GlowButton& sender) {
                clicks_.push_back(sender.Name() + (sender.Down() ? "+down" : ""));
            };
        }
    }

    void TearDown() override {
        // Lets go of the capture in case a case ended in the middle of a press.
        ReleaseCapture();
        application_->ProcessMessages();
    }

    // x and y go into lParam as client coordinates and the MK_ flags go into wParam. SendMessageA
    // returns only after the key has handled the message, so its state can be checked at once.
    static void Send(GlowButton& key, UINT message, int x, int y, WPARAM keys = 0) {
        SendMessageA(key.Handle(), message, keys, MAKELPARAM(x, y));
    }
    // (5, 5) lies inside every key, including C, the smallest at 40 x 30.
    static void Tap(GlowButton& key, int x = 5, int y = 5) {
        Send(key, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Send(key, WM_LBUTTONUP, x, y);
    }

    static inline Application* application_ = nullptr;
    static inline TestForm* form_ = nullptr;
    std::vector<std::string> clicks_;
};

TEST_F(GlowButtonTest, ClickOnlyOnReleaseInside) {
    GlowButton& a = form_->Key(0);

    Send(a, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    EXPECT_EQ(a.State(), GlowState::Pressed) << "shown pressed on the press itself";
    // The press takes the capture, so later moves and the release still reach the key when the
    // pointer is outside it.
    EXPECT_EQ(GetCapture(), a.Handle());
    EXPECT_TRUE(clicks_.empty()) << "no click before the release";
    Send(a, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(clicks_, std::vector<std::string>{"A"});
    EXPECT_EQ(GetCapture(), nullptr);

    // Released outside: no click.
    Send(a, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    // Key A is 60 pixels wide, so x = 200 is outside it.
    Send(a, WM_MOUSEMOVE, 200, 5, MK_LBUTTON);
    EXPECT_EQ(a.State(), GlowState::Normal) << "the pointer left while pressing";
    Send(a, WM_LBUTTONUP, 200, 5);
    EXPECT_EQ(clicks_.size(), 1u);

    // Slides out and back in before the release: a click, however long it took.
    Send(a, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    for (int i = 0; i < 50; ++i) {
        // The moves alternate between outside (even i) and inside (odd i). The last one, i = 49,
        // is at x = 6, so the pointer ends inside.
        Send(a, WM_MOUSEMOVE, i % 2 ? 6 : 200, 5, MK_LBUTTON);
    }
    EXPECT_EQ(a.State(), GlowState::Pressed);
    Send(a, WM_LBUTTONUP, 6, 5);
    EXPECT_EQ(clicks_.size(), 2u);

    // Another window takes the mouse mid-press (a dialog): the press ends without a click.
    Send(a, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    // Taking the capture for the panel ends A's press before A sees any release.
    SetCapture(form_->Panel().Handle());
    EXPECT_NE(a.State(), GlowState::Pressed);
    ReleaseCapture();
    // This release arrives after the press has ended, so it must not count as a click.
    Send(a, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(GlowButtonTest, LongPressWithAFingerStaysATap) {
    // The system's press-and-hold gesture (a right click) and flicks are switched off, both
    // by the window property the touch service reads and by the gesture query.
    GlowButton& a = form_->Key(0);
    const auto property =
        reinterpret_cast<ULONG_PTR>(GetPropA(a.Handle(), "MicrosoftTabletPenServiceProperty"));
    EXPECT_EQ(property & 0x00000001u, 0x00000001u);
    // The gesture query is sent straight to the key's window, and its low bit is checked just as
    // the property's is.
    const LRESULT status = SendMessageA(a.Handle(), 0x02CC, 0, 0);
    EXPECT_EQ(status & 0x00000001, 0x00000001);
}

TEST_F(GlowButtonTest, LatchingFlipsBeforeTheClickHandlerRuns) {
    GlowButton& a = form_->Key(0);
    GlowButton& b = form_->Key(1);

    a.SetDown(true);
    // This also shows that SetDown is ignored while the group index is 0.
    EXPECT_FALSE(a.Down()) << "a key without a group never latches";

    a.SetGroupIndex(1);
    a.SetAllowAllUp(true);
    Tap(a);
    Tap(a);
    // The first tap latches A and the second releases it, which AllowAllUp allows. Each click
    // handler already sees the new Down() value.
    EXPECT_EQ(clicks_, (std::vector<std::string>{"A+down", "A"}));

    Send(a, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    // A press inside followed by a release outside gives neither a flip nor a click.
    Send(a, WM_LBUTTONUP, 200, 5);
    EXPECT_FALSE(a.Down()) << "a release outside does not flip";

    // Two keys of one group without AllowAllUp: one of them stays down.
    a.SetAllowAllUp(false);
    b.SetGroupIndex(1);
    clicks_.clear();
    Tap(a);
    // B going down in group 1 releases A.
    Tap(b);
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(b.Down());
    Tap(b);
    EXPECT_TRUE(b.Down()) << "without AllowAllUp the down key stays down";
    EXPECT_EQ(clicks_, (std::vector<std::string>{"A+down", "B+down", "B+down"}));
}

TEST_F(GlowButtonTest, EscClicksTheCancelKeyOfTheActiveForm) {
    GlowButton& c = form_->Key(2);
    c.SetCancel(true);
    // The key press is posted rather than sent, so it reaches the form through the application's
    // message processing as a real key press would. In 0x00010001 the repeat count is 1 and the
    // scan code is 1, the Esc key's.
    auto escape = [this] {
        PostMessageA(form_->Handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        application_->ProcessMessages();
    };
    escape();
    EXPECT_EQ(clicks_, std::vector<std::string>{"C"});

    // With Shift held the key is not a dialog key.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    // Shift is faked by setting the high bit in the thread's keyboard state.
    SetKeyboardState(keys);
    escape();
    keys[VK_SHIFT] = 0;
    // Shift is restored at once so that no later step or case sees it held.
    SetKeyboardState(keys);
    EXPECT_EQ(clicks_.size(), 1u);

    // Other keys and keys without Cancel are left alone.
    PostMessageA(form_->Handle(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
    application_->ProcessMessages();
    c.SetCancel(false);
    escape();
    EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(GlowButtonTest, NeverATabStopNeverDisabledNeverTakesTheFocus) {
    // The form holds the focus first, so each tap can be checked for leaving it there.
    SetFocus(form_->Handle());
    for (int i = 0; i < 3; ++i) {
        GlowButton& key = form_->Key(i);
        SCOPED_TRACE(key.Name());
        const LONG_PTR style = GetWindowLongPtrA(key.Handle(), GWL_STYLE);
        EXPECT_EQ(style & WS_TABSTOP, 0);
        EXPECT_TRUE(IsWindowEnabled(key.Handle()));
        Tap(key);
        EXPECT_EQ(GetFocus(), form_->Handle());
    }
    // One click per key: no property checked above stops a tap from clicking.
    EXPECT_EQ(clicks_.size(), 3u);
}

TEST_F(GlowButtonTest, HotTrackingAndMouseEnter) {
    GlowButton& a = form_->Key(0);
    int entered = 0;
    a.OnMouseEnter = [&](GlowButton&) { ++entered; };
    Send(a, WM_MOUSEMOVE, 5, 5);
    // A second move while already hot must not fire OnMouseEnter again.
    Send(a, WM_MOUSEMOVE, 6, 6);
    EXPECT_TRUE(a.Hot());
    EXPECT_EQ(a.State(), GlowState::Hot);
    EXPECT_EQ(entered, 1);
    Send(a, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(a.State(), GlowState::Normal);
    Send(a, WM_MOUSEMOVE, 5, 5);
    // After the leave, the next move counts as a fresh entry.
    EXPECT_EQ(entered, 2);
}

TEST_F(GlowButtonTest, HintIsShownOnlyWithShowHintAndText) {
    GlowButton& a = form_->Key(0);
    Tooltip& hints = form_->Hints();
    a.SetHint("Riduci tastierino");
    // The tooltip has no text for the key while ShowHint is off, even though the hint is set.
    EXPECT_EQ(hints.Text(a.Handle()), "") << "ShowHint is off";
    a.SetShowHint(true);
    EXPECT_EQ(hints.Text(a.Handle()), "Riduci tastierino");
    a.SetHint("Visualizza tastierino");
    EXPECT_EQ(hints.Text(a.Handle()), "Visualizza tastierino");
    a.SetHint("");
    // An empty hint removes the key's tooltip text even with ShowHint on.
    EXPECT_EQ(hints.Text(a.Handle()), "");
}

TEST_F(GlowButtonTest, FaceColoursPerState) {
    // Key A is 60 x 40 over the panel's plain body: fill rows 1..38, upper part 1..19.
    GlowButton& a = form_->Key(0);
    // An empty caption keeps text off the sampled column x = 30.
    a.SetCaption("");
    const struct {
        const char* what;
        std::function<void()> enter;
        const GlowStateColours& colours;
    } cases[] = {
        {"normal", [] {}, testing::kTestAppearance.normal},
        {"hot", [&] { Send(a, WM_MOUSEMOVE, 5, 5); }, testing::kTestAppearance.hot},
        {"pressed", [&] { Send(a, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON); },
         testing::kTestAppearance.pressed},
        {"latched down",
         [&] {
             a.SetGroupIndex(3);
             a.SetDown(true);
         },
         testing::kTestAppearance.down},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.enter();
        const Rendering face(a.Handle());
        // Row 1 and row 19 are the two ends of the upper gradient. Rows 20 to 38 hold the mirror
        // gradient, and column 0 is the border.
        EXPECT_LE(ColourDistance(face.At(30, 1), c.colours.upperFrom), 2);
        EXPECT_LE(ColourDistance(face.At(30, 19), c.colours.upperTo), 2);
        EXPECT_LE(ColourDistance(face.At(30, 20), c.colours.mirrorFrom), 2);
        EXPECT_LE(ColourDistance(face.At(30, 38), c.colours.mirrorTo), 2);
        EXPECT_LE(ColourDistance(face.At(0, 20), c.colours.border), 2);
        // The panel shows through outside the rounded corner.
        EXPECT_LE(ColourDistance(face.At(0, 0), testing::kPanelTop), 2);
        // Releasing outside ends the press without a click, the leave ends the hot state, and
        // SetDown(false) undoes the latched case. Each case therefore starts from the normal face.
        // The group index 3 stays until the next SetUp.
        Send(a, WM_LBUTTONUP, 200, 5);
        Send(a, WM_MOUSELEAVE, 0, 0);
        a.SetDown(false);
    }
}

TEST_F(GlowButtonTest, TransparentKeyShowsThePanelUntilHot) {
    // Key C spans (150, 5) to (190, 35), 40 x 30, so it lies wholly inside the 40-pixel band. The
    // band's top and bottom colours are equal, so every point shows kBandTop.
    GlowButton& c = form_->Key(2); // inside the caption band
    c.SetCaption("");
    c.SetTransparent(true);
    {
        const Rendering face(c.Handle());
        // The sample points include the corner column, the top, the middle and the bottom-right
        // pixel (39, 29).
        for (auto [x, y] : {std::pair{0, 15}, {20, 2}, {20, 15}, {39, 29}}) {
            EXPECT_LE(ColourDistance(face.At(x, y), testing::kBandTop), 2) << x << "," << y;
        }
    }
    Send(c, WM_MOUSEMOVE, 5, 5);
    const Rendering hot(c.Handle());
    EXPECT_LE(ColourDistance(hot.At(20, 1), testing::kTestAppearance.hot.upperFrom), 2);
    // Once hot, the key draws its whole face, border included, instead of letting the band show
    // through.
    EXPECT_LE(ColourDistance(hot.At(0, 15), testing::kTestAppearance.hot.border), 2);
}

TEST_F(GlowButtonTest, KeysOfOneFontShareItUntilTheLastLetsGo) {
    GlowButton& a = form_->Key(0);
    GlowButton& b = form_->Key(1);
    GlowButton& c = form_->Key(2);
    auto fontOf = [](GlowButton& key) {
        return reinterpret_cast<HFONT>(SendMessageA(key.Handle(), WM_GETFONT, 0, 0));
    };
    const FontDesign big{"Tahoma", -20, Rgb(0, 0, 0), true};
    a.SetFont(big);
    // B differs from A only in colour, which is drawn separately, so both keys share one font
    // handle.
    b.SetFont(FontDesign{"Tahoma", -20, Rgb(200, 0, 0), true}); // the colour is not the font's
    c.SetFont(FontDesign{"Tahoma", -20, Rgb(0, 0, 0), false});
    const HFONT shared = fontOf(a);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(fontOf(b), shared);
    EXPECT_NE(fontOf(c), shared) << "another weight is another font";
    LOGFONTA logFont{};
    ASSERT_EQ(GetObjectA(shared, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
    // The design height is scaled, so the handle's height is Scale(-20) and not -20 itself.
    EXPECT_EQ(logFont.lfHeight, Scale(-20));
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(std::string(logFont.lfFaceName), ResolveFontFace("Tahoma"));

    a.SetFont(FontDesign{});
    // GetObjectType returns 0 only for a handle that is no longer a valid object. A's giving the
    // font up must leave it alive while B still uses it.
    EXPECT_NE(GetObjectType(shared), 0u) << "B still draws with it";
    b.SetFont(FontDesign{});
    EXPECT_EQ(GetObjectType(shared), 0u) << "deleted with its last user";
    c.SetFont(FontDesign{});
    // A and C both now hold the default design, so they share that one font.
    EXPECT_EQ(fontOf(a), fontOf(c));
}

TEST_F(GlowButtonTest, CaptionIsTheWindowText) {
    GlowButton& a = form_->Key(0);
    // "\xE0" is a single byte. The wide window text must hold U+00E0, and Caption() must give back
    // the same single byte.
    a.SetCaption("gi\xE0");
    EXPECT_EQ(testing::WindowTextW(a.Handle()), L"gi\u00E0");
    EXPECT_EQ(a.Caption(), "gi\xE0");
}

} // namespace
} // namespace pulsello
