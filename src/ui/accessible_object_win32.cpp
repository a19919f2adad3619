/*
 * Implements the COM object that passes an AccessibleNode's answers to MSAA clients. IUnknown
 * keeps an atomic reference count and deletes the object when it reaches zero. IDispatch offers no
 * type information. Most IAccessible calls check and clear their out pointers, then go through
 * Answer. Answer resolves the child id with Target and refuses a disconnected object or child
 * before asking the node. Children are named by 1-based ids that map to the node's 0-based
 * indexes, and every object handed out gets an AddRef for the caller.
 */
#include "ui/accessible_object_win32.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace pulsello {
namespace {

bool SameIid(REFIID a, const IID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::equal(std::begin(a.Data4), std::end(a.Data4), std::begin(b.Data4));
}

void SetLong(VARIANT* out, long value) {
    out->vt = VT_I4;
    out->lVal = value;
}

void SetObject(VARIANT* out, IDispatch* object) {
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
}

} // namespace

// node_ is a pointer so that Disconnect can clear it; ole_ is a reference, so the OleAccess must
// outlive this object.
AccessibleObject::AccessibleObject(AccessibleNode& node, const OleAccess& ole)
    : node_(&node), ole_(ole) {}

HRESULT AccessibleObject::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // All three interfaces are answered with the same IAccessible pointer, since IDispatch and
    // IUnknown are its bases, and COM's rule requires the reference added for the caller.
    if (SameIid(iid, kIidUnknown) || SameIid(iid, kIidDispatch) || SameIid(iid, kIidAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleObject::AddRef() {
    return ++references_;
}

ULONG AccessibleObject::Release() {
    // The decremented value is kept in a local because after delete this the member can no longer
    // be read.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return DISP_E_BADINDEX;
}

HRESULT AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return DISP_E_UNKNOWNNAME;
}

HRESULT AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                 UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

AccessibleObject* AccessibleObject::Target(const VARIANT& child) {
    if (child.vt != VT_I4) {
        return nullptr;
    }
    if (child.lVal == CHILDID_SELF) {
        return this;
    }
    // Child ids are 1-based: id 3 names ChildObject(2). Negative ids and variants that are not
    // VT_I4 name nothing.
    return child.lVal > 0 ? node_->ChildObject(child.lVal - 1) : nullptr;
}

// The object's own node is checked first, then the id; the target's node is checked as well,
// because a child's object may have been disconnected while this one was not.
template <typename Call> HRESULT AccessibleObject::Answer(const VARIANT& child, Call call) {
    if (node_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    AccessibleObject* target = Target(child);
    if (target == nullptr) {
        return E_INVALIDARG;
    }
    if (target->node_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    return call(*target->node_);
}

HRESULT AccessibleObject::Text(const std::string& text, BSTR* out) const {
    // An empty text counts as a property the node lacks, so clients get DISP_E_MEMBERNOTFOUND
    // rather than an empty string.
    if (text.empty()) {
        return DISP_E_MEMBERNOTFOUND;
    }
    // Every text of the program is Windows-1252, whatever the system's ANSI code page.
    const int length =
        MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::vector<wchar_t> wide(static_cast<std::size_t>(length) + 1);
    // The first call gave the length in UTF-16 units; this one fills the buffer, and the BSTR
    // takes exactly that many characters.
    MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    *out = ole_.sysAllocStringLen(wide.data(), static_cast<UINT>(length));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = nullptr;
    if (node_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    *parent = node_->ParentObject();
    // A node without a parent gives S_FALSE with a null parent, not an error.
    return *parent != nullptr ? S_OK : S_FALSE;
}

HRESULT AccessibleObject::get_accChildCount(long* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    if (node_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    *count = node_->ChildCount();
    return S_OK;
}

HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (node_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    // Only a child's id names a child; the object itself is not its own child.
    AccessibleObject* target = Target(child);
    if (target == nullptr || target == this) {
        return E_INVALIDARG;
    }
    // ChildObject gives no reference of its own, so one is added here for the caller to release.
    target->AddRef();
    *object = target;
    return S_OK;
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    return Answer(child, [&](AccessibleNode& node) { return Text(node.AccessibleName(), name); });
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) {
        return E_POINTER;
    }
    // The VARIANT is emptied before any check so that a failing call leaves no stale value behind.
    role->vt = VT_EMPTY;
    return Answer(child, [&](AccessibleNode& node) {
        SetLong(role, node.AccessibleRole());
        return S_OK;
    });
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    state->vt = VT_EMPTY;
    return Answer(child, [&](AccessibleNode& node) {
        SetLong(state, node.AccessibleState());
        return S_OK;
    });
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (action == nullptr) {
        return E_POINTER;
    }
    *action = nullptr;
    return Answer(child,
                  [&](AccessibleNode& node) { return Text(node.DefaultActionName(), action); });
}

HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
    return Answer(child, [](AccessibleNode& node) {
        return node.DoDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
    });
}

HRESULT AccessibleObject::accLocation(long* left, long* top, long* width, long* height,
                                      VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    *left = *top = *width = *height = 0;
    return Answer(child, [&](AccessibleNode& node) {
        // A RECT of {10, 20, 110, 50} gives left 10, top 20, width 100 and height 30.
        const RECT bounds = node.ScreenBounds();
        *left = bounds.left;
        *top = bounds.top;
        *width = bounds.right - bounds.left;
        *height = bounds.bottom - bounds.top;
        return S_OK;
    });
}

HRESULT AccessibleObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) {
        return E_POINTER;
    }
    end->vt = VT_EMPTY;
    if (node_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    // Passing this check also means start is VT_I4 with a usable id, so start.lVal can be read
    // below.
    if (Target(start) == nullptr) {
        return E_INVALIDARG;
    }
    const int count = node_->ChildCount();
    // From the object itself: its first or last child. From a child's id: the one beside it.
    // Spatial directions, and siblings of the object itself, are left to the system.
    int index = -1;
    if (start.lVal == CHILDID_SELF) {
        if (direction == NAVDIR_FIRSTCHILD) {
            index = 0;
        } else if (direction == NAVDIR_LASTCHILD) {
            index = count - 1;
        } else {
            return DISP_E_MEMBERNOTFOUND;
        }
    } else if (direction == NAVDIR_NEXT) {
        // A child id is its index plus one, so from id 3 (index 2) NEXT gives index 3 and PREVIOUS
        // gives index 1.
        index = start.lVal;
    } else if (direction == NAVDIR_PREVIOUS) {
        index = start.lVal - 2;
    } else {
        return DISP_E_MEMBERNOTFOUND;
    }
    // Past either end, or LASTCHILD with no children (index -1), nothing is found and the caller
    // gets S_FALSE.
    AccessibleObject* found = index >= 0 && index < count ? node_->ChildObject(index) : nullptr;
    if (found == nullptr) {
        return S_FALSE; // no such object: VT_EMPTY
    }
    found->AddRef();
    SetObject(end, found);
    return S_OK;
}

HRESULT AccessibleObject::accHitTest(long left, long top, VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    child->vt = VT_EMPTY;
    if (node_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    const POINT point{left, top};
    // Children are tested first; only when none is under the point does the object's own rectangle
    // decide, and PtInRect leaves out its right and bottom edges.
    const int index = node_->ChildAt(point);
    if (AccessibleObject* found = index >= 0 ? node_->ChildObject(index) : nullptr) {
        found->AddRef();
        SetObject(child, found);
        return S_OK;
    }
    const RECT bounds = node_->ScreenBounds();
    if (PtInRect(&bounds, point)) {
        SetLong(child, CHILDID_SELF);
        return S_OK;
    }
    return S_FALSE;
}

// Properties the keys do not have.

HRESULT AccessibleObject::NoText(const VARIANT& child, BSTR* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // The shared checks still run, so a bad id answers E_INVALIDARG and a disconnected object
    // RPC_E_DISCONNECTED before the property is reported missing.
    return Answer(child, [](AccessibleNode&) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT AccessibleObject::get_accValue(VARIANT child, BSTR* value) {
    return NoText(child, value);
}

HRESULT AccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
    return NoText(child, description);
}

HRESULT AccessibleObject::get_accHelp(VARIANT child, BSTR* help) {
    return NoText(child, help);
}

HRESULT AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (file == nullptr || topic == nullptr) {
        return E_POINTER;
    }
    *file = nullptr;
    *topic = 0;
    // Both out values are cleared first, so every failure leaves a null file and a zero topic.
    return Answer(child, [](AccessibleNode&) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT AccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return NoText(child, shortcut);
}

HRESULT AccessibleObject::get_accFocus(VARIANT* focus) {
    if (focus == nullptr) {
        return E_POINTER;
    }
    // The keys never take the keyboard focus.
    focus->vt = VT_EMPTY;
    return node_ == nullptr ? RPC_E_DISCONNECTED : S_FALSE;
}

HRESULT AccessibleObject::get_accSelection(VARIANT* selection) {
    if (selection == nullptr) {
        return E_POINTER;
    }
    selection->vt = VT_EMPTY;
    // Disconnection is reported ahead of the missing selection, as in get_accFocus.
    return node_ == nullptr ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::accSelect(long, VARIANT child) {
    // Selecting and the setters go through Answer only so that bad ids and disconnection are
    // reported as in the getters.
    return Answer(child, [](AccessibleNode&) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT AccessibleObject::put_accName(VARIANT child, BSTR) {
    return Answer(child, [](AccessibleNode&) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT AccessibleObject::put_accValue(VARIANT child, BSTR) {
    return Answer(child, [](AccessibleNode&) { return DISP_E_MEMBERNOTFOUND; });
}

} // namespace pulsello
