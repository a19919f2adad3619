#include "keypad/key_access.h"

#include <algorithm>
#include <numeric>

#include "common/texts.h"

namespace pulsello {
namespace {

// Keys whose face shows an icon, or nothing readable, are named by what they do. The command
// keys in the column show their icon alone; the space bar's caption is a blank.
struct SpokenCaption {
    std::string_view caption;
    std::string_view name;
};
constexpr SpokenCaption kSpokenCaptions[] = {
    {texts::kCancellaCaption, texts::kCancellaKeyName},
    {texts::kInvioCaption, texts::kInvioKeyName},
    {texts::kEscCaption, texts::kEscKeyName},
    {" ", texts::kSpaceKeyName},
};

bool ShowsReadableCaption(const KeyLayout& row, std::string_view caption) {
    // The "Marlett" caption is a symbol (the close cross), not a word.
    return row.showCaption && row.fontName != "Marlett" &&
           caption.find_first_not_of(' ') != std::string_view::npos;
}

std::string NameOf(const KeyLayout& row, const KeyNow& now) {
    switch (row.onClick) {
    case KeyHandler::PMinMaxClick:
        // What a tap will do, as its hint says it.
        return now.collapsed ? texts::kExpandHint : texts::kCollapseHint;
    case KeyHandler::PUscitaClick:
        return texts::kCloseKeyName;
    case KeyHandler::PQ1Click:
    case KeyHandler::PCapsLockClick:
        break;
    }
    if (ShowsReadableCaption(row, now.caption)) {
        return std::string(now.caption);
    }
    for (const SpokenCaption& spoken : kSpokenCaptions) {
        if (spoken.caption == now.caption) {
            return std::string(spoken.name);
        }
    }
    return std::string(now.caption);
}

bool Overlap(const KeyArea& a, const KeyArea& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

KeyAccess DescribeKey(const KeyLayout& row, const KeyNow& now) {
    KeyAccess access;
    access.name = NameOf(row, now);
    if (row.groupIndex != 0) {
        access.role = KeyRole::CheckButton;
        access.checked = now.down;
        access.defaultAction = now.down ? texts::kUncheckAction : texts::kCheckAction;
    } else {
        access.defaultAction = texts::kPressAction;
    }
    access.offscreen = !Overlap(now.bounds, now.visible);
    return access;
}

std::vector<std::size_t> KeysInVisualOrder(std::span<const KeyLayout> keys) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a].top != keys[b].top) {
            return keys[a].top < keys[b].top;
        }
        return keys[a].left < keys[b].left;
    });
    return order;
}

} // namespace pulsello
