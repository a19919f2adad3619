// The keypad window as designed: its form, its panel, its image list and its 50 keys, as data.
// The form is built from this table; nothing about the keys' places or looks lives anywhere
// else. Positions and sizes are design pixels (96 DPI) in the panel's coordinates, whose
// origin is the form's client origin; each goes through Scale() on its way to the platform.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "keypad/caps.h"
#include "ui/glow_appearance.h"

namespace pulsello {

// Form TastieraForm.
inline constexpr std::string_view kFormName = "TastieraForm";
inline constexpr int kFormClientWidth = 615;
inline constexpr int kFormClientHeight = 661;
inline constexpr int kFormDesignLeft = 195;
inline constexpr int kFormDesignTop = 95;
inline constexpr bool kFormAlphaBlend = true;
inline constexpr int kFormAlphaBlendValue = 210;
inline constexpr std::string_view kFormFontName = "MS Sans Serif";
inline constexpr int kFormFontHeight = -11;

// Panel Panel1: fills the form's client area.
inline constexpr std::string_view kPanelName = "Panel1";
inline constexpr Colour kPanelColour = 16777215;   // RGB(255,255,255), at the top
inline constexpr Colour kPanelColourTo = 14938354; // RGB(242,240,227), at the bottom
inline constexpr bool kPanelCaptionVisible = true;
inline constexpr int kPanelCaptionHeight = 58;
inline constexpr Colour kPanelCaptionColour = 15988728;   // RGB(248,247,243)
inline constexpr Colour kPanelCaptionColourTo = 11322307; // RGB(195,195,172)
inline constexpr std::string_view kPanelFontName = "Verdana";
inline constexpr int kPanelFontHeight = -11;

// Image list PngImageList1: 32 x 32 design pixels, each picture stored as one bitmap resource
// per scale under these names (followed by its width in pixels), in index order.
inline constexpr std::string_view kImageListName = "PngImageList1";
inline constexpr int kImageListWidth = 32;
inline constexpr int kImageListHeight = 32;
inline constexpr std::array<std::string_view, 4> kKeyImageNames = {"Tastiera", "Backspace", "Enter",
                                                                   "Esc"};
inline constexpr int kNoImage = -1;

// The look shared by all 50 keys.
inline constexpr GlowAppearance kKeyAppearance = {
    // upper from, upper to, mirror from, mirror to, border
    .normal = {16777215, 14675440, 14675440, 14675440, 10070188},
    .hot = {15465983, 11332863, 5888767, 10807807, 10079963},
    .pressed = {7778289, 4296947, 946929, 5021693, 4548219},
    .down = {11918331, 7915518, 10480637, 5682430, 16711680},
};

// The OnClick handler a key is wired to.
enum class KeyHandler { PQ1Click, PCapsLockClick, PMinMaxClick, PUscitaClick };
// The OnMouseEnter handler, if any.
enum class KeyEnterHandler { None, PMinMaxMouseEnter };
enum class KeyImagePosition { Left, Top };

struct KeyLayout {
    std::string_view name;
    std::string_view caption;
    int left;
    int top;
    int width;
    int height;
    int tag;
    int fontHeight;
    int imageIndex; // kNoImage for none
    bool showCaption;
    KeyHandler onClick;
    bool transparent;
    std::string_view fontName;
    Colour fontColour;
    bool fontBold;
    int groupIndex;
    bool allowAllUp;
    bool cancel;
    std::string_view hint;
    bool showHint;
    KeyImagePosition imagePosition;
    int modalResult;
    KeyEnterHandler onMouseEnter;
};

inline constexpr std::string_view kKeyFontName = "Tahoma";
inline constexpr Colour kKeyFontColour = 12615680; // RGB(0,128,192)
// The marker that UpdateLetterCaptions looks for.
inline constexpr int kLetterTag = kLetterKeyTag;

// The 50 keys in the order the form creates them.
std::span<const KeyLayout> KeypadKeys();

// The row of a key by its designer name; nullptr for an unknown name.
const KeyLayout* FindKeyLayout(std::string_view name);

} // namespace pulsello
