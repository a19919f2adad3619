// The framework's message boxes as the user sees them: found on screen, read through the
// Unicode API and dismissed by a watcher thread while the test thread sits in the box.
#include "common/handles_win32.h"
#include "common/texts.h"
#include "host/version_check.h"
#include "host/version_info_win32.h"
#include "ui/message_dialogs_win32.h"
#include "win_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pulsello {
namespace {

// Filled in by the watcher thread before it dismisses the box; hasOwner and otherWindowEnabled
// start at the values the test rejects, so only what is observed can make them false.
struct SeenDialog {
    bool found = false;
    std::wstring caption;
    std::wstring text;
    bool hasIcon = false;
    std::vector<std::wstring> buttons; // the visible ones
    bool hasOwner = true;
    bool otherWindowEnabled = true; // another top-level window of the thread, while shown
    RECT rect{};
};

// At most 511 characters plus the terminator are read; longer text is cut.
std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// #32770 is the system dialog class that message boxes use; returning FALSE stops the enumeration
// at the first visible one, which is written through the LPARAM pointer.
HWND FindDialogOf(DWORD threadId) {
    HWND found = nullptr;
    EnumThreadWindows(
        threadId,
        [](HWND window, LPARAM out) -> BOOL {
            if (ClassOf(window) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(out) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs `show` (which blocks in a message box) on this thread while another thread finds the
// box, reads it and presses OK.
SeenDialog ShowAndDismiss(const std::function<void()>& show, HWND otherWindow) {
    SeenDialog seen;
    const DWORD threadId = GetCurrentThreadId();
    std::thread watcher([&seen, threadId, otherWindow] {
        HWND dialog = nullptr;
        // Polls every 20 ms for up to 15 seconds; if no box turns up the watcher returns with
        // found still false and OK is never pressed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!(dialog = FindDialogOf(threadId)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!dialog)
            return;
        seen.found = true;
        seen.caption = TextOf(dialog);
        seen.hasOwner = GetWindow(dialog, GW_OWNER) != nullptr;
        // Read while the box is up: a box modal to the thread disables that thread's other
        // top-level windows.
        seen.otherWindowEnabled = IsWindowEnabled(otherWindow) != FALSE;
        GetWindowRect(dialog, &seen.rect);
        for (HWND child = GetWindow(dialog, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child))
                continue;
            const std::wstring className = ClassOf(child);
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            if (className == L"Button") {
                seen.buttons.push_back(TextOf(child));
            } else if (className == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
                // An icon control counts only if it actually holds an icon handle.
                seen.hasIcon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
            } else if (className == L"Static" && !TextOf(child).empty()) {
                // Any other visible static control with text is taken as the message; if several
                // have text, the last one wins.
                seen.text = TextOf(child);
            }
        }
        // Posted, not sent, so the watcher does not wait on the dialog's thread; the OK command
        // closes the box and lets show() return.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    // The box belongs to this thread and runs its own message loop here while the watcher reads
    // it; join waits until the watcher has dismissed it.
    show();
    watcher.join();
    return seen;
}

// The host check's refusals in the framework's error dialog, as the program wires them.
class FrameworkErrorDialog final : public ErrorDialog {
public:
    // Sends CheckHostVersion's refusal text to the real error dialog.
    void Show(const char* text) override { ShowErrorDialog(text); }
};

TEST(MessageDialogs, ShowWhatTheUserMustSee) {
    struct Case {
        const char* name;
        std::function<void()> show;
        std::wstring caption;
        std::wstring text;
        bool icon;
    };
    test::TempFolder folder;
    // The older host build, so CheckHostVersion refuses it and shows the update message.
    ASSERT_TRUE(CopyFileA((test::HostVariantFolder() + "ombrivela_old.exe").c_str(),
                          (folder.Path() + "ombrivela.exe").c_str(), FALSE));
    // Starts true, so the final check only passes if the host case ran and was refused.
    bool hostAccepted = true;
    const Case cases[] = {
        {"error dialog", [] { ShowErrorDialog(texts::kNotInHostFolder); }, L"Error",
         L"Pulsello deve essere installato nella cartella di Ombrivela", true},
        // 0xE8 in the 1252 bytes must read back as U+00E8.
        {"plain message", [] { ShowMessage(texts::kHostNotRunning); }, L"host_win_tests",
         L"Ombrivela non \u00E8 in esecuzione", false},
        {"host check on the real platform",
         [&] {
             test::VersionSourceInFolder source(folder.Path());
             FrameworkErrorDialog dialog;
             hostAccepted = CheckHostVersion(source, dialog);
         },
         L"Error", L"Per poter usare Pulsello devi aggiornare Ombrivela", true},
    };
    // A visible top-level window on this thread, through which the test observes that the box
    // disables the thread's other windows while shown.
    const UniqueWindow otherWindow(CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0,
                                                   0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(otherWindow);
    const HWND other = otherWindow.Get();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SeenDialog seen = ShowAndDismiss(c.show, other);
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.hasIcon, c.icon);
        EXPECT_EQ(seen.buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_FALSE(seen.hasOwner);
        EXPECT_FALSE(seen.otherWindowEnabled) << "the box must be modal to the thread";
        // Checked after ShowAndDismiss has returned, once the box is gone.
        EXPECT_TRUE(IsWindowEnabled(other)) << "closing the box enables the thread again";
        const int centreX = (seen.rect.left + seen.rect.right) / 2;
        const int centreY = (seen.rect.top + seen.rect.bottom) / 2;
        // Within 2 pixels of the screen's horizontal centre, while the vertical check allows 40
        // pixels.
        EXPECT_LE(std::abs(centreX - screenWidth / 2), 2);
        EXPECT_LE(std::abs(centreY - screenHeight / 2), 40) << "roughly centred vertically";
    }
    // The host case must also have returned false from CheckHostVersion, not only shown the
    // message.
    EXPECT_FALSE(hostAccepted);
}

} // namespace
} // namespace pulsello
