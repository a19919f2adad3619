/*
 * Tests title-based window activation against WindowListModel, which records calls. Each case adds
 * windows in enumeration order, calls ActivateWindowByTitle, then compares three things: the
 * handle left in the global FoundWindow, the titles the enumeration read, and the requests the
 * model recorded. An exact-title lookup runs first and, on success, no enumeration follows.
 * Otherwise the walk stops at the first window whose title begins with the search text, folding
 * ASCII case and reading at most 259 characters. When the found window is disabled, a final
 * foreground request goes to its enabled modal window.
 */
#include "common/error.h"
#include "host/window_activation.h"
#include "host/window_list_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pulsello {
namespace {

using Request = WindowListModel::Request;

// Every successful activation records these three requests in this order. The two syscommands
// carry the window's own handle as their parameter, and both test groups compare against this
// list.
std::vector<Request> ActivationRequests(WindowHandle window) {
    const auto self = static_cast<std::intptr_t>(window);
    return {
        {Request::Kind::SysCommand, window, kScHotKey, self},
        {Request::Kind::SysCommand, window, kScRestore, self},
        {Request::Kind::SetForeground, window},
    };
}

struct Case {
    const char* name;
    std::vector<std::string> windows; // in enumeration order
    std::string title;
    // An index into the handles made from windows; -1 also means no requests may be recorded.
    int expected;                // index of the activated window, -1 for none
    // Empty when the exact-title lookup found the window, since the enumeration then never runs.
    std::vector<int> titlesRead; // indexes of the windows the enumeration read
};

// Longer than the 259 characters read per title. So 259 'a' match, 260 'A' do not, and the whole
// text matches only through the exact-title lookup.
const std::string k300(300, 'A');

// In the shorter-title case the comparison reaches the window title's terminating zero. That zero
// differs from the space in the search text, so nothing matches.
const Case kCases[] = {
    {"exact title wins over an earlier prefix match, no enumeration",
     {"Calcolatrice", "ombrivela - cliente 12", "Ombrivela"},
     "Ombrivela",
     2,
     {}},
    {"first prefix match wins and stops the enumeration",
     {"Calcolatrice", "OMBRIVELA 2.1.0", "Ombrivela - Magazzino"},
     "Ombrivela",
     1,
     {0, 1}},
    {"too short and infix titles do not match",
     {"Ombrivel", "Gestione Ombrivela", "xOmbrivela"},
     "Ombrivela",
     -1,
     {0, 1, 2}},
    {"window title shorter than the search title: its terminator differs",
     {"Ombrivela"},
     "Ombrivela 2",
     -1,
     {0}},
    {"lower-case search title matches capitals", {"OMBRIVELA"}, "ombrivela", 0, {0}},
    // 0xE0 is a-grave, 0xC0 A-grave: only 'a'..'z' fold, so only the equal byte matches.
    {"accented letters must be equal",
     {"CITT\xC0 nuova", "citt\xE0 vecchia"},
     "Citt\xE0",
     1,
     {0, 1}},
    // '[' + 0x20 is '{' and '@' + 0x20 is '`': neither pair is a letter pair.
    {"only letters fold", {"X[Y", "A@B"}, "x{y", -1, {0, 1}},
    {"backquote does not fold onto at sign", {"A@B"}, "a`b", -1, {0}},
    {"empty title matches the first window", {"Primo", "Secondo"}, "", 0, {0}},
    {"no windows at all", {}, "Ombrivela", -1, {}},
    {"300-character title: its first 259 characters match", {k300}, std::string(259, 'a'), 0, {0}},
    {"300-character title begins with 260 A but only 259 are read",
     {k300},
     std::string(260, 'A'),
     -1,
     {0}},
    {"whole 300-character title is found by the whole-title lookup", {k300}, k300, 0, {}},
};

TEST(ActivateWindowByTitle, FindsActivatesAndStopsAsTheTableSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WindowListModel model;
        std::vector<WindowHandle> handles;
        for (const std::string& title : c.windows)
            handles.push_back(model.AddWindow(title));
        FoundWindow = 0xDEAD; // a stale value must not survive the call

        const bool activated = ActivateWindowByTitle(model, c.title.c_str());

        EXPECT_EQ(activated, c.expected >= 0);
        const WindowHandle expected = c.expected >= 0 ? handles[c.expected] : kNoWindow;
        EXPECT_EQ(FoundWindow, expected);
        // One exact-title lookup is made per call, whether it finds a window or not.
        EXPECT_EQ(model.FindCalls(), 1);
        std::vector<WindowHandle> read;
        for (int i : c.titlesRead)
            read.push_back(handles[i]);
        // The order of reads shows where the walk stopped; in the first prefix case window 2 is
        // never read.
        EXPECT_EQ(model.TitleReads(), read);
        if (c.expected >= 0)
            EXPECT_EQ(model.Requests(), ActivationRequests(expected));
        else
            EXPECT_TRUE(model.Requests().empty());
    }
}

