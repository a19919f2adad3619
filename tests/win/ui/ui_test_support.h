// What the GUI-layer tests share: a small form with a panel and keys, rendering a window into
// pixels, and waiting for another thread's window with a deadline.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/form_win32.h"
#include "ui/gdi_win32.h"
#include "ui/glow_button_win32.h"
#include "ui/gradient_panel_win32.h"
#include "ui/tooltip_win32.h"

namespace pulsello::testing {

inline constexpr GlowAppearance kTestAppearance = {
    .normal = {Rgb(255, 255, 255), Rgb(240, 240, 240), Rgb(230, 230, 230), Rgb(220, 220, 220),
               Rgb(100, 100, 100)},
    .hot = {Rgb(255, 250, 200), Rgb(255, 240, 150), Rgb(255, 220, 100), Rgb(255, 230, 140),
            Rgb(200, 180, 100)},
    .pressed = {Rgb(240, 170, 110), Rgb(240, 140, 60), Rgb(240, 110, 10), Rgb(250, 150, 70),
                Rgb(120, 100, 70)},
    .down = {Rgb(250, 220, 180), Rgb(250, 200, 120), Rgb(250, 235, 160), Rgb(250, 180, 90),
             Rgb(0, 0, 255)},
};
inline constexpr Colour kPanelTop = Rgb(10, 20, 30);
inline constexpr Colour kPanelBottom = Rgb(10, 20, 30);
inline constexpr Colour kBandTop = Rgb(200, 10, 10);
inline constexpr Colour kBandBottom = Rgb(200, 10, 10);

// 300 x 200 client, a panel filling it with a 40-pixel caption band, and keys added by the
// test before Create.
class TestForm : public Form {
public:
    struct KeyDesign {
        std::string name;
        RECT bounds;
    };

    explicit TestForm(FormHost& application) : Form("TestForm", application), panel_("Panel") {
        SetDesignClientSize(300, 200);
        SetDesignPosition(40, 40);
    }
    ~TestForm() override { DestroyHandle(); }

    std::vector<KeyDesign> keyDesigns = {
        {"A", {10, 50, 70, 90}}, {"B", {80, 50, 140, 90}}, {"C", {150, 5, 190, 35}}};
    int positionRequests = 0;
    // What the base class asked for, before this form made itself a bordered pop-up.
    WindowCreateParams baseParams;

    GradientPanel& Panel() { return panel_; }
    GlowButton& Key(int index) { return *keys_.at(index); }
    Tooltip& Hints() { return hints_; }

protected:
    // A bordered pop-up without a system menu. Wine hands a captioned window, or a pop-up with
    // a system menu, to the window manager and waits up to two seconds for it to let go of
    // the window when it is taken down; there is no window manager under Xvfb.
    void CreateParams(WindowCreateParams& params) override {
        Form::CreateParams(params);
        baseParams = params;
        params.style = (params.style | WS_POPUP) & ~(WS_DLGFRAME | WS_SYSMENU);
    }

    void CreateComponents() override {
        hints_.Create(Handle());
        RECT client{};
        GetClientRect(Handle(), &client);
        panel_.SetBodyColours(kPanelTop, kPanelBottom);
        panel_.SetCaptionBand(true, 40, kBandTop, kBandBottom);
        panel_.Create(*this, client);
        SetClientFill(&panel_);
        AddComponent(panel_);
        for (const KeyDesign& design : keyDesigns) {
            auto key = std::make_unique<GlowButton>(design.name);
            key->SetAppearance(kTestAppearance);
            key->SetCaption(design.name);
            key->SetTooltip(&hints_);
            key->Create(panel_, design.bounds);
            AddComponent(*key);
            keys_.push_back(std::move(key));
        }
    }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_WINDOWPOSCHANGING) {
            ++positionRequests;
        }
        return Form::HandleMessage(message, wParam, lParam);
    }

private:
    Tooltip hints_;
    GradientPanel panel_;
    std::vector<std::unique_ptr<GlowButton>> keys_;
};

// What a window shows, through its own WM_PRINTCLIENT: the same drawing code as on screen,
// without depending on the screen.
class Rendering {
public:
    explicit Rendering(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        canvas_ = std::make_unique<Canvas>(client.right, client.bottom);
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas_->Dc()), PRF_CLIENT);
        surface_ = canvas_->Surface();
    }
    Colour At(int x, int y) const {
        return FromPixel(surface_.pixels[static_cast<std::size_t>(y) * surface_.width + x]);
    }
    int Width() const { return surface_.width; }
    int Height() const { return surface_.height; }

private:
    std::unique_ptr<Canvas> canvas_;
    PixelSurface surface_;
};

// Largest difference of the three channels.
inline int ColourDistance(Colour a, Colour b) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return std::max({d(RedOf(a), RedOf(b)), d(GreenOf(a), GreenOf(b)), d(BlueOf(a), BlueOf(b))});
}

// Polls `found` from this thread until it gives a window or the deadline passes.
inline HWND WaitForWindow(const std::function<HWND()>& found,
                          std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        if (HWND window = found()) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

// Polls a condition on this thread until it holds or the deadline passes.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A message box of this process with the given caption, or nullptr.
inline HWND FindMessageBox(const std::wstring& caption) {
    struct Search {
        std::wstring caption;
        HWND found = nullptr;
    } search{caption};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t className[64] = {};
            wchar_t title[256] = {};
            GetClassNameW(window, className, 64);
            GetWindowTextW(window, title, 256);
            if (process == GetCurrentProcessId() && std::wstring(className) == L"#32770" &&
                IsWindowVisible(window) && title == s->caption) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::wstring Widen(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    const int n = MultiByteToWideChar(1252, 0, text.c_str(), static_cast<int>(text.size()),
                                      wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return wide;
}

inline std::wstring WindowTextW(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

} // namespace pulsello::testing
