// The real keypad form, built from the layout table, checked window by window.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/scale.h"
#include "common/texts.h"
#include "keypad/caps.h"
#include "keypad/layout.h"
#include "keypad/tastiera_form_win32.h"
#include "ui/application_win32.h"
#include "ui/gdi_win32.h"
#include "win/ui/ui_test_support.h"

namespace pulsello {
namespace {

// Drawing and text helpers shared with the GUI layer's own tests.
using testing::Rendering;
using testing::Widen;
using testing::WindowTextW;
constexpr auto Distance = testing::ColourDistance;

RECT WorkArea() {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The outer size the designed client area takes inside the keypad's frame.
SIZE DesignedOuterSize(HWND form) {
    RECT outer{0, 0, Scale(kFormClientWidth), Scale(kFormClientHeight)};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(form, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(form, GWL_EXSTYLE)));
    return {outer.right - outer.left, outer.bottom - outer.top};
}

// The font a window answers WM_GETFONT with; all zero when it has none.
LOGFONTA WindowLogFont(HWND window) {
    LOGFONTA logFont{};
    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    if (font == nullptr || GetObjectA(font, sizeof logFont, &logFont) != sizeof logFont) {
        return {};
    }
    return logFont;
}

std::string ProfileValue(const std::string& file, const char* key) {
    char value[64] = {};
    GetPrivateProfileStringA(texts::kPositionSection, key, "(none)", value, sizeof value,
                             file.c_str());
    return value;
}

class TastieraFormTest : public ::testing::Test {
protected:
    // One form for all cases, as the program has: building 50 keys and taking them down
    // again is the slow part of a case under Wine. It is created with Caps Lock on, so the
    // Caps key starts down; a tap then brings it up for the cases that follow.
    static void SetUpTestSuite() {
        BYTE keyboard[256] = {};
        GetKeyboardState(keyboard);
        keyboard[VK_CAPITAL] = 1;
        SetKeyboardState(keyboard);
        platform_ = new Win32KeypadPlatform();
        application_ = new Application();
        application_->CreateForm(TastieraForm, platform_->Services());
        capsDownAtCreation_ = TastieraForm->PCapsLock().Down();
        for (const auto& key : TastieraForm->Keys()) {
            captionsAtCreation_.push_back(key->Caption());
        }
        Tap(TastieraForm->PCapsLock());
        keyboard[VK_CAPITAL] = 0;
        SetKeyboardState(keyboard);

        // Then shown, as the message loop's start does it (a Cancel key takes Esc only on a
        // visible form).
        boundsBeforeShow_ = Bounds();
        hintsBeforeShow_ = TastieraForm->Hints().Handle();
        ShowWindow(application_->Handle(), SW_SHOWNOACTIVATE);
        TastieraForm->Show();
    }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
        delete platform_;
        platform_ = nullptr;
    }

    static void Send(Window& window, UINT message, int x, int y, WPARAM keys = 0) {
        SendMessageA(window.Handle(), message, keys, MAKELPARAM(x, y));
    }
    // A press and a release inside the key: what a finger does.
    static void Tap(GlowButton& key) {
        Send(key, WM_LBUTTONDOWN, 4, 4, MK_LBUTTON);
        Send(key, WM_LBUTTONUP, 4, 4);
    }
    static RECT Bounds() { return TastieraForm->BoundsRect(); }

