/*
 * Drives a real Application and its TestForm through Win32 messages and checks titles, ownership,
 * error boxes, closing, layout, handle lookup and tooltip hints. SetUp gives every test a fresh
 * Application with its form already created. An error box blocks the main thread, so
 * ErrorBoxWatcher reads and dismisses it from a second thread. It finds the box by the
 * application's title, records its text and icon, and posts IDOK so the modal call returns. The
 * tests that call Run end it either by a close or by a watchdog timer's quit message.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "common/error.h"
#include "common/handles_win32.h"
#include "ui/application_win32.h"
#include "ui/message_dialogs_win32.h"
#include "ui_test_support.h"

namespace pulsello {
namespace {

using testing::TestForm;

// Reads and dismisses the error box that the main thread is about to show.
class ErrorBoxWatcher {
public:
    // The thread starts at once and captures the caption by value, so it does not depend on the
    // argument's lifetime.
    explicit ErrorBoxWatcher(std::wstring caption)
        : thread_([this, caption] {
              HWND box = testing::WaitForWindow([&] { return testing::FindMessageBox(caption); });
              // If no box was found, the thread ends with Seen still false and nothing is posted.
              if (box == nullptr) {
                  return;
              }
              wchar_t text[512] = {};
              GetDlgItemTextW(box, 0xFFFF, text, 512);
              text_ = text;
              HWND icon = GetDlgItem(box, 0x0440);
              // LoadIconW with a null instance returns the shared system icon, so an equal handle
              // means the box shows the error icon.
              hasErrorIcon_ = icon != nullptr &&
                              reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)) ==
                                  LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR));
              seen_ = true;
              // Posted rather than sent, so the watcher never waits on the main thread, which is
              // inside the box's modal loop.
              PostMessageW(box, WM_COMMAND, IDOK, 0);
          }) {}
    // Joins here if Join was never reached, for example after a failed assertion, because
    // destroying a joinable std::thread calls std::terminate.
    ~ErrorBoxWatcher() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // Call at most once. The join also orders the writes to text_ and hasErrorIcon_ before the
    // test reads them.
    void Join() { thread_.join(); }
    bool Seen() const { return seen_; }
    const std::wstring& Text() const { return text_; }
    bool HasErrorIcon() const { return hasErrorIcon_; }

private:
    std::atomic<bool> seen_ = false;
    std::wstring text_;
    bool hasErrorIcon_ = false;
    // Declared last so the other members are initialised before the thread that writes them
    // starts.
    std::thread thread_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        application_ = std::make_unique<Application>();
        // form_ starts null and is set by CreateForm; every test relies on it afterwards.
        application_->CreateForm(form_);
    }

    std::unique_ptr<Application> application_;
    TestForm* form_ = nullptr;
};

TEST_F(ApplicationTest, HiddenOwnerWindowCarriesTheTitle) {
    EXPECT_EQ(application_->Title(), RunningApplicationTitle());
    EXPECT_EQ(testing::WindowTextW(application_->Handle()), testing::Widen(application_->Title()));
    EXPECT_EQ(GetWindow(form_->Handle(), GW_OWNER), application_->Handle());
    EXPECT_EQ(application_->MainForm(), form_);
    // The form is owned by the application's window, and that window is top-level with no parent.
    EXPECT_EQ(GetParent(application_->Handle()), nullptr);
}

TEST_F(ApplicationTest, ErrorInAHandlerIsShownAndTheProgramGoesOn) {
    const struct {
        const char* what;
        std::function<void()> raise;
        std::wstring shown;
    } cases[] = {
        {"our error, full stop added",
         [] { throw Error("Unable to write to C:\\Pulsello\\Pulsello.ini"); },
         L"Unable to write to C:\\Pulsello\\Pulsello.ini."},
        {"a standard error, full stop kept", [] { throw std::runtime_error("Gi\xE0 fatto."); },
         L"Gi\u00E0 fatto."},
    };
    // An Error gains a full stop, and a standard error that already ends in one keeps it as is.
    // The narrow byte 0xE0 must reach the box as U+00E0.
    GlowButton& key = form_->Key(0);
    int clicks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reassigned each round; it captures c by reference, which stays valid for that round.
        key.OnClick = [&](GlowButton&) {
            ++clicks;
            c.raise();
        };
        // Created before the click because SendMessageA below does not return until the box is
        // dismissed.
        ErrorBoxWatcher watcher(testing::Widen(application_->Title()));
        SendMessageA(key.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(key.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        watcher.Join();
        ASSERT_TRUE(watcher.Seen());
        EXPECT_EQ(watcher.Text(), c.shown);
        EXPECT_TRUE(watcher.HasErrorIcon());
    }
    // Two clicks show that the first exception left the key working.
    EXPECT_EQ(clicks, 2) << "the key still works after the first error";
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsRunUnlessOnCloseFails) {
    int closes = 0;
    form_->OnClose = [&](Component& sender, CloseAction& action) {
        EXPECT_EQ(&sender, form_);
        // The action a close handler receives by default is Hide.
        EXPECT_EQ(action, CloseAction::Hide);
        if (++closes == 1) {
            throw Error("Unable to write to X");
        }
    };
    int shows = 0;
    form_->OnShow = [&](Component&) {
        ++shows;
        EXPECT_FALSE(IsWindowVisible(form_->Handle())) << "OnShow runs before it is visible";
    };
    // The first close fails inside the message loop: the box, and the form stays open. The
    // second one, from the system's close request, ends Run.
    ErrorBoxWatcher watcher(testing::Widen(application_->Title()));
    PostMessageA(form_->Handle(), WM_CLOSE, 0, 0);
    // The second close is posted only after the watcher has dismissed the first close's box.
    std::thread secondClose([&] {
        watcher.Join();
        PostMessageA(form_->Handle(), WM_CLOSE, 0, 0);
    });
    application_->Run();
    secondClose.join();
    EXPECT_TRUE(watcher.Seen());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(application_->Terminated());
    // Ending Run does not destroy the form's window.
    EXPECT_TRUE(IsWindow(form_->Handle()));
}

// Wine's move loop of a drag takes the quit message that a close posts and does not post it
// again; the close has already been accepted, so Run must end all the same.
TEST_F(ApplicationTest, CloseEndsRunEvenWhenAnotherLoopTakesTheQuitMessage) {
    // Static, because the timer callback is a captureless lambda converted to a function pointer
    // and can reach only static storage.
    static std::atomic<bool> timedOut = false;
    timedOut = false;
    // A stop for the test, not for the program: without it a lost quit would wait forever.
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) {
        timedOut = true;
        PostQuitMessage(0);
    });
    bool otherLoopTookQuit = false;
    int closes = 0;
    form_->OnClose = [&](Component&, CloseAction&) { ++closes; };
    GlowButton& key = form_->Key(0);
    // Stands in for another modal loop. It swallows the WM_QUIT and does not post it again, so Run
    // cannot rely on seeing it.
    key.OnClick = [&](GlowButton&) {
        form_->Close();
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                otherLoopTookQuit = true;
                break;
            }
            DispatchMessageA(&message);
        }
    };
    // Posted rather than sent, so the click is handled inside Run's own loop.
    PostMessageA(key.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(key.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    application_->Run();
    // Killed so the watchdog cannot fire during a later test.
    KillTimer(nullptr, watchdog);
    EXPECT_TRUE(otherLoopTookQuit);
    EXPECT_FALSE(timedOut) << "Run waited for a quit message that had been taken";
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(application_->Terminated());
}

TEST_F(ApplicationTest, PanelFollowsTheClientArea) {
    const RECT before = form_->BoundsRect();
    form_->positionRequests = 0;
    SetWindowPos(form_->Handle(), nullptr, before.left + 7, before.top + 3, 50, 41,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // With a size of 50 by 41, the request reaches the form exactly once, and the new left edge
    // and width are in place when SetWindowPos returns.
    EXPECT_EQ(form_->positionRequests, 1) << "the form sees the request before it takes effect";
    EXPECT_EQ(form_->BoundsRect().left, before.left + 7);
    EXPECT_EQ(form_->BoundsRect().right - form_->BoundsRect().left, 50);
    RECT client{};
    RECT panel{};
    GetClientRect(form_->Handle(), &client);
    GetClientRect(form_->Panel().Handle(), &panel);
    EXPECT_EQ(panel.right, client.right);
    EXPECT_EQ(panel.bottom, client.bottom);
}

TEST_F(ApplicationTest, FormIsBuiltAsDesigned) {
    // The base class's creation parameters: a single-border form owned by the application.
    const WindowCreateParams& base = form_->baseParams;
    EXPECT_EQ(base.style, static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                                             WS_MAXIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_EQ(base.exStyle, static_cast<DWORD>(WS_EX_CONTROLPARENT));
    EXPECT_EQ(base.parent, application_->Handle());
    EXPECT_EQ(base.caption, "");
    // The window is made with what the hook left, and the designed client size under it.
    const LONG_PTR style = GetWindowLongPtrA(form_->Handle(), GWL_STYLE);
    // WS_CAPTION is WS_BORDER | WS_DLGFRAME, so expecting WS_BORDER without WS_DLGFRAME, plus
    // WS_POPUP, shows that the hook removed the caption's frame part.
    EXPECT_EQ(style & (WS_POPUP | WS_BORDER | WS_DLGFRAME), WS_POPUP | WS_BORDER);
    EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0);
    RECT client{};
    GetClientRect(form_->Handle(), &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    // Components in creation order: the panel, then the keys.
    ASSERT_EQ(form_->ComponentCount(), 4);
    EXPECT_EQ(form_->Components(0), &form_->Panel());
    EXPECT_EQ(form_->Components(3), &form_->Key(2));
}

TEST_F(ApplicationTest, WindowObjectsAreFoundByHandleWhileTheyExist) {
    EXPECT_EQ(Window::FromHandle(form_->Handle()), form_);
    EXPECT_EQ(Window::FromHandle(form_->Key(1).Handle()), &form_->Key(1));
    EXPECT_EQ(Window::FromHandle(GetDesktopWindow()), nullptr) << "not one of ours";
    EXPECT_EQ(Window::FromHandle(nullptr), nullptr);
    // A window of a class not ours, even as a child of ours.
    UniqueWindow foreign(CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, form_->Handle(),
                                         nullptr, GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(foreign);
    EXPECT_EQ(Window::FromHandle(foreign.Get()), nullptr);
    // Destroyed here, while its parent form still exists.
    foreign.Reset();
    // Gone with its window, while the object lives on.
    const HWND key = form_->Key(2).Handle();
    form_->Key(2).DestroyHandle();
    EXPECT_FALSE(form_->Key(2).HandleAllocated());
    // The lookup fails once the handle is destroyed, even though the GlowButton object lives on.
    EXPECT_EQ(Window::FromHandle(key), nullptr);
}

TEST_F(ApplicationTest, HintsSetBeforeTheTooltipExistsAreShownOnceItDoes) {
    GlowButton& a = form_->Key(0);
    GlowButton& b = form_->Key(1);
    Tooltip late;
    late.SetText(a.Handle(), "prima");
    late.SetText(b.Handle(), "seconda");
    // An empty text removes the hint that was stored for b.
    late.SetText(b.Handle(), "");
    EXPECT_EQ(late.Handle(), nullptr);
    // Before Create there is no control, so Text returns empty even for a stored hint.
    EXPECT_EQ(late.Text(a.Handle()), "") << "no control yet shows anything";
    late.Create(form_->Handle());
    ASSERT_NE(late.Handle(), nullptr);
    EXPECT_EQ(late.Text(a.Handle()), "prima");
    EXPECT_EQ(late.Text(b.Handle()), "") << "removed before the control came";
    late.SetText(a.Handle(), "");
    EXPECT_EQ(late.Text(a.Handle()), "");
}

} // namespace
} // namespace pulsello
