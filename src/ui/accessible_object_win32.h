// A window's object for assistive technology: one small IAccessible whose answers come from a
// C++ node, asked afresh on every call so they always match what is on screen. UI Automation
// clients reach it through the system's bridge from MSAA.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <atomic>
#include <string>

#include "ui/ole_access_win32.h"

namespace pulsello {

class AccessibleObject;

// What an object reports. Texts are Windows-1252, locations screen pixels.
class AccessibleNode {
public:
    virtual std::string AccessibleName() = 0;
    virtual long AccessibleRole() = 0;
    virtual long AccessibleState() = 0;
    // Empty when the node has no default action.
    virtual std::string DefaultActionName() = 0;
    // False when the node has no default action.
    virtual bool DoDefaultAction() = 0;
    virtual RECT ScreenBounds() = 0;
    // The parent's object with a reference for the caller, or nullptr.
    virtual IDispatch* ParentObject() = 0;
    virtual int ChildCount() = 0;
    // The child at a 0-based index, without a reference of its own; nullptr out of range.
    virtual AccessibleObject* ChildObject(int index) = 0;
    // The index of the child shown at a screen point, or -1.
    virtual int ChildAt(POINT screen) = 0;

protected:
    ~AccessibleNode() = default;
};

class AccessibleObject final : public IAccessible {
public:
    // The new object holds one reference, its creator's.
    AccessibleObject(AccessibleNode& node, const OleAccess& ole);
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // The node is going: from now on every call answers RPC_E_DISCONNECTED, however long a
    // client still holds the object.
    void Disconnect() { node_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information; clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    ~AccessibleObject() = default;

    // The answer to a text property the nodes do not have, after the checks every call shares.
    HRESULT NoText(const VARIANT& child, BSTR* out);

    // The object a child id names: this one for CHILDID_SELF, a child's own object for its
    // 1-based id, nullptr for anything else.
    AccessibleObject* Target(const VARIANT& child);
    // Runs `answer` on the named object with CHILDID_SELF, after the checks every call shares.
    template <typename Call> HRESULT Answer(const VARIANT& child, Call call);
    HRESULT Text(const std::string& text, BSTR* out) const;

    std::atomic<ULONG> references_{1};
    AccessibleNode* node_;
    const OleAccess& ole_;
};

// A node's own object, made with the node and disconnected when it goes: clients that still hold
// the object then get RPC_E_DISCONNECTED instead of reaching a node that is gone.
class NodeObject {
public:
    NodeObject(AccessibleNode& node, const OleAccess& ole)
        : object_(new AccessibleObject(node, ole)) {}
    ~NodeObject() {
        object_->Disconnect();
        object_->Release();
    }
    NodeObject(const NodeObject&) = delete;
    NodeObject& operator=(const NodeObject&) = delete;

    AccessibleObject* Get() const { return object_; }

private:
    AccessibleObject* object_;
};

} // namespace pulsello