    static inline Win32KeypadPlatform* platform_ = nullptr;
    static inline Application* application_ = nullptr;
    static inline bool capsDownAtCreation_ = false;
    static inline std::vector<std::string> captionsAtCreation_;
    static inline RECT boundsBeforeShow_{};
    static inline HWND hintsBeforeShow_ = nullptr;
};

TEST_F(TastieraFormTest, FormAsDesigned) {
    ASSERT_NE(TastieraForm, nullptr);
    TTastieraForm& form = *TastieraForm;
    EXPECT_EQ(application_->MainForm(), &form);
    char className[64] = {};
    GetClassNameA(form.Handle(), className, 64);
    EXPECT_STREQ(className, "TTastieraForm");
    EXPECT_EQ(WindowTextW(form.Handle()), L"");
    EXPECT_EQ(GetWindow(form.Handle(), GW_OWNER), application_->Handle());

    // The single-border form turned into a pop-up with a thin border and no title bar;
    // nothing else of its style changed.
    const LONG_PTR style = GetWindowLongPtrA(form.Handle(), GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE);
    EXPECT_EQ(style & ~WS_VISIBLE, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX |
                                       WS_MAXIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_NE(exStyle & WS_EX_CONTROLPARENT, 0);
    EXPECT_NE(exStyle & WS_EX_LAYERED, 0);
    // The frame is the one-pixel border alone: the client area is the designed height.
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.bottom, Scale(kFormClientHeight));
    EXPECT_EQ(DesignedOuterSize(form.Handle()).cy, Scale(kFormClientHeight) + 2);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(form.Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, kFormAlphaBlendValue);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));

    // Owned components: the image list, the panel, then the 50 keys.
    ASSERT_EQ(form.ComponentCount(), 52);
    EXPECT_EQ(form.Components(0), &form.PngImageList1());
    EXPECT_EQ(form.Components(1), &form.Panel1());
    EXPECT_EQ(form.Components(0)->Name(), "PngImageList1");
    EXPECT_EQ(form.Components(1)->Name(), "Panel1");

    // The panel fills the client area and has its caption band.
    RECT panel{};
    GetWindowRect(form.Panel1().Handle(), &panel);
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&panel), 2);
    EXPECT_EQ(panel.left, 0);
    EXPECT_EQ(panel.top, 0);
    EXPECT_EQ(panel.right, client.right);
    EXPECT_EQ(panel.bottom, client.bottom);
    EXPECT_TRUE(form.Panel1().CaptionVisible());
    EXPECT_EQ(form.Panel1().CaptionHeight(), 58);
    // Right of PMinMax, the only key there: the background itself.
    const Rendering background(form.Panel1().Handle());
    const int x = client.right - 2;
    EXPECT_LE(Distance(background.At(x, 0), kPanelCaptionColour), 2);
    EXPECT_LE(Distance(background.At(x, 57), kPanelCaptionColourTo), 2);
    EXPECT_LE(Distance(background.At(x, 58), kPanelColour), 2);
    EXPECT_LE(Distance(background.At(x, 660), kPanelColourTo), 2);

    // The form's and the panel's own fonts, as designed (the face as this system has it).
    const struct {
        const char* what;
        HWND window;
        std::string_view face;
        int height;
    } fonts[] = {
        {"form", form.Handle(), kFormFontName, kFormFontHeight},
        {"panel", form.Panel1().Handle(), kPanelFontName, kPanelFontHeight},
    };
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.what);
        const LOGFONTA logFont = WindowLogFont(f.window);
        EXPECT_EQ(std::string(logFont.lfFaceName), ResolveFontFace(f.face));
        EXPECT_EQ(logFont.lfHeight, Scale(f.height));
        EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
    }

    // The image list holds the four icons, at the designed 32 x 32.
    EXPECT_EQ(form.PngImageList1().Count(), 4);
    EXPECT_EQ(form.PngImageList1().Width(), 32);
    EXPECT_EQ(form.PngImageList1().Height(), 32);
}

