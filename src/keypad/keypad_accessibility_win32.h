// The keypad as assistive technology sees it: the keypad window's object, named "Pulsello",
// with the 50 keys as its children in visual order, and each key's own object, which the key
// window also hands out. Names, roles and states are decided in keypad/key_access; this is the
// glue to the windows. Nothing here is loaded or made before the first request.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <vector>

#include "keypad/keypad_window.h"
#include "ui/accessible_object_win32.h"
#include "ui/form_win32.h"
#include "ui/glow_button_win32.h"

namespace pulsello {

class KeypadAccessibility final : public AccessibleObjectSource {
public:
    // `keys` are in the layout table's order; all of them must outlive this.
    KeypadAccessibility(const Form& form, std::span<const std::unique_ptr<GlowButton>> keys,
                        const KeypadWindow& behaviour);
    // Every object handed out is disconnected: a client that still holds one gets
    // RPC_E_DISCONNECTED from then on.
    ~KeypadAccessibility();
    KeypadAccessibility(const KeypadAccessibility&) = delete;
    KeypadAccessibility& operator=(const KeypadAccessibility&) = delete;

    // WM_GETOBJECT for the form or one of its keys: OBJID_CLIENT is answered with our object,
    // anything else is left to the system.
    LRESULT AnswerGetObject(Window& window, WPARAM flags, LPARAM objectId) override;

private:
    class KeypadNode;
    class KeyNode;

    // Loads the libraries and makes the objects on first use.
    bool Ready();
    AccessibleObject* Object(const Window& window);

    const Form& form_;
    std::span<const std::unique_ptr<GlowButton>> keys_;
    const KeypadWindow& behaviour_;
    const OleAccess* ole_ = nullptr;
    bool comInitialised_ = false;
    std::unique_ptr<KeypadNode> keypad_;
    std::vector<std::unique_ptr<KeyNode>> keyNodes_; // in the table's order
};

} // namespace pulsello
