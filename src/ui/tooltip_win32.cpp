#include "ui/tooltip_win32.h"

#include <commctrl.h>

#include "common/system_library_win32.h"

#include <vector>

namespace pulsello {
namespace {

TOOLINFOA ToolFor(HWND tool) {
    TOOLINFOA info{};
    // The version-2 size is understood by every comctl32, with or without the v6 manifest.
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = GetParent(tool);
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    return info;
}

// The tooltip class lives in the common controls (version 6 through the executable's
// manifest), loaded with the first tooltip rather than imported: only the hints need them.
// From the system folder only, and kept for the run: the class stays registered.
void LoadCommonControls() {
    static const bool loaded = [] {
        using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        HMODULE module = LoadRedirectedSystemLibrary("comctl32.dll").Release();
        const auto init = module != nullptr
                              ? reinterpret_cast<InitFunction>(reinterpret_cast<void*>(
                                    GetProcAddress(module, "InitCommonControlsEx")))
                              : nullptr;
        const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        return init != nullptr && init(&controls) != FALSE;
    }();
    static_cast<void>(loaded);
}

} // namespace

void Tooltip::Create(HWND owner) {
    LoadCommonControls();
    // TTS_ALWAYSTIP: the keypad is seldom the active window (every tap activates the host),
    // and its hints must show all the same.
    window_.Reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                  GetModuleHandleA(nullptr), nullptr));
    // Without the control (common controls missing, out of resources) the keys simply show
    // no hints: nothing a tap needs depends on them, so the failure is not reported.
    tools_.clear();
    for (const auto& [tool, text] : hints_) {
        Apply(tool, text);
    }
}

void Tooltip::SetText(HWND tool, const std::string& text) {
    if (tool == nullptr) {
        return;
    }
    if (text.empty()) {
        hints_.erase(tool);
    } else {
        hints_[tool] = text;
    }
    Apply(tool, text);
}

void Tooltip::Apply(HWND tool, const std::string& text) {
    if (!window_) {
        return;
    }
    TOOLINFOA info = ToolFor(tool);
    const bool known = tools_.contains(tool);
    if (text.empty()) {
        if (known) {
            SendMessageA(window_.Get(), TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
            tools_.erase(tool);
        }
        return;
    }
    // The control copies the text.
    info.lpszText = const_cast<char*>(text.c_str());
    if (known) {
        SendMessageA(window_.Get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    } else if (SendMessageA(window_.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info))) {
        tools_.insert(tool);
    }
}

std::string Tooltip::Text(HWND tool) const {
    if (!window_ || !tools_.contains(tool)) {
        return {};
    }
    std::vector<char> buffer(1024, '\0');
    TOOLINFOA info = ToolFor(tool);
    info.lpszText = buffer.data();
    SendMessageA(window_.Get(), TTM_GETTEXTA, buffer.size(), reinterpret_cast<LPARAM>(&info));
    return buffer.data();
}

} // namespace pulsello
