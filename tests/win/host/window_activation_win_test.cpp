// Host activation against real top-level windows that the test creates.
#include "common/ascii.h"
#include "common/handles_win32.h"
#include "host/window_activation.h"
#include "host/window_system_win32.h"
#include "win_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pulsello {
namespace {

constexpr char kClassName[] = "PulselloHostLinkProbe";

struct SysCommand {
    WPARAM command;
    LPARAM lParam;
    bool operator==(const SysCommand&) const = default;
};

std::map<HWND, std::vector<SysCommand>> gReceived;

// Records the requests and does nothing with them, so no probe window moves or shows.
LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND) {
        gReceived[window].push_back({wParam & 0xFFF0, lParam});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class ProbeWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = ProbeProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterClassA(&windowClass);
    }

    void TearDown() override { DestroyAll(); }

    void DestroyAll() {
        windows_.clear();
        gReceived.clear();
    }

    // An owner is destroyed before the windows it owns, which go with it.
    HWND Create(const std::string& title, HWND owner = nullptr) {
        windows_.emplace_back(CreateWindowExA(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0,
                                              0, 200, 100, owner, nullptr,
                                              GetModuleHandleA(nullptr), nullptr));
        return windows_.back().Get();
    }

    // Destroys one window now; its handle value must not be destroyed again later, when the
    // platform may have given it to another window.
    void Destroy(HWND window) {
        for (UniqueWindow& owned : windows_) {
            if (owned.Get() == window)
                owned.Reset();
        }
    }

    // Unique to this run, so no other window on the desktop can match.
    Win32WindowSystem system_;
    const std::string base_ = "HostLinkProbe " + std::to_string(GetCurrentProcessId());

private:
    std::vector<UniqueWindow> windows_;
};

std::vector<SysCommand> ActivationOf(HWND window) {
    const auto self = reinterpret_cast<LPARAM>(window);
    return {{SC_HOTKEY, self}, {SC_RESTORE, self}};
}

TEST_F(ProbeWindows, FindsByWholeTitleOrFirstPrefixAndSendsBothRequests) {
    struct Case {
        const char* name;
        std::vector<std::string> titles; // created in this order
        std::string search;
        int expected; // index into titles, -1 for none
    };
    const std::string longTitle = base_ + " " + std::string(300 - base_.size() - 1, 'L');
    ASSERT_EQ(longTitle.size(), 300u);
    const Case cases[] = {
        {"exact", {base_ + " prefix only", base_}, base_, 1},
        {"prefix", {"Calcolatrice " + base_, base_ + " 2.1.0"}, base_, 1},
        {"lower-case prefix", {AsciiLowerCase(base_) + " magazzino"}, base_, 0},
        {"infix", {"Gestione " + base_, "x" + base_}, base_, -1},
        // The whole-title lookup is the platform's own and ignores case beyond ASCII; the
        // prefix test folds 'a'..'z' only.
        {"whole title, accented capital", {base_ + " CITT\xC0"}, base_ + " Citt\xE0", 0},
        {"prefix, accented capital", {base_ + " CITT\xC0 nuova"}, base_ + " Citt\xE0", -1},
        {"prefix, equal accented letter", {base_ + " CITT\xE0 nuova"}, base_ + " Citt\xE0", 0},
        {"300 characters: first 259 match", {longTitle}, longTitle.substr(0, 259), 0},
        {"300 characters: 260 are never compared", {longTitle}, longTitle.substr(0, 260), -1},
        {"300 characters: whole title", {longTitle}, longTitle, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HWND> created;
        for (const std::string& title : c.titles)
            created.push_back(Create(title));
        gReceived.clear();

        const bool activated = ActivateWindowByTitle(system_, c.search.c_str());

        EXPECT_EQ(activated, c.expected >= 0);
        for (std::size_t i = 0; i < created.size(); ++i) {
            const bool chosen = static_cast<int>(i) == c.expected;
            EXPECT_EQ(gReceived[created[i]],
                      chosen ? ActivationOf(created[i]) : std::vector<SysCommand>{})
                << "window " << i;
        }
        if (c.expected >= 0) {
            EXPECT_EQ(FoundWindow, reinterpret_cast<WindowHandle>(created[c.expected]));
        }
        DestroyAll();
    }
}

TEST_F(ProbeWindows, ClosedWindowIsNotFoundAgain) {
    HWND host = Create(base_ + " chiusura");
    ASSERT_TRUE(ActivateWindowByTitle(system_, base_.c_str()));
    ASSERT_EQ(FoundWindow, reinterpret_cast<WindowHandle>(host));
    Destroy(host);
    EXPECT_FALSE(ActivateWindowByTitle(system_, base_.c_str()));
    EXPECT_EQ(FoundWindow, kNoWindow);
}

TEST_F(ProbeWindows, ADisabledHostHandsTheForegroundToItsModalWindow) {
    struct Case {
        const char* name;
        bool applicationWindow; // a hidden window owns both the main and the modal window
    };
    const Case cases[] = {{"owned by the main window", false},
                          {"owned by a hidden application window", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND application = c.applicationWindow ? Create("") : nullptr;
        HWND main = Create(base_, application);
        HWND modal = Create(base_ + " modale", application ? application : main);
        SetActiveWindow(main);
        // As a modal loop opens: the owner disabled, the modal window active.
        EnableWindow(main, FALSE);
        SetActiveWindow(modal);
        const WindowHandle root = reinterpret_cast<WindowHandle>(application ? application : main);
        EXPECT_FALSE(system_.IsEnabled(reinterpret_cast<WindowHandle>(main)));
        EXPECT_EQ(system_.RootOwner(reinterpret_cast<WindowHandle>(main)), root);
        EXPECT_EQ(system_.LastActivePopup(root), reinterpret_cast<WindowHandle>(modal));

        ASSERT_TRUE(ActivateWindowByTitle(system_, base_.c_str()));
        EXPECT_EQ(gReceived[main], ActivationOf(main));
        EXPECT_EQ(GetActiveWindow(), modal);

        // Closed, and the main window enabled again: the designed activation alone.
        EnableWindow(main, TRUE);
        Destroy(modal);
        gReceived.clear();
        ASSERT_TRUE(ActivateWindowByTitle(system_, base_.c_str()));
        EXPECT_EQ(gReceived[main], ActivationOf(main));
        EXPECT_EQ(GetActiveWindow(), main);
        DestroyAll();
    }
}

} // namespace
} // namespace pulsello
