/*
 * Holds the keypad's 50 key rows as one constexpr table, built by small constexpr helpers. Key
 * fills every field with the shared defaults; Typing, Letter, CloseKey, MinMaxKey and CapsKey then
 * override what their rows need. KeypadKeys exposes the table in creation order, which
 * KeypadAccessibility pairs with the form's keys by index. FindKeyLayout looks a row up by its
 * designer name.
 */
#include "keypad/layout.h"

#include "common/texts.h"

namespace pulsello {
namespace {

// The settings every key shares unless its row says otherwise.
constexpr KeyLayout Key(std::string_view name, std::string_view caption, int left, int top,
                        int width, int height, int tag, int fontHeight, int imageIndex,
                        bool showCaption, KeyHandler onClick) {
    // Aggregate initialisation is positional, so these values must stay in the order of
    // KeyLayout's members; adding a member means adding a value here.
    return KeyLayout{name,
                     caption,
                     left,
                     top,
                     width,
                     height,
                     tag,
                     fontHeight,
                     imageIndex,
                     showCaption,
                     onClick,
                     /*transparent=*/false,
                     kKeyFontName,
                     kKeyFontColour,
                     /*fontBold=*/true,
                     /*groupIndex=*/0,
                     /*allowAllUp=*/false,
                     /*cancel=*/false,
                     /*hint=*/"",
                     /*showHint=*/false,
                     KeyImagePosition::Left,
                     /*modalResult=*/0,
                     KeyEnterHandler::None};
}

// A 37 x 37 key that types its caption.
constexpr KeyLayout Typing(std::string_view name, std::string_view caption, int left, int top,
                           int tag = 0, int fontHeight = -32) {
    // Typing keys are 37 x 37, show their caption, have no image and share the PQ1Click handler.
    // fontHeight defaults to -32; PQ10, captioned "10", passes -20.
    return Key(name, caption, left, top, 37, 37, tag, fontHeight, kNoImage, true,
               KeyHandler::PQ1Click);
}

constexpr KeyLayout Letter(std::string_view name, std::string_view caption, int left, int top) {
    // kLetterTag marks the rows whose captions UpdateLetterCaptions changes. The "." key in the
    // letter rows uses Typing and so keeps tag 0.
    return Typing(name, caption, left, top, kLetterTag);
}

// Takes the row by value and returns the changed copy, so it can wrap a Key call inside the
// constexpr table.
constexpr KeyLayout WithImage(KeyLayout key, KeyImagePosition position) {
    key.imagePosition = position;
    return key;
}

// The caption is drawn in Marlett, so ShowsReadableCaption rejects it and NameOf names this key by
// its PUscitaClick handler instead.
constexpr KeyLayout CloseKey() {
    KeyLayout key =
        Key("PUscita", "r", 120, 2, 22, 31, 0, -11, kNoImage, true, KeyHandler::PUscitaClick);
    key.fontName = "Marlett";
    key.fontColour = 0; // black
    key.fontBold = false;
    key.transparent = true;
    key.showHint = true;
    key.allowAllUp = true;
    return key;
}

constexpr KeyLayout MinMaxKey() {
    // Empty caption with image index 0. Its hint starts as the collapse hint, which CollapseKeypad
    // and ExpandKeypad swap through SetMinMaxHint; NameOf speaks the same hint texts from the
    // collapse state.
    KeyLayout key = Key("PMinMax", "", 2, 2, 39, 35, 0, -11, 0, true, KeyHandler::PMinMaxClick);
    key.fontName = "Marlett";
    key.fontColour = 0;
    key.fontBold = false;
    key.transparent = true;
    key.hint = texts::kCollapseHint;
    key.showHint = true;
    key.cancel = true;
    key.modalResult = 1;
    key.allowAllUp = true;
    key.onMouseEnter = KeyEnterHandler::PMinMaxMouseEnter;
    return key;
}

// This is the only row with a non-zero group index, so it is the only latching key and the only
// one DescribeKey reports as a check button.
constexpr KeyLayout CapsKey() {
    KeyLayout key = Key("PCapsLock", texts::kBlocMaiuscCaption, 156, 49, 73, 37, 0, -11, kNoImage,
                        true, KeyHandler::PCapsLockClick);
    key.groupIndex = 1;
    key.allowAllUp = true;
    return key;
}

// The rows follow the form's creation order, not the visual one: PQ10 (top 461) comes before
// AdvGlowButton1, "0" (top 421). KeysInVisualOrder re-sorts them for accessibility. Moving a row
// changes which form key it is paired with.
constexpr std::array<KeyLayout, 50> kKeys = {
    Typing("PQ1", "1", 4, 61),
    Typing("PQ2", "2", 4, 101),
    Typing("PQ3", "3", 4, 141),
    Typing("PQ4", "4", 4, 181),
    Typing("PQ5", "5", 4, 221),
    Typing("PQ6", "6", 4, 261),
    Typing("PQ7", "7", 4, 301),
    Typing("PQ8", "8", 4, 341),
    Typing("PQ9", "9", 4, 381),
    Typing("PQ10", "10", 4, 461, 0, -20),
    Typing("AdvGlowButton1", "0", 4, 421),
    Key("AdvGlowButton2", texts::kCancellaCaption, 4, 541, 37, 37, 0, -16, 1, false,
        KeyHandler::PQ1Click),
    CloseKey(),
    Key("AdvGlowButton3", texts::kInvioCaption, 4, 617, 37, 37, 0, -16, 2, false,
        KeyHandler::PQ1Click),
    Key("AdvGlowButton4", texts::kEscCaption, 4, 577, 37, 37, 0, -16, 3, false,
        KeyHandler::PQ1Click),
    Typing("AdvGlowButton5", ",", 4, 501),
    MinMaxKey(),
    Letter("AdvGlowButton6", "Q", 156, 93),
    Letter("AdvGlowButton7", "W", 196, 93),
    Letter("AdvGlowButton8", "E", 236, 93),
    Letter("AdvGlowButton9", "R", 276, 93),
    Letter("AdvGlowButton10", "T", 316, 93),
    Letter("AdvGlowButton11", "P", 516, 93),
    Letter("AdvGlowButton12", "Y", 356, 93),
    Letter("AdvGlowButton13", "U", 396, 93),
    Letter("AdvGlowButton14", "I", 436, 93),
    Letter("AdvGlowButton15", "O", 476, 93),
    Letter("AdvGlowButton17", "H", 364, 137),
    Letter("AdvGlowButton18", "J", 404, 137),
    Letter("AdvGlowButton19", "K", 444, 137),
    Letter("AdvGlowButton20", "L", 484, 137),
    Letter("AdvGlowButton21", "A", 164, 137),
    Letter("AdvGlowButton22", "S", 204, 137),
    Letter("AdvGlowButton23", "D", 244, 137),
    Letter("AdvGlowButton24", "F", 284, 137),
    Letter("AdvGlowButton25", "G", 324, 137),
    Letter("AdvGlowButton27", "N", 372, 181),
    Letter("AdvGlowButton28", "M", 412, 181),
    Typing("AdvGlowButton30", ".", 484, 181),
    Letter("AdvGlowButton31", "Z", 172, 181),
    Letter("AdvGlowButton32", "X", 212, 181),
    Letter("AdvGlowButton33", "C", 252, 181),
    Letter("AdvGlowButton34", "V", 292, 181),
    Letter("AdvGlowButton35", "B", 332, 181),
    Key("AdvGlowButton36", " ", 160, 225, 365, 37, 0, -32, kNoImage, true, KeyHandler::PQ1Click),
    WithImage(Key("AdvGlowButton26", texts::kInvioCaption, 528, 137, 53, 124, 0, -16, 2, true,
                  KeyHandler::PQ1Click),
              KeyImagePosition::Top),
    CapsKey(),
    WithImage(Key("AdvGlowButton16", texts::kEscCaption, 508, 49, 73, 37, 0, -16, 3, true,
                  KeyHandler::PQ1Click),
              KeyImagePosition::Left),
    Key("AdvGlowButton29", texts::kCampoPrecedenteCaption, 288, 49, 73, 37, 0, -11, kNoImage, true,
        KeyHandler::PQ1Click),
    Key("AdvGlowButton37", texts::kCampoSuccessivoCaption, 364, 49, 73, 37, 0, -11, kNoImage, true,
        KeyHandler::PQ1Click),
};

} // namespace

// The span views the static table, so it stays valid for the program's life.
std::span<const KeyLayout> KeypadKeys() {
    return kKeys;
}

// Linear scan over the 50 rows, returning the first match. Every name in the table is distinct.
const KeyLayout* FindKeyLayout(std::string_view name) {
    for (const KeyLayout& key : kKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

} // namespace pulsello