TEST_F(TastieraFormTest, LiveKeysMatchTheTable) {
    TTastieraForm& form = *TastieraForm;
    const auto table = KeypadKeys();
    ASSERT_EQ(form.Keys().size(), table.size());
    int insideColumn = 0;
    std::set<LRESULT> fontHandles;
    std::set<std::tuple<std::string_view, int, bool>> designFonts;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const KeyLayout& row = table[i];
        SCOPED_TRACE(std::string(row.name));
        GlowButton& key = *form.Keys()[i];
        EXPECT_EQ(key.Name(), row.name) << "created in the table's order";
        EXPECT_EQ(form.Components(static_cast<int>(i) + 2), &key);
        EXPECT_EQ(form.Key(row.name), &key);
        EXPECT_EQ(GetParent(key.Handle()), form.Panel1().Handle());

        RECT bounds{};
        GetWindowRect(key.Handle(), &bounds);
        MapWindowPoints(nullptr, form.Panel1().Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, Scale(row.left));
        EXPECT_EQ(bounds.top, Scale(row.top));
        EXPECT_EQ(bounds.right - bounds.left, Scale(row.width));
        EXPECT_EQ(bounds.bottom - bounds.top, Scale(row.height));
        // Within the 48 client pixels of a 50-pixel window, or wholly beyond them.
        if (bounds.right <= Scale(48)) {
            ++insideColumn;
        } else {
            EXPECT_GE(bounds.left, Scale(48));
        }

        // The Caps key is up: the letters show in lower case, every other key as designed.
        const std::string caption = row.tag == kLetterTag ? AsciiLowerCase(std::string(row.caption))
                                                          : std::string(row.caption);
        EXPECT_EQ(key.Caption(), caption);
        EXPECT_EQ(WindowTextW(key.Handle()), Widen(caption));
        EXPECT_EQ(key.Tag(), row.tag);
        const LONG_PTR style = GetWindowLongPtrA(key.Handle(), GWL_STYLE);
        EXPECT_EQ(style & WS_TABSTOP, 0);
        EXPECT_TRUE(IsWindowEnabled(key.Handle()));
        EXPECT_NE(style & WS_VISIBLE, 0);

        // What the window really draws with, rather than what the key was told; the colour
        // is the key's own, for its caption.
        EXPECT_EQ(key.Font().colour, row.fontColour);
        const LOGFONTA logFont = WindowLogFont(key.Handle());
        EXPECT_EQ(logFont.lfHeight, Scale(row.fontHeight));
        EXPECT_EQ(logFont.lfWeight, row.fontBold ? FW_BOLD : FW_NORMAL);
        fontHandles.insert(SendMessageA(key.Handle(), WM_GETFONT, 0, 0));
        designFonts.emplace(row.fontName, row.fontHeight, row.fontBold);
        EXPECT_EQ(key.ImageIndex(), row.imageIndex);
        EXPECT_EQ(key.ShowCaption(), row.showCaption);
        EXPECT_TRUE(key.WordWrap());
        EXPECT_EQ(key.GetImagePosition() == ImagePosition::Top,
                  row.imagePosition == KeyImagePosition::Top);
        EXPECT_EQ(key.Transparent(), row.transparent);
        EXPECT_EQ(key.GroupIndex(), row.groupIndex);
        EXPECT_EQ(key.AllowAllUp(), row.allowAllUp);
        EXPECT_EQ(key.Cancel(), row.cancel);
        EXPECT_EQ(key.ModalResult(), row.modalResult);
        EXPECT_EQ(form.Hints().Text(key.Handle()), row.showHint ? row.hint : "");
        EXPECT_TRUE(static_cast<bool>(key.OnClick));
        EXPECT_EQ(static_cast<bool>(key.OnMouseEnter),
                  row.onMouseEnter == KeyEnterHandler::PMinMaxMouseEnter);
        EXPECT_EQ(key.Appearance().pressed.border, kKeyAppearance.pressed.border);
    }
    EXPECT_EQ(insideColumn, 16);
    // One font object for each distinct font of the table, shared by its keys.
    EXPECT_EQ(fontHandles.size(), designFonts.size());
    EXPECT_EQ(&form.PCapsLock(), form.Key("PCapsLock"));
    EXPECT_EQ(&form.PMinMax(), form.Key("PMinMax"));
    EXPECT_EQ(&form.PUscita(), form.Key("PUscita"));
    EXPECT_EQ(form.Hints().Text(form.PMinMax().Handle()), texts::kCollapseHint);
}