// A host's windows as a test lays them out: the main window the title finds, and the window
// that the activation must bring forward after it, if any.
struct HostWindows {
    WindowHandle main;
    WindowHandle expectedModal;
};

// build lays out enable state and activation history in the model, then returns the main window
// and the expected modal one.
struct ModalCase {
    const char* name;
    std::function<HostWindows(WindowListModel&)> build;
};

// Opening a modal window disables its owner chain's main window and activates the modal one,
// as a host's modal loop does.
WindowHandle OpenModal(WindowListModel& model, const std::string& title, WindowHandle owner,
                       WindowHandle disabled) {
    const WindowHandle modal = model.AddWindow(title, owner);
    // The owner is disabled before the modal window is activated, so the modal is the last one
    // activated in that owner chain.
    model.SetEnabled(disabled, false);
    model.Activate(modal);
    return modal;
}

const ModalCase kModalCases[] = {
    {"modal owned by the main window",
     [](WindowListModel& m) {
         const WindowHandle main = m.AddWindow("Ombrivela");
         m.Activate(main);
         return HostWindows{main, OpenModal(m, "Quantit\xE0", main, main)};
     }},
    {"modal owned by a hidden application window that owns the main window too",
     [](WindowListModel& m) {
         // Its empty title cannot begin with "Ombrivela", so the search still lands on the main
         // window it owns.
         const WindowHandle application = m.AddWindow("");
         const WindowHandle main = m.AddWindow("Ombrivela", application);
         m.Activate(main);
         return HostWindows{main, OpenModal(m, "Quantit\xE0", application, main)};
     }},
    {"a modal window over a modal window: the top one",
     [](WindowListModel& m) {
         const WindowHandle main = m.AddWindow("Ombrivela");
         const WindowHandle first = OpenModal(m, "Apri", main, main);
         return HostWindows{main, OpenModal(m, "Conferma", first, first)};
     }},
    {"the modal window closed and its owner enabled again",
     [](WindowListModel& m) {
         const WindowHandle main = m.AddWindow("Ombrivela");
         const WindowHandle modal = OpenModal(m, "Quantit\xE0", main, main);
         m.RemoveWindow(modal);
         m.SetEnabled(main, true);
         return HostWindows{main, kNoWindow};
     }},
    {"an enabled main window beside its own tool window that was active last",
     [](WindowListModel& m) {
         const WindowHandle main = m.AddWindow("Ombrivela");
         m.Activate(m.AddWindow("Strumenti", main));
         return HostWindows{main, kNoWindow};
     }},
    {"a disabled main window with nothing enabled above it",
     [](WindowListModel& m) {
         const WindowHandle main = m.AddWindow("Ombrivela");
         m.Activate(main);
         m.SetEnabled(main, false);
         return HostWindows{main, kNoWindow};
     }},
    {"a disabled main window whose last active popup is disabled too",
     [](WindowListModel& m) {
         const WindowHandle application = m.AddWindow("");
         const WindowHandle main = m.AddWindow("Ombrivela", application);
         // The modal is disabled right after it opens, leaving the disabled main window no enabled
         // window to hand the foreground to.
         m.SetEnabled(OpenModal(m, "Apri", application, main), false);
         return HostWindows{main, kNoWindow};
     }},
    {"a disabled main window under a hidden application window that was active last",
     [](WindowListModel& m) {
         const WindowHandle application = m.AddWindow("");
         const WindowHandle main = m.AddWindow("Ombrivela", application);
         m.SetEnabled(main, false);
         // The last window activated is the hidden owner itself, and the case expects no further
         // foreground request for it.
         m.Activate(application);
         return HostWindows{main, kNoWindow};
     }},
};

