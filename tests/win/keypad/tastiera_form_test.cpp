// The real keypad form, built from the layout table, checked window by window.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/scale.h"
#include "common/texts.h"
#include "keypad/layout.h"
#include "keypad/tastiera_form_win32.h"
#include "ui/application_win32.h"
#include "ui/gdi_win32.h"

namespace pulsello {
namespace {

// What a window shows, through its own WM_PRINTCLIENT: the drawing code of the screen,
// without depending on the screen.
class Rendering {
public:
    explicit Rendering(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        canvas_ = std::make_unique<Canvas>(client.right, client.bottom);
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas_->Dc()), PRF_CLIENT);
        surface_ = canvas_->Surface();
    }
    Colour At(int x, int y) const {
        return FromPixel(surface_.pixels[static_cast<std::size_t>(y) * surface_.width + x]);
    }
    int Width() const { return surface_.width; }
    int Height() const { return surface_.height; }

private:
    std::unique_ptr<Canvas> canvas_;
    PixelSurface surface_;
};

int Distance(Colour a, Colour b) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return std::max({d(RedOf(a), RedOf(b)), d(GreenOf(a), GreenOf(b)), d(BlueOf(a), BlueOf(b))});
}

std::wstring Widen(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    const int n = MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()),
                                      wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return wide;
}

std::wstring WindowTextW(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

class TastieraFormTest : public ::testing::Test {
protected:
    // One form for all cases, as the program has: building 50 keys and taking them down
    // again is the slow part of a case under Wine.
    static void SetUpTestSuite() {
        application_ = new Application();
        application_->CreateForm(TastieraForm);
    }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
    }

    static void Send(GlowButton& key, UINT message, int x, int y, WPARAM keys = 0) {
        SendMessageA(key.Handle(), message, keys, MAKELPARAM(x, y));
    }

    static inline Application* application_ = nullptr;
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

    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, Scale(kFormClientWidth));
    EXPECT_EQ(client.bottom, Scale(kFormClientHeight));

    const LONG_PTR style = GetWindowLongPtrA(form.Handle(), GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE);
    const LONG_PTR single = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                            WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    EXPECT_EQ(style & single, single);
    EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0) << "no scroll bars";
    EXPECT_NE(exStyle & WS_EX_CONTROLPARENT, 0);
    EXPECT_NE(exStyle & WS_EX_LAYERED, 0);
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
    const Rendering background(form.Panel1().Handle());
    EXPECT_LE(Distance(background.At(300, 0), kPanelCaptionColour), 2);
    EXPECT_LE(Distance(background.At(300, 57), kPanelCaptionColourTo), 2);
    EXPECT_LE(Distance(background.At(300, 58), kPanelColour), 2);
    EXPECT_LE(Distance(background.At(300, 660), kPanelColourTo), 2);

    // The image list holds the four icons, decoded.
    ASSERT_EQ(form.PngImageList1().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form.PngImageList1().Image(i).width, 32) << i;
        EXPECT_EQ(form.PngImageList1().Image(i).height, 32) << i;
    }
}

TEST_F(TastieraFormTest, LiveKeysMatchTheTable) {
    TTastieraForm& form = *TastieraForm;
    const auto table = KeypadKeys();
    ASSERT_EQ(form.Keys().size(), table.size());
    int insideColumn = 0;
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

        EXPECT_EQ(key.Caption(), row.caption);
        EXPECT_EQ(WindowTextW(key.Handle()), Widen(row.caption));
        EXPECT_EQ(key.Tag(), row.tag);
        const LONG_PTR style = GetWindowLongPtrA(key.Handle(), GWL_STYLE);
        EXPECT_EQ(style & WS_TABSTOP, 0);
        EXPECT_TRUE(IsWindowEnabled(key.Handle()));
        EXPECT_NE(style & WS_VISIBLE, 0);

        EXPECT_EQ(key.Font().name, row.fontName);
        EXPECT_EQ(key.Font().height, row.fontHeight);
        EXPECT_EQ(key.Font().colour, row.fontColour);
        EXPECT_EQ(key.Font().bold, row.fontBold);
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
        EXPECT_EQ(key.Hint(), row.hint);
        EXPECT_EQ(key.ShowHint(), row.showHint);
        EXPECT_EQ(form.Hints().Text(key.Handle()), row.showHint ? row.hint : "");
        EXPECT_TRUE(static_cast<bool>(key.OnClick));
        EXPECT_EQ(static_cast<bool>(key.OnMouseEnter),
                  row.onMouseEnter == KeyEnterHandler::PMinMaxMouseEnter);
        EXPECT_EQ(key.Appearance().pressed.border, kKeyAppearance.pressed.border);
    }
    EXPECT_EQ(insideColumn, 16);
    EXPECT_EQ(&form.PCapsLock(), form.Key("PCapsLock"));
    EXPECT_EQ(&form.PMinMax(), form.Key("PMinMax"));
    EXPECT_EQ(&form.PUscita(), form.Key("PUscita"));
    EXPECT_EQ(form.Hints().Text(form.PMinMax().Handle()), texts::kCollapseHint);
}

TEST_F(TastieraFormTest, KeyFacesInEachState) {
    // The space bar shows nothing but its face: fill rows 1..35, the upper part 1..17.
    GlowButton& space = *TastieraForm->Key("AdvGlowButton36");
    GlowButton& caps = TastieraForm->PCapsLock();
    ASSERT_FALSE(caps.Down());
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

} // namespace
} // namespace pulsello
