// Types key sequences through the real Win32 sink into edit controls of a window this test
// owns, and reads back what arrived.
#include "common/handles_win32.h"
#include "keys/key_event_sink_win32.h"
#include "keys/send_keys.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace pulsello {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(10);

void PumpAllMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

std::wstring TextOf(HWND window) {
    wchar_t buffer[256] = {};
    ::GetWindowTextW(window, buffer, 256);
    return buffer;
}

std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Two single-line edits in a plain top-level window. Tab and Shift+Tab move the focus between
// them as a form's dialog-key handling would; a plain window would only beep.
class TypingWindow {
public:
    // Pinned: the edits' subclass procedure finds the object through its address.
    TypingWindow(const TypingWindow&) = delete;
    TypingWindow& operator=(const TypingWindow&) = delete;

    TypingWindow() {
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = L"PulselloKeysTest";
        ::RegisterClassW(&windowClass);
        window_.Reset(::CreateWindowExW(0, L"PulselloKeysTest", L"Keys test",
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 160,
                                        nullptr, nullptr, instance, nullptr));
        first_ = CreateEdit(10);
        second_ = CreateEdit(50);
    }

    HWND Window() const { return window_.Get(); }
    HWND First() const { return first_; }
    HWND Second() const { return second_; }

    // Clears both edits and gives the first one the keyboard focus. Injected input goes to
    // the foreground window's thread, so the window must be foreground first.
    bool Prepare() {
        ::SetWindowTextW(first_, L"");
        ::SetWindowTextW(second_, L"");
        const auto deadline = Clock::now() + kDeadline;
        while (Clock::now() < deadline) {
            ::SetForegroundWindow(window_.Get());
            ::SetFocus(first_);
            PumpAllMessages();
            if (::GetFocus() == first_ && ::GetForegroundWindow() == window_.Get())
                return true;
            ::Sleep(10);
        }
        return false;
    }

    // Processes messages until both edits hold the expected texts, or the deadline passes.
    bool WaitForTexts(const std::wstring& first, const std::wstring& second) {
        const auto deadline = Clock::now() + kDeadline;
        do {
            PumpAllMessages();
            if (TextOf(first_) == first && TextOf(second_) == second)
                return true;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        } while (Clock::now() < deadline);
        return false;
    }

private:
    HWND CreateEdit(int top) {
        const HWND edit = ::CreateWindowExW(
            WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10,
            top, 360, 30, window_.Get(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        editProc_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TypingWindow::EditProc)));
        return edit;
    }

    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<TypingWindow*>(::GetWindowLongPtrW(edit, GWLP_USERDATA));
        if (message == WM_KEYDOWN && wParam == VK_TAB) {
            const bool backwards = ::GetKeyState(VK_SHIFT) < 0;
            ::SetFocus(backwards ? self->first_ : self->second_);
            return 0;
        }
        if (message == WM_CHAR && wParam == '\t')
            return 0;
        return ::CallWindowProcW(self->editProc_, edit, message, wParam, lParam);
    }

    UniqueWindow window_;
    HWND first_ = nullptr;
    HWND second_ = nullptr;
    WNDPROC editProc_ = nullptr;
};

class Win32KeySinkTest : public ::testing::Test {
protected:
    // One window for the suite: it stays foreground from one case to the next.
    static void SetUpTestSuite() { window_ = std::make_unique<TypingWindow>(); }
    static void TearDownTestSuite() { window_.reset(); }

    static std::unique_ptr<TypingWindow> window_;
    Win32KeyEventSink sink_;
};

std::unique_ptr<TypingWindow> Win32KeySinkTest::window_;

TEST_F(Win32KeySinkTest, TypesSequencesIntoTheFocusedEdit) {
    struct Case {
        const char* sequence;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"abcxyz", "abcxyz", ""},
        {"HelloWorld", "HelloWorld", ""},
        {"0123456789", "0123456789", ""},
        {",.-/;'[]=`\\ !@#$&*_:\"?|", ",.-/;'[]=`\\ !@#$&*_:\"?|", ""},
        {"{+}{^}{%}{~}", "+^%~", ""},
        {"{{}x{}}", "{x}", ""},
        {"+abc(+de)f{g 3}", "AbcDEfGGG", ""},
        {"abcd{BS}{BACKSPACE}e", "abe", ""},
        {"ac{LEFT}b{HOME}<{END}>", "<abc>", ""},
        {"ab{TAB}cd", "ab", "cd"},
        {"ab{TAB}cd(+{TAB})e", "abe", "cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        ASSERT_TRUE(window_->Prepare()) << "the test window did not become foreground";
        EXPECT_TRUE(SendKeySequence(c.sequence, true, sink_));
        EXPECT_TRUE(window_->WaitForTexts(Widen(c.first), Widen(c.second)))
            << "first edit: \"" << ::testing::PrintToString(TextOf(window_->First()))
            << "\", second edit: \"" << ::testing::PrintToString(TextOf(window_->Second())) << "\"";
    }
}

