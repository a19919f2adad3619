// Shows the keypad window as designed, for looking at it (screenshots under Xvfb). Not a test.
//
//   keypad_preview [--column | --popup] [--caps] [--hot NAME] [--press NAME] [--seconds N] [--at X
//   Y]
//                  [--high-contrast] [--log]
//
// --popup    the window with a thin border and no title bar, as the keypad runs
// --column   the same, 50 pixels wide
// --caps     the Caps key latched down
// --hot, --press  draw one key as if the pointer were over it, or pressing it
// --high-contrast  drawn as under Windows' "High Contrast Black" scheme, as if it were on
// --log      print the name of each key clicked, on standard output, before its own handler
//            runs (a typing key looks for the host, as in the program)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "keypad/layout.h"
#include "keypad/tastiera_form_win32.h"
#include "ui/application_win32.h"

namespace pulsello {
namespace {

bool column = false;
bool popup = false;

// The shape the keypad window takes when it runs: a pop-up with a one-pixel border.
class PreviewForm : public TTastieraForm {
public:
    using TTastieraForm::TTastieraForm;

protected:
    void CreateParams(WindowCreateParams& params) override {
        TTastieraForm::CreateParams(params);
        if (popup) {
            params.style = (params.style | WS_POPUP) & ~WS_DLGFRAME;
        }
    }
};

// High contrast on, with the colours of Windows' "High Contrast Black" scheme; or off.
class PreviewContrast final : public ContrastSource {
public:
    std::optional<SystemColours> ReadHighContrast() override {
        if (!on) {
            return std::nullopt;
        }
        return SystemColours{Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(0, 0, 0),
                             Rgb(255, 255, 255), Rgb(26, 235, 255),  Rgb(0, 0, 0)};
    }
    bool on = false;
};

} // namespace
} // namespace pulsello

int main(int argc, char** argv) {
    using namespace pulsello;
    bool caps = false;
    std::string hot;
    std::string press;
    int seconds = 60;
    int x = 10;
    int y = 10;
    bool log = false;
    PreviewContrast contrast;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--column") {
            column = true;
            popup = true;
        } else if (arg == "--popup") {
            popup = true;
        } else if (arg == "--caps") {
            caps = true;
        } else if (arg == "--hot" && i + 1 < argc) {
            hot = argv[++i];
        } else if (arg == "--press" && i + 1 < argc) {
            press = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else if (arg == "--high-contrast") {
            contrast.on = true;
        } else if (arg == "--log") {
            log = true;
        } else if (arg == "--at" && i + 2 < argc) {
            x = std::atoi(argv[++i]);
            y = std::atoi(argv[++i]);
        }
    }

    Win32KeypadPlatform platform;
    Application application;
    PreviewForm* form = nullptr;
    application.CreateForm(form, KeypadServices{platform.windows, platform.keys, platform.workArea,
                                                platform.profiles, contrast});
    form->PCapsLock().SetDown(caps);
    form->PCapsLockClick(form->PCapsLock()); // the letters follow the key
    if (log) {
        for (const auto& key : form->Keys()) {
            key->OnClick = [handler = key->OnClick](GlowButton& sender) {
                std::printf("click %s%s\n", sender.Name().c_str(), sender.Down() ? " down" : "");
                std::fflush(stdout);
                handler(sender);
            };
        }
    }
    // The form starts as the 50-pixel column; the whole design is as wide as its client area
    // with the border.
    RECT bounds = form->BoundsRect();
    RECT client{};
    GetClientRect(form->Handle(), &client);
    const int border = (bounds.right - bounds.left) - client.right;
    SetWindowPos(form->Handle(), nullptr, x, y, column ? 50 : kFormClientWidth + border,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    auto post = [](GlowButton* key, UINT message, WPARAM keys) {
        if (key != nullptr) {
            PostMessageA(key->Handle(), message, keys, MAKELPARAM(5, 5));
        }
    };
    if (GlowButton* key = form->Key(hot)) {
        RECT r{};
        GetWindowRect(key->Handle(), &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    post(form->Key(press), WM_LBUTTONDOWN, MK_LBUTTON);
    // The quit message ends Run as Terminate's does.
    SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000,
             [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    std::printf("ready\n");
    std::fflush(stdout);
    application.Run();
    return 0;
}