TEST_F(TastieraFormTest, KeyFacesInEachState) {
    // The space bar shows nothing but its face: fill rows 1..35, the upper part 1..17.
    GlowButton& space = *TastieraForm->Key("AdvGlowButton36");
    GlowButton& caps = TastieraForm->PCapsLock();
    if (caps.Down()) {
        Tap(caps);
    }
    struct Case {
        const char* what;
        GlowButton* key;
        void (*enter)(GlowButton&);
        void (*leave)(GlowButton&);
        const GlowStateColours& colours;
    };
    const Case cases[] = {
        {"normal", &space, [](GlowButton&) {}, [](GlowButton&) {}, kKeyAppearance.normal},
        {"hot", &space, [](GlowButton& k) { Send(k, WM_MOUSEMOVE, 20, 20); },
         [](GlowButton& k) { Send(k, WM_MOUSELEAVE, 0, 0); }, kKeyAppearance.hot},
        {"pressed", &space, [](GlowButton& k) { Send(k, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON); },
         [](GlowButton& k) { Send(k, WM_LBUTTONUP, 1000, 20); }, kKeyAppearance.pressed},
        // A tap latches the Caps key; a second one releases it.
        {"latched down", &caps,
         [](GlowButton& k) {
             Send(k, WM_LBUTTONDOWN, 4, 4, MK_LBUTTON);
             Send(k, WM_LBUTTONUP, 4, 4);
         },
         [](GlowButton& k) {
             Send(k, WM_LBUTTONDOWN, 4, 4, MK_LBUTTON);
             Send(k, WM_LBUTTONUP, 4, 4);
         },
         kKeyAppearance.down},
        {"caps up again", &caps, [](GlowButton&) {}, [](GlowButton&) {}, kKeyAppearance.normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.enter(*c.key);
        const Rendering face(c.key->Handle());
        c.leave(*c.key);
        ASSERT_EQ(face.Height(), 37);
        const int x = 4; // left of any caption
        EXPECT_LE(Distance(face.At(x, 1), c.colours.upperFrom), 3);
        EXPECT_LE(Distance(face.At(x, 17), c.colours.upperTo), 3);
        EXPECT_LE(Distance(face.At(x, 18), c.colours.mirrorFrom), 3);
        EXPECT_LE(Distance(face.At(x, 35), c.colours.mirrorTo), 3);
        EXPECT_LE(Distance(face.At(0, 18), c.colours.border), 3);
        EXPECT_LE(Distance(face.At(x, 0), c.colours.border), 3);
    }
    EXPECT_FALSE(caps.Down());
}

TEST_F(TastieraFormTest, TransparentKeysShowTheCaptionBandUntilHot) {
    GlowButton& minMax = TastieraForm->PMinMax();
    const Rendering normal(minMax.Handle());
    // The top-left corner, clear of the icon: the caption band's gradient near its top
    // colour shows there, at panel row 2.
    EXPECT_LE(Distance(normal.At(0, 0), kPanelCaptionColour), 6);
    EXPECT_LE(Distance(normal.At(0, 17), kPanelCaptionColour), 30);
    EXPECT_GT(Distance(normal.At(0, 17), kKeyAppearance.normal.border), 20) << "no border";
    Send(minMax, WM_MOUSEMOVE, 5, 5);
    const Rendering hot(minMax.Handle());
    Send(minMax, WM_MOUSELEAVE, 0, 0);
    EXPECT_LE(Distance(hot.At(5, 1), kKeyAppearance.hot.upperFrom), 3);
    EXPECT_LE(Distance(hot.At(0, 17), kKeyAppearance.hot.border), 3);
}

TEST_F(TastieraFormTest, IconsAndCaptionsAreDrawn) {
    // Mostly one colour family somewhere in the middle of each icon key, and the face (not
    // black) where the icon is transparent.
    auto count = [](const Rendering& r, bool (*match)(Colour)) {
        int n = 0;
        for (int y = 0; y < r.Height(); ++y) {
            for (int x = 0; x < r.Width(); ++x) {
                n += match(r.At(x, y));
            }
        }
        return n;
    };
    auto green = [](Colour c) { return GreenOf(c) > RedOf(c) + 50 && GreenOf(c) > BlueOf(c) + 50; };
    auto red = [](Colour c) { return RedOf(c) > GreenOf(c) + 80 && RedOf(c) > BlueOf(c) + 80; };
    auto caption = [](Colour c) { return Distance(c, kKeyFontColour) <= 40; };
    const struct {
        const char* name;
        bool (*match)(Colour);
        int atLeast;
    } cases[] = {
        {"AdvGlowButton3", green, 200},   // invio: the green disc
        {"AdvGlowButton4", green, 80},    // esc: the green arrow
        {"AdvGlowButton2", red, 80},      // cancella: the red arrow
        {"AdvGlowButton26", green, 200},  // the tall invio, icon above the caption
        {"PQ1", caption, 40},             // "1" in the caption colour
        {"AdvGlowButton29", caption, 40}, // "campo precedente" on two lines
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rendering key(TastieraForm->Key(c.name)->Handle());
        EXPECT_GE(count(key, c.match), c.atLeast);
        const Colour corner = key.At(3, 3);
        EXPECT_GT(GreenOf(corner), 200) << "the face shows through the icon's clear corners";
    }
}

TEST_F(TastieraFormTest, CapsKeyTakesCapsLockAtCreationThenFollowsItsTaps) {
    // Created with Caps Lock on: the key down and the 26 letters in upper case.
    EXPECT_TRUE(capsDownAtCreation_);
    const auto table = KeypadKeys();
    ASSERT_EQ(captionsAtCreation_.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(captionsAtCreation_[i], table[i].caption) << table[i].name;
    }
    // Each tap flips the key, and only the letters follow it.
    GlowButton& caps = TastieraForm->PCapsLock();
    GlowButton& q = *TastieraForm->Key("AdvGlowButton6");
    GlowButton& dot = *TastieraForm->Key("AdvGlowButton30");
    ASSERT_FALSE(caps.Down()) << "the suite's tap brought it up";
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "down" : "up");
        Tap(caps);
        EXPECT_EQ(caps.Down(), down);
        EXPECT_EQ(q.Caption(), down ? "Q" : "q");
        EXPECT_EQ(WindowTextW(q.Handle()), down ? L"Q" : L"q");
        EXPECT_EQ(dot.Caption(), ".");
        EXPECT_EQ(caps.Caption(), "Bloc Maiusc");
    }
}

