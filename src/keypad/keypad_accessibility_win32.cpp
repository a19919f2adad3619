/*
 * Exposes the keypad to assistive technology through two kinds of node: one KeypadNode for the
 * form and one KeyNode per key. Each node wraps a NodeObject, which is what clients see.
 * AnswerGetObject answers WM_GETOBJECT for OBJID_CLIENT by looking up the node for the asking
 * window through Object. Object first calls Ready, which gets OleAccess, starts COM and builds
 * every node. Nodes cache nothing but the visual order: each answer is read afresh from
 * DescribeKey, the key window or the form. The destructor drops the nodes before it undoes COM.
 */
#include "keypad/keypad_accessibility_win32.h"

#include "common/texts.h"
#include "keypad/key_access.h"
#include "keypad/layout.h"

namespace pulsello {
namespace {

// The result is zero-initialised, so a failed GetWindowRect yields an all-zero rectangle rather
// than garbage.
RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// GetClientRect gives the client area with origin 0,0. Mapping its two corners to the screen
// (nullptr target) puts it in the same pixels as ScreenRect, so the two can be compared.
RECT ClientOnScreen(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

KeyArea AreaOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

// One key: what DescribeKey says of it now, and its default action, a tap.
class KeypadAccessibility::KeyNode final : public AccessibleNode {
public:
    // Holds the key window and its table row by reference and builds its object through
    // owner.ole_, so Ready must have set ole_ before any node is made.
    KeyNode(KeypadAccessibility& owner, GlowButton& key, const KeyLayout& row)
        : owner_(owner), key_(key), row_(row), object_(*this, *owner.ole_) {}

    AccessibleObject* Object() const { return object_.Get(); }

    // Every accessor below calls this afresh, so caption, latch, collapse and offscreen answers
    // follow the keys as they change.
    KeyAccess Describe() const {
        // Both in screen pixels: whether the key lies within the form's client area.
        const RECT visible = ClientOnScreen(owner_.form_.Handle());
        return DescribeKey(row_, KeyNow{key_.Caption(), key_.Down(), owner_.behaviour_.Collapsed(),
                                        AreaOf(ScreenRect(key_.Handle())), AreaOf(visible)});
    }

    std::string AccessibleName() override { return Describe().name; }
    long AccessibleRole() override {
        return Describe().role == KeyRole::CheckButton ? ROLE_SYSTEM_CHECKBUTTON
                                                       : ROLE_SYSTEM_PUSHBUTTON;
    }
    // Combines three sources: checked comes from DescribeKey; invisible plus offscreen is set when
    // the key lies outside the client area or the form is hidden; pressed or hot-tracked comes
    // from the button's glow state. The Normal and Down glow states add no flag.
    long AccessibleState() override {
        const KeyAccess access = Describe();
        long state = 0;
        if (access.checked) {
            state |= STATE_SYSTEM_CHECKED;
        }
        if (access.offscreen || !IsWindowVisible(owner_.form_.Handle())) {
            state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
        }
        switch (key_.State()) {
        case GlowState::Pressed:
            state |= STATE_SYSTEM_PRESSED;
            break;
        case GlowState::Hot:
            state |= STATE_SYSTEM_HOTTRACKED;
            break;
        case GlowState::Normal:
        case GlowState::Down:
            break;
        }
        return state;
    }
    std::string DefaultActionName() override { return Describe().defaultAction; }
    // Reports success as soon as PostTap has been called.
    bool DoDefaultAction() override {
        key_.PostTap();
        return true;
    }
    RECT ScreenBounds() override { return ScreenRect(key_.Handle()); }
    // The extra reference is the caller's to release. The keypad_ test means no object is handed
    // back before Ready has built the keypad node.
    IDispatch* ParentObject() override {
        AccessibleObject* parent = owner_.keypad_ ? owner_.Object(owner_.form_) : nullptr;
        if (parent != nullptr) {
            parent->AddRef();
        }
        return parent;
    }
    // Keys are leaves: they have no children and no child under any point.
    int ChildCount() override { return 0; }
    AccessibleObject* ChildObject(int) override { return nullptr; }
    int ChildAt(POINT) override { return -1; }

private:
    KeypadAccessibility& owner_;
    GlowButton& key_;
    const KeyLayout& row_;
    NodeObject object_;
};

// The keypad window: named, and the parent of every key in the order the eye meets them.
class KeypadAccessibility::KeypadNode final : public AccessibleNode {
public:
    // order_ is computed once from the layout table, so child indexes stay fixed for the node's
    // whole life.
    explicit KeypadNode(KeypadAccessibility& owner)
        : owner_(owner), order_(KeysInVisualOrder(KeypadKeys())), object_(*this, *owner.ole_) {}

    AccessibleObject* Object() const { return object_.Get(); }

    std::string AccessibleName() override { return texts::kKeypadAccessibleName; }
    long AccessibleRole() override { return ROLE_SYSTEM_CLIENT; }
    long AccessibleState() override {
        return IsWindowVisible(owner_.form_.Handle()) ? 0 : STATE_SYSTEM_INVISIBLE;
    }
    std::string DefaultActionName() override { return {}; }
    bool DoDefaultAction() override { return false; }
    RECT ScreenBounds() override { return ClientOnScreen(owner_.form_.Handle()); }
    IDispatch* ParentObject() override {
        // The frame around the client area, as the system describes any window.
        void* parent = nullptr;
        // On success the returned IDispatch already carries a reference for the caller. On failure
        // nullptr tells the client that there is no parent.
        if (FAILED(owner_.ole_->createStdAccessibleObject(owner_.form_.Handle(), OBJID_WINDOW,
                                                          kIidDispatch, &parent))) {
            return nullptr;
        }
        return static_cast<IDispatch*>(parent);
    }
    int ChildCount() override { return static_cast<int>(order_.size()); }
    // index counts in visual order, and order_ maps it to the table index that keyNodes_ uses. For
    // example, index 0 is PMinMax (top 2, left 2) and index 1 is PUscita (top 2, left 120), table
    // rows 16 and 12.
    AccessibleObject* ChildObject(int index) override {
        if (index < 0 || index >= ChildCount()) {
            return nullptr;
        }
        return owner_.keyNodes_[order_[static_cast<std::size_t>(index)]]->Object();
    }
    // A point outside the client area finds nothing, even over a key's window. Inside it, the
    // first key in visual order whose rectangle holds the point wins, and its index matches
    // ChildObject's numbering.
    int ChildAt(POINT screen) override {
        const RECT client = ClientOnScreen(owner_.form_.Handle());
        if (!PtInRect(&client, screen)) {
            return -1;
        }
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const RECT key = ScreenRect(owner_.keys_[order_[i]]->Handle());
            if (PtInRect(&key, screen)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    KeypadAccessibility& owner_;
    std::vector<std::size_t> order_; // table indexes
    NodeObject object_;
};

// Only stores references; nothing is loaded or built until the first request reaches Ready.
KeypadAccessibility::KeypadAccessibility(const Form& form,
                                         std::span<const std::unique_ptr<GlowButton>> keys,
                                         const KeypadWindow& behaviour)
    : form_(form), keys_(keys), behaviour_(behaviour) {}

// The nodes go first, while COM is still initialised. COM is uninitialised only if this object's
// own CoInitializeEx call succeeded.
KeypadAccessibility::~KeypadAccessibility() {
    keypad_.reset();
    keyNodes_.clear();
    if (comInitialised_) {
        ole_->coUninitialize();
    }
}

// Setup runs once: an existing keypad node means it is done. If LoadOleAccess returns nullptr,
// nothing is built and the next request tries again. A failed CoInitializeEx does not stop setup;
// it only skips the matching uninitialise.
bool KeypadAccessibility::Ready() {
    if (keypad_) {
        return true;
    }
    ole_ = LoadOleAccess();
    if (ole_ == nullptr) {
        return false;
    }
    // LresultFromObject marshals the object, which needs COM on this thread; the message loop
    // that runs here is what a single-threaded apartment asks for.
    const HRESULT com = ole_->coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comInitialised_ = SUCCEEDED(com);
    const auto table = KeypadKeys();
    // Keys and rows are paired by position, stopping at the shorter of the two, so a key beyond
    // the table gets no node.
    for (std::size_t i = 0; i < keys_.size() && i < table.size(); ++i) {
        keyNodes_.push_back(std::make_unique<KeyNode>(*this, *keys_[i], table[i]));
    }
    // The keypad node comes last; it needs ole_ and reads the table itself.
    keypad_ = std::make_unique<KeypadNode>(*this);
    return true;
}

// Matches by address: the form itself first, then any key window that has a node. Any other window
// gets nullptr.
AccessibleObject* KeypadAccessibility::Object(const Window& window) {
    if (!Ready()) {
        return nullptr;
    }
    if (&window == &form_) {
        return keypad_->Object();
    }
    for (std::size_t i = 0; i < keyNodes_.size(); ++i) {
        if (keys_[i].get() == &window) {
            return keyNodes_[i]->Object();
        }
    }
    return nullptr;
}

LRESULT KeypadAccessibility::AnswerGetObject(Window& window, WPARAM flags, LPARAM objectId) {
    // The identifier is a 32-bit value, sign-extended or not depending on the sender.
    if (static_cast<DWORD>(objectId) != static_cast<DWORD>(OBJID_CLIENT)) {
        return 0;
    }
    // Object runs Ready, so the first qualifying WM_GETOBJECT is the one that loads and builds
    // everything.
    AccessibleObject* object = Object(window);
    if (object == nullptr) {
        return 0;
    }
    const LRESULT answer =
        ole_->lresultFromObject(kIidAccessible, flags, static_cast<IAccessible*>(object));
    // A failure is a negative HRESULT; the system's own object then stands in.
    return answer > 0 ? answer : 0;
}

} // namespace pulsello