TEST_F(Win32KeySinkTest, NumLockFlipsOnlyBitZeroOfItsKeyboardStateEntry) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        BYTE before[256] = {};
        ASSERT_TRUE(::GetKeyboardState(before));
        EXPECT_TRUE(SendKeySequence("{NUMLOCK}", true, sink_));
        BYTE after[256] = {};
        ASSERT_TRUE(::GetKeyboardState(after));
        EXPECT_EQ(after[VK_NUMLOCK], before[VK_NUMLOCK] ^ 1);
        EXPECT_EQ((::GetKeyState(VK_NUMLOCK) & 1), (after[VK_NUMLOCK] & 1));
        for (int key = 0; key < 256; ++key) {
            if (key != VK_NUMLOCK) {
                EXPECT_EQ(after[key], before[key]) << "key " << key;
            }
        }
    }
}

struct Dispatched {
    UINT message;
    WPARAM wParam;
    bool operator==(const Dispatched&) const = default;
};

void PrintTo(const Dispatched& d, std::ostream* out) {
    *out << "{0x" << std::hex << d.message << ", " << std::dec << d.wParam << "}";
}

std::vector<Dispatched> gDispatched;

// Records the keyboard range, its two neighbours and WM_USER: what the pump test posts and
// what translation adds.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message >= WM_KEYFIRST - 1 && message <= WM_KEYFIRST + 9) || message == WM_USER)
        gDispatched.push_back({message, wParam});
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The pump runs between the keys of a sequence: it must handle the keyboard messages the keys
// produced, characters included, and leave every other message of the thread to the
// program's own loop.
TEST_F(Win32KeySinkTest, PumpHandlesOnlyTheKeyboardMessagesOfThisThread) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PulselloPumpTest";
    ::RegisterClassW(&windowClass);
    const UniqueWindow window(::CreateWindowExW(0, L"PulselloPumpTest", L"Pump test", WS_POPUP, 0,
                                                0, 10, 10, nullptr, nullptr, windowClass.hInstance,
                                                nullptr));
    ASSERT_TRUE(window);
    PumpAllMessages();
    gDispatched.clear();

    constexpr UINT kLastKeyboardMessage = 0x0108;
    constexpr UINT kUnicodeChar = 0x0109; // WM_UNICHAR
    constexpr UINT kRawInput = 0x00FF;    // WM_INPUT
    const auto digitScan = static_cast<LPARAM>(::MapVirtualKeyW('5', MAPVK_VK_TO_VSC));
    // Posted in this order; the character that translation adds comes after them.
    struct Posted {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool handled;
    };
    const Posted posted[] = {
        {"last of the range", kLastKeyboardMessage, 8, 0, true},
        {"just below the range", kRawInput, 0, 0, false},
        {"key down of the digit 5", WM_KEYDOWN, '5', 1 | (digitScan << 16), true},
        {"just above the range", kUnicodeChar, 'x', 0, false},
        {"user message", WM_USER, 7, 0, false},
    };
    for (const Posted& p : posted) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(::PostMessageW(window.Get(), p.message, p.wParam, p.lParam));
    }

    sink_.PumpKeyboardMessages();

    const std::vector<Dispatched> expected = {
        {kLastKeyboardMessage, 8}, {WM_KEYDOWN, '5'}, {WM_CHAR, '5'}};
    EXPECT_EQ(gDispatched, expected);
    for (const Posted& p : posted) {
        SCOPED_TRACE(p.name);
        MSG msg;
        EXPECT_EQ(::PeekMessageW(&msg, window.Get(), p.message, p.message, PM_NOREMOVE) != FALSE,
                  !p.handled)
            << "a message outside the range must stay queued, one inside it must not";
    }
    // What the pump left is removed unhandled, before the window goes.
    MSG msg;
    while (::PeekMessageW(&msg, window.Get(), 0, 0, PM_REMOVE)) {
    }
}

// Finds the interpreter's error box from a second thread, reads it and presses OK.
TEST_F(Win32KeySinkTest, ShowsErrorsInAModalBoxCaptionedSendKeys) {
    std::atomic<bool> done{false};
    bool found = false;
    std::wstring shown;
    std::vector<std::wstring> buttons; // the visible ones
    bool hasOwner = true;
    std::thread watcher([&] {
        const auto deadline = Clock::now() + kDeadline;
        while (!done && Clock::now() < deadline) {
            if (const HWND box = ::FindWindowW(L"#32770", L"SendKeys")) {
                found = true;
                wchar_t text[128] = {};
                ::GetDlgItemTextW(box, 0xFFFF, text, 128);
                shown = text;
                hasOwner = ::GetWindow(box, GW_OWNER) != nullptr;
                for (HWND child = ::GetWindow(box, GW_CHILD); child;
                     child = ::GetWindow(child, GW_HWNDNEXT)) {
                    wchar_t className[64] = {};
                    ::GetClassNameW(child, className, 64);
                    if (::IsWindowVisible(child) && std::wstring(className) == L"Button")
                        buttons.push_back(TextOf(child));
                }
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            ::Sleep(20);
        }
    });
    const bool result = SendKeySequence("{XYZ}", true, sink_);
    done = true;
    watcher.join();
    EXPECT_TRUE(result);
    ASSERT_TRUE(found);
    EXPECT_EQ(shown, L"Invalid Key Name");
    EXPECT_EQ(buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_FALSE(hasOwner) << "the box belongs to no window of the program";
}

} // namespace
} // namespace pulsello