TEST(ActivateWindowByTitle, ADisabledHostWindowHandsTheForegroundOnToItsModalWindow) {
    for (const ModalCase& c : kModalCases) {
        SCOPED_TRACE(c.name);
        WindowListModel model;
        const HostWindows host = c.build(model);
        // Clears what the setup recorded, so Requests holds only what ActivateWindowByTitle itself
        // asks for.
        model.ClearRecord();

        ASSERT_TRUE(ActivateWindowByTitle(model, "Ombrivela"));

        // The designed activation first, untouched; then the modal window, if any.
        std::vector<Request> expected = ActivationRequests(host.main);
        // The hand-over comes after the three usual requests, never in their place.
        if (host.expectedModal != kNoWindow)
            expected.push_back({Request::Kind::SetForeground, host.expectedModal});
        EXPECT_EQ(model.Requests(), expected);
        EXPECT_EQ(FoundWindow, host.main);
    }
}

TEST(ActivateWindowByTitle, SecondCallDoesNotReuseAClosedWindow) {
    WindowListModel model;
    model.AddWindow("Calcolatrice");
    const WindowHandle host = model.AddWindow("Ombrivela - Magazzino");
    ASSERT_TRUE(ActivateWindowByTitle(model, "Ombrivela"));
    ASSERT_EQ(FoundWindow, host);

    // With the window gone, the second search must fail and reset FoundWindow to kNoWindow rather
    // than keep the first call's handle.
    model.RemoveWindow(host);
    model.ClearRecord();
    EXPECT_FALSE(ActivateWindowByTitle(model, "Ombrivela"));
    EXPECT_EQ(FoundWindow, kNoWindow);
    EXPECT_TRUE(model.Requests().empty());
}

TEST(ActivateWindowByTitle, OurErrorsFromThePlatformGiveFalse) {
    WindowListModel model;
    model.AddWindow("Calcolatrice");
    const WindowHandle host = model.AddWindow("Ombrivela 2");
    // A derived class of the common base is caught like the base itself.
    model.beforeTitleRead = [host](WindowHandle window) {
        if (window == host)
            throw ConvertError("title unreadable");
    };
    // A ConvertError raised while the host's title is read turns into false, with no request
    // recorded.
    EXPECT_FALSE(ActivateWindowByTitle(model, "Ombrivela"));
    EXPECT_TRUE(model.Requests().empty());
}

TEST(ActivateWindowByTitle, OtherExceptionsPassThrough) {
    WindowListModel model;
    model.AddWindow("Ombrivela 2");
    model.beforeTitleRead = [](WindowHandle) { throw std::runtime_error("not ours"); };
    // An exception outside the program's own error family reaches the caller.
    EXPECT_THROW(ActivateWindowByTitle(model, "Ombrivela"), std::runtime_error);
}

TEST(MatchTitlePrefix, ReturnsZeroAndStoresTheWindowOnlyOnAMatch) {
    WindowListModel model;
    const WindowHandle other = model.AddWindow("Calcolatrice");
    const WindowHandle host = model.AddWindow("ombrivela");
    const std::string title = "Ombrivela";
    FoundWindow = kNoWindow;

    // A window that does not match gives a nonzero result and leaves FoundWindow alone; zero marks
    // the match. Case is folded, so "ombrivela" matches.
    EXPECT_NE(MatchTitlePrefix(model, other, title.c_str()), 0);
    EXPECT_EQ(FoundWindow, kNoWindow);
    EXPECT_EQ(MatchTitlePrefix(model, host, title.c_str()), 0);
    EXPECT_EQ(FoundWindow, host);
}

} // namespace
} // namespace pulsello