TEST_F(TastieraFormTest, StartsAsA50PixelColumnAtTheWorkAreasRightEdge) {
    const RECT work = WorkArea();
    const RECT bounds = Bounds();
    EXPECT_EQ(bounds.right - bounds.left, Scale(50));
    EXPECT_EQ(bounds.bottom - bounds.top, DesignedOuterSize(TastieraForm->Handle()).cy);
    EXPECT_EQ(bounds.right, work.right) << "flush with the work area's right edge";
    // Top 55, unless the work area's top is close enough to pull it up.
    EXPECT_EQ(bounds.top, work.top + Scale(20) >= Scale(55) ? work.top : Scale(55));
    EXPECT_FALSE(TastieraForm->Behaviour().Collapsed());
    EXPECT_EQ(TastieraForm->Hints().Text(TastieraForm->PMinMax().Handle()), texts::kCollapseHint);
}

TEST_F(TastieraFormTest, EveryMoveIsSnappedToTheWorkArea) {
    TTastieraForm& form = *TastieraForm;
    const RECT start = Bounds();
    const RECT work = WorkArea();
    const int width = start.right - start.left;
    const int height = start.bottom - start.top;
    const int middleX = (work.left + work.right) / 2;
    const int middleY = work.top + Scale(100);
    const struct {
        const char* what;
        int x, y;
        int expectedX, expectedY;
    } cases[] = {
        {"far from every edge", middleX, middleY, middleX, middleY},
        {"20 from the left", work.left + Scale(20), middleY, work.left, middleY},
        {"21 from the left", work.left + Scale(21), middleY, work.left + Scale(21), middleY},
        {"beyond the left", work.left - 300, middleY, work.left, middleY},
        {"20 from the right", work.right - width - Scale(20), middleY, work.right - width, middleY},
        {"20 from the top", middleX, work.top + Scale(20), middleX, work.top},
        {"20 from the bottom", middleX, work.bottom - height - Scale(20), middleX,
         work.bottom - height},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both coordinates in one request, as a drag step proposes them.
        SetWindowPos(form.Handle(), nullptr, c.x, c.y, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        const RECT at = Bounds();
        EXPECT_EQ(at.left, c.expectedX);
        EXPECT_EQ(at.top, c.expectedY);
        EXPECT_EQ(at.right - at.left, width);
        EXPECT_EQ(at.bottom - at.top, height);
    }
    SetWindowPos(form.Handle(), nullptr, start.left, start.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Bounds().left, start.left);
}

TEST_F(TastieraFormTest, CollapsesAndExpandsByPMinMaxEscAndTheBackground) {
    TTastieraForm& form = *TastieraForm;
    const RECT expanded = Bounds();
    auto expectCollapsed = [&](bool collapsed) {
        const RECT now = Bounds();
        EXPECT_EQ(form.Behaviour().Collapsed(), collapsed);
        EXPECT_EQ(now.left, expanded.left);
        EXPECT_EQ(now.top, expanded.top);
        EXPECT_EQ(now.right - now.left, Scale(50));
        EXPECT_EQ(now.bottom - now.top, collapsed ? Scale(41) : expanded.bottom - expanded.top);
        EXPECT_EQ(form.Hints().Text(form.PMinMax().Handle()),
                  collapsed ? texts::kExpandHint : texts::kCollapseHint);
    };
    auto esc = [&] {
        // As the message loop meets a key press for the keypad: PMinMax's Cancel takes it.
        PostMessageA(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        application_->ProcessMessages();
    };
    // The right button never counts, in either state.
    auto rightPress = [&] {
        Send(form.Panel1(), WM_RBUTTONDOWN, 45, 20, MK_RBUTTON);
        Send(form.Panel1(), WM_RBUTTONUP, 45, 20);
    };

    const struct {
        const char* what;
        std::function<void()> act;
        bool collapsed;
    } steps[] = {
        {"PMinMax collapses", [&] { Tap(form.PMinMax()); }, true},
        {"right press while collapsed", rightPress, true},
        {"PMinMax expands", [&] { Tap(form.PMinMax()); }, false},
        {"right press while expanded", rightPress, false},
        {"Esc collapses", esc, true},
        {"Esc expands", esc, false},
        {"Esc collapses again", esc, true},
        // The background still seen right of PMinMax.
        {"left press on the background expands",
         [&] {
             Send(form.Panel1(), WM_LBUTTONDOWN, 45, 20, MK_LBUTTON);
             Send(form.Panel1(), WM_LBUTTONUP, 45, 20);
         },
         false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        expectCollapsed(step.collapsed);
    }
}

// The key's place on the panel, in the panel's client coordinates.
RECT KeyOnPanel(const GlowButton& key) {
    RECT bounds{};
    GetWindowRect(key.Handle(), &bounds);
    MapWindowPoints(nullptr, GetParent(key.Handle()), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// WM_DPICHANGED as the system sends it when the keypad is dragged onto a monitor of another
// scale: the new DPI twice in wParam, the suggested outer rectangle in lParam.
void SendDpiChanged(HWND window, int dpi, const RECT& suggested) {
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST_F(TastieraFormTest, AMonitorOfAnotherDpiRelaysTheKeysAndKeepsTheirState) {
    TTastieraForm& form = *TastieraForm;
    GlowButton& caps = form.PCapsLock();
    const bool capsDown = caps.Down();
    const RECT start = Bounds();
    form.Behaviour().CollapseKeypad();
    const RECT collapsed = Bounds();
    const int savedHeight = form.Behaviour().SavedHeight();
    const RECT work = WorkArea();

    // A 150 % monitor: the suggested rectangle is the collapsed one, half as large again.
    const RECT suggested{collapsed.left - Scale(25), collapsed.top,
                         collapsed.left - Scale(25) + Scale(50, 144),
                         collapsed.top + Scale(41, 144)};
    SendDpiChanged(form.Handle(), 144, suggested);
    EXPECT_EQ(form.Dpi(), 144);
    EXPECT_TRUE(form.Behaviour().Collapsed()) << "collapsed before, collapsed after";
    EXPECT_EQ(caps.Down(), capsDown);
    RECT now = Bounds();
    EXPECT_EQ(now.right, work.right) << "still snapped: the suggestion ends within 20 pixels";
    EXPECT_EQ(now.right - now.left, Scale(50, 144));
    EXPECT_EQ(now.bottom - now.top, Scale(41, 144));
    // Every key at its design place at 150 %, edges scaled so that touching keys still touch,
    // and drawn with fonts made for the new scale.
    const auto table = KeypadKeys();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const KeyLayout& row = table[i];
        SCOPED_TRACE(std::string(row.name));
        const RECT bounds = KeyOnPanel(*form.Keys()[i]);
        EXPECT_EQ(bounds.left, Scale(row.left, 144));
        EXPECT_EQ(bounds.top, Scale(row.top, 144));
        EXPECT_EQ(bounds.right, Scale(row.left + row.width, 144));
        EXPECT_EQ(bounds.bottom, Scale(row.top + row.height, 144));
        EXPECT_EQ(WindowLogFont(form.Keys()[i]->Handle()).lfHeight, Scale(row.fontHeight, 144));
    }
    EXPECT_EQ(WindowLogFont(form.Panel1().Handle()).lfHeight, Scale(kPanelFontHeight, 144));

    // Moves still snap, at the scaled distance: 30 pixels from the left edge at 150 %.
    for (const int gap : {Scale(20, 144), Scale(20, 144) + 1}) {
        SCOPED_TRACE(gap);
        SetWindowPos(form.Handle(), nullptr, work.left + gap, work.top + Scale(100), 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        EXPECT_EQ(Bounds().left, gap == Scale(20, 144) ? work.left : work.left + gap);
    }

    // Expanding on that monitor gives the keypad's size there.
    form.Behaviour().ExpandKeypad();
    now = Bounds();
    EXPECT_EQ(now.bottom - now.top, ScaleBetween(savedHeight, 96, 144));

    // Back to 100 %, collapsed as it was, then expanded where it started.
    form.Behaviour().CollapseKeypad();
    SendDpiChanged(form.Handle(), 96, collapsed);
    EXPECT_EQ(form.Dpi(), 96);
    EXPECT_EQ(Bounds().right - Bounds().left, Scale(50));
    form.Behaviour().ExpandKeypad();
    SetWindowPos(form.Handle(), nullptr, start.left, start.top, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    now = Bounds();
    EXPECT_EQ(now.bottom - now.top, start.bottom - start.top) << "the size it had at 96 DPI";
    EXPECT_EQ(KeyOnPanel(*form.Keys()[0]).left, Scale(table[0].left));
}

TEST_F(TastieraFormTest, ShownTopmostWithoutTheApplicationsTaskbarWindowAndUnmoved) {
    TTastieraForm& form = *TastieraForm;
    EXPECT_TRUE(form.Visible());
    EXPECT_NE(GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_FALSE(IsWindowVisible(application_->Handle()));
    const RECT shown = Bounds();
    EXPECT_EQ(shown.left, boundsBeforeShow_.left);
    EXPECT_EQ(shown.top, boundsBeforeShow_.top);
    EXPECT_EQ(shown.right, boundsBeforeShow_.right);
    EXPECT_EQ(shown.bottom, boundsBeforeShow_.bottom);
    // The tooltip control comes with the first show, owned by the application's window, and
    // shows the hint set before it existed.
    EXPECT_EQ(hintsBeforeShow_, nullptr);
    ASSERT_NE(form.Hints().Handle(), nullptr);
    EXPECT_EQ(GetWindow(form.Hints().Handle(), GW_OWNER), application_->Handle());
    EXPECT_EQ(form.Hints().Text(form.PMinMax().Handle()),
              form.Behaviour().Collapsed() ? texts::kExpandHint : texts::kCollapseHint);
}

TEST_F(TastieraFormTest, CloseWritesThePositionBesideTheExecutableOrStaysOpen) {
    TTastieraForm& form = *TastieraForm;
    const std::string exe = application_->ExeName();
    const std::string ini = exe.substr(0, exe.rfind('.')) + ".ini";
    const RECT start = Bounds();
    // The system's close request and PUscita take the same path: the file is written where
    // the window stands and the application is told to end. The places are ones no rule
    // snaps to, so both values are the window's own.
    const struct {
        const char* what;
        int left, top;
        std::function<void()> close;
    } closes[] = {
        {"WM_CLOSE", 301, 207, [&] { SendMessageA(form.Handle(), WM_CLOSE, 0, 0); }},
        {"PUscita", 402, 133, [&] { Tap(form.PUscita()); }},
    };
    MSG quit{};
    for (const auto& c : closes) {
        SCOPED_TRACE(c.what);
        DeleteFileA(ini.c_str());
        SetWindowPos(form.Handle(), nullptr, c.left, c.top, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        ASSERT_EQ(Bounds().left, c.left);
        c.close();
        EXPECT_EQ(ProfileValue(ini, texts::kPositionLeftKey), std::to_string(c.left));
        EXPECT_EQ(ProfileValue(ini, texts::kPositionTopKey), std::to_string(c.top));
        EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_TRUE(IsWindow(form.Handle()));
        EXPECT_TRUE(DeleteFileA(ini.c_str()));
    }
    const RECT at = Bounds();

    // A folder where the file should be cannot be written: the error names the file and the
    // close goes no further.
    ASSERT_TRUE(CreateDirectoryA(ini.c_str(), nullptr));
    std::string error;
    try {
        form.Close();
    } catch (const std::exception& e) {
        error = e.what();
    }
    RemoveDirectoryA(ini.c_str());
    EXPECT_EQ(error, texts::kUnableToWriteTo + ini);
    EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_TRUE(IsWindow(form.Handle()));
    EXPECT_EQ(Bounds().left, at.left);

    SetWindowPos(form.Handle(), nullptr, start.left, start.top, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

// Outside the suite's shared form: this one is made and taken down here.
TEST(TastieraFormLifetimeTest, TheGlobalGoesWithTheForm) {
    {
        Win32KeypadPlatform platform;
        Application application;
        application.CreateForm(TastieraForm, platform.Services());
        ASSERT_NE(TastieraForm, nullptr);
        EXPECT_EQ(application.MainForm(), TastieraForm);
    }
    EXPECT_EQ(TastieraForm, nullptr) << "the application has destroyed its forms";
}

} // namespace
} // namespace pulsello
