#include "ui/window_win32.h"

#include <set>
#include <system_error>
#include <unordered_map>

#include "ui/message_dialogs_win32.h"

namespace pulsello {
namespace {

// The object behind each window of ours, kept in the process rather than in the window's user
// data: under Wine every SetWindowLongPtr is a round trip to the window server, one for each of
// the keypad's 53 windows at start. Only our windows are in it, from WM_NCCREATE to
// WM_NCDESTROY, so a handle the system hands out again later is never taken for an old one.
// Windows are made, used and destroyed on the one GUI thread, so nothing here is locked.
class WindowObjects {
public:
    void Add(HWND window, Window* object) { objects_[window] = object; }
    void Remove(HWND window) { objects_.erase(window); }
    Window* Find(HWND window) const {
        const auto found = objects_.find(window);
        return found != objects_.end() ? found->second : nullptr;
    }

private:
    std::unordered_map<HWND, Window*> objects_;
};

WindowObjects& Objects() {
    // Never destroyed: a window may still see a message while static objects go at exit.
    static auto* objects = new WindowObjects;
    return *objects;
}

} // namespace

Window::Window(std::string name) : Component(std::move(name)) {}

Window::~Window() {
    DestroyHandle();
}

void Window::DestroyHandle() {
    if (handle_ != nullptr) {
        DestroyWindow(handle_); // WM_NCDESTROY clears handle_
        handle_ = nullptr;
    }
}

Window* Window::FromHandle(HWND window) {
    return window != nullptr ? Objects().Find(window) : nullptr;
}

bool Window::DialogKey(WPARAM, LPARAM) {
    return false;
}

void Window::SetWindowFont(SharedFont font) {
    font_ = std::move(font);
    const HFONT handle = font_ ? font_->Get() : nullptr;
    if (handle_ != nullptr) {
        SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(handle), FALSE);
    } else {
        fontHandle_ = handle;
    }
}

void Window::SetDesignFont(const FontDesign& design) {
    fontDesign_ = design;
    SetWindowFont(AcquireDesignFont(design, dpi_));
}

void Window::ApplyDpi(int dpi) {
    if (dpi == dpi_) {
        return;
    }
    dpi_ = dpi;
    if (fontDesign_) {
        SetWindowFont(AcquireDesignFont(*fontDesign_, dpi_));
    }
    if (handle_ != nullptr) {
        InvalidateRect(handle_, nullptr, FALSE);
    }
}

void Window::RegisterClassOnce(const WindowCreateParams& params) {
    static std::set<std::string> registered;
    if (registered.contains(params.className)) {
        return;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = params.classStyle;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // No background brush: every window of ours paints all of its client area itself.
    windowClass.lpszClassName = params.className.c_str();
    if (RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        registered.insert(params.className);
    }
}

WindowCreateParams Window::ChildParams(const Window& parent, const RECT& bounds,
                                       std::string className, DWORD style) {
    WindowCreateParams params;
    params.className = std::move(className);
    params.style = WS_CHILD | WS_VISIBLE | style;
    params.x = bounds.left;
    params.y = bounds.top;
    params.width = bounds.right - bounds.left;
    params.height = bounds.bottom - bounds.top;
    params.parent = parent.Handle();
    return params;
}

void Window::CreateHandle(const WindowCreateParams& params) {
    if (const Window* parent = FromHandle(params.parent)) {
        if (errors_ == nullptr) {
            errors_ = parent->errors_;
        }
        // A child is drawn at its parent's DPI; an owned top-level window has its own.
        if ((params.style & WS_CHILD) != 0 && dpi_ != parent->dpi_) {
            ApplyDpi(parent->dpi_);
        }
    }
    RegisterClassOnce(params);
    CreateWindowExA(params.exStyle, params.className.c_str(), params.caption.c_str(), params.style,
                    params.x, params.y, params.width, params.height, params.parent, nullptr,
                    GetModuleHandleA(nullptr), this);
    // handle_ was set at WM_NCCREATE, before any message that a handler could act on.
    if (handle_ == nullptr) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowEx " + params.className);
    }
    if (fontHandle_ != nullptr) {
        SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle_), FALSE);
    }
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        fontHandle_ = reinterpret_cast<HFONT>(wParam);
        if (font_ && font_->Get() != fontHandle_) {
            font_.reset(); // a font from elsewhere: its sender keeps it alive, as for any control
        }
        if (LOWORD(lParam) != 0) {
            InvalidateRect(handle_, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(fontHandle_);
    case WM_GETOBJECT:
        if (accessibleSource_ != nullptr) {
            if (const LRESULT answer = accessibleSource_->AnswerGetObject(*this, wParam, lParam)) {
                return answer;
            }
        }
        return DefaultHandler(message, wParam, lParam);
    default:
        return DefaultHandler(message, wParam, lParam);
    }
}

LRESULT Window::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->handle_ = window;
        Objects().Add(window, self);
    } else {
        self = Objects().Find(window);
    }
    if (self == nullptr) {
        // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after WM_NCDESTROY.
        return DefWindowProcA(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    try {
        result = self->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        // An exception must not unwind through the system's dispatch code: it stops here,
        // is shown, and the program goes on with the next message.
        self->ReportMessageError(error);
        result = 0;
    } catch (...) {
        // Nothing that describes itself can be shown; carrying on would hide the fault.
        std::terminate();
    }
    if (message == WM_NCDESTROY) {
        Objects().Remove(window);
        self->handle_ = nullptr;
    }
    return result;
}

void Window::ReportMessageError(const std::exception& error) noexcept {
    if (errors_ != nullptr) {
        errors_->ReportError(error);
        return;
    }
    try {
        ShowErrorBox(error, RunningApplicationTitle(), nullptr);
    } catch (...) {
        // Showing the error failed (out of memory): the error stays unreported rather than
        // escaping into the system's code.
    }
}

} // namespace pulsello
