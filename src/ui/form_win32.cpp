#include "ui/form_win32.h"

#include "ui/dialog_key.h"
#include "ui/dpi_win32.h"

namespace pulsello {
namespace {

// Shift, Ctrl and Alt as they stand for the key press being handled. Alt also counts when the
// press itself says so (a WM_SYSKEYDOWN's context bit), whatever the key state reads.
unsigned HeldModifiers(LPARAM keyData) {
    unsigned shift = kShiftNone;
    shift |= GetKeyState(VK_SHIFT) < 0 ? kShiftShift : 0u;
    shift |= GetKeyState(VK_CONTROL) < 0 ? kShiftCtrl : 0u;
    const bool altHeld = (keyData & (LPARAM{1} << 29)) != 0 || GetKeyState(VK_MENU) < 0;
    shift |= altHeld ? kShiftAlt : 0u;
    return shift;
}

} // namespace

Form::Form(std::string name, FormHost& host) : Window(std::move(name)), host_(host) {
    SetErrorReporter(&host);
}

Form::~Form() = default;

void Form::SetDesignClientSize(int width, int height) {
    designClientWidth_ = width;
    designClientHeight_ = height;
}

void Form::SetDesignPosition(int left, int top) {
    designLeft_ = left;
    designTop_ = top;
}

void Form::SetAlphaBlend(bool on, BYTE value) {
    alphaBlend_ = on;
    alphaBlendValue_ = value;
}

void Form::SetOpaque(bool opaque) {
    if (alphaBlend_ && HandleAllocated()) {
        SetLayeredWindowAttributes(Handle(), 0, opaque ? BYTE{255} : alphaBlendValue_, LWA_ALPHA);
    }
}

void Form::CreateParams(WindowCreateParams& params) {
    params.className = Name().empty() ? std::string("TForm") : "T" + Name();
    params.caption.clear();
    params.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPSIBLINGS |
                   WS_CLIPCHILDREN;
    params.exStyle = WS_EX_CONTROLPARENT;
    params.x = Scale(designLeft_);
    params.y = Scale(designTop_);
    params.parent = host_.OwnerWindow();
}

void Form::Create() {
    // The window is made where the design puts it, on the primary monitor, so it is sized
    // for that monitor's DPI.
    ApplyDpi(SystemDpi());
    WindowCreateParams params;
    CreateParams(params);
    // The design fixes the client area; the frame around it is whatever the final style
    // gives, so the outer size is worked out only after the hook has had its say.
    const auto outerSize = [&] {
        RECT outer{0, 0, Scale(designClientWidth_), Scale(designClientHeight_)};
        AdjustWindowRectEx(&outer, params.style, FALSE, params.exStyle);
        return SIZE{outer.right - outer.left, outer.bottom - outer.top};
    };
    const SIZE designed = outerSize();
    params.width = designed.cx;
    params.height = designed.cy;
    CreateHandle(params);
    if (const int dpi = WindowDpi(Handle()); dpi != Dpi()) {
        // The design position lies on a monitor of another DPI.
        ApplyDpi(dpi);
        const SIZE there = outerSize();
        SetWindowPos(Handle(), nullptr, 0, 0, there.cx, there.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (alphaBlend_) {
        // Right after creation, as the framework does it: layered with a constant opacity
        // and no colour key. Should the system refuse, the keypad is merely opaque.
        SetWindowLongPtrA(Handle(), GWL_EXSTYLE,
                          GetWindowLongPtrA(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(Handle(), 0, alphaBlendValue_, LWA_ALPHA);
    }
    CreateComponents();
    if (OnCreate) {
        OnCreate(*this);
    }
}

void Form::Show() {
    if (Visible()) {
        return;
    }
    if (OnShow) {
        OnShow(*this);
    }
    ShowWindow(Handle(), SW_SHOWNORMAL);
    UpdateWindow(Handle());
}

void Form::Close() {
    CloseAction action = CloseAction::Hide;
    if (OnClose) {
        OnClose(*this, action);
    }
    if (action == CloseAction::None || host_.FormClosed(*this)) {
        return;
    }
    ShowWindow(Handle(), SW_HIDE);
}

bool Form::Visible() const {
    return HandleAllocated() && IsWindowVisible(Handle());
}

RECT Form::BoundsRect() const {
    RECT rect{};
    if (HandleAllocated()) {
        GetWindowRect(Handle(), &rect);
    }
    return rect;
}

void Form::AddComponent(Component& component) {
    components_.push_back(&component);
}

void Form::ApplyDpi(int dpi) {
    Window::ApplyDpi(dpi);
    for (Component* component : components_) {
        if (auto* window = dynamic_cast<Window*>(component)) {
            window->ApplyDpi(dpi);
        }
    }
}

void Form::DpiChanged(int dpi, const RECT& suggested) {
    ApplyDpi(dpi);
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Form::DialogKey(WPARAM virtualKey, LPARAM keyData) {
    if (!IsCancelKey(static_cast<unsigned>(virtualKey), HeldModifiers(keyData))) {
        return false;
    }
    for (Component* component : components_) {
        if (auto* window = dynamic_cast<Window*>(component);
            window != nullptr && window->DialogKey(virtualKey, keyData)) {
            return true;
        }
    }
    return false;
}

void Form::Resized(int clientWidth, int clientHeight) {
    if (clientFill_ != nullptr && clientFill_->HandleAllocated()) {
        MoveWindow(clientFill_->Handle(), 0, 0, clientWidth, clientHeight, TRUE);
    }
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // The system's close request takes the same path as a Close call; DefWindowProc
        // would destroy the window without asking OnClose.
        Close();
        return 0;
    case WM_SIZE:
        Resized(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_DPICHANGED:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_ERASEBKGND:
        if (clientFill_ != nullptr) {
            return 1; // the fill covers the client area: erasing first would only flicker
        }
        break;
    default:
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

} // namespace pulsello
