// The keypad as assistive technology meets it, in the program's own process: each window's
// object is fetched the way the system fetches it (WM_GETOBJECT, then ObjectFromLresult), its
// answers checked, and its default action typed into a stand-in host. And the keypad in high
// contrast, switched on and off while it runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <climits>
#include <functional>
#include <utility>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/handles_win32.h"
#include "common/texts.h"
#include "keypad/layout.h"
#include "keypad/tastiera_form_win32.h"
#include "ui/application_win32.h"
#include "ui/ole_access_win32.h"
#include "win/host/win_test_support.h"
#include "win/ui/ui_test_support.h"

namespace pulsello {
namespace {

using testing::Rendering;
using testing::Widen;
// Compares two colours with the UI tests' measure; below, 40 counts as near enough and 2 as
// practically equal.
constexpr auto Distance = testing::ColourDistance;

// One reference, released on destruction.
template <typename T> class ComRef {
public:
    // Holds at most one COM reference and releases it in the destructor. Every Out() in this file
    // is called on a fresh, empty ComRef, so no held reference is overwritten.
    ComRef() = default;
    explicit ComRef(T* object) : object_(object) {}
    ~ComRef() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }
    // The source is left empty, so only one of the two destructors calls Release.
    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        // Swapping hands the previously held object to the source, which releases it when
        // destroyed. With key = ObjectOfWindow(...), the temporary takes the empty pointer.
        std::swap(object_, other.object_);
        return *this;
    }
    T* operator->() const { return object_; }
    T* Get() const { return object_; }
    T** Out() { return &object_; }

private:
    T* object_ = nullptr;
};

// What a screen reader does first: WM_GETOBJECT for the client area, then the object behind
// the reference it answers with.
ComRef<IAccessible> ObjectOfWindow(HWND window) {
    // A positive answer is a reference packed for the caller. Zero would mean the window left
    // WM_GETOBJECT to the default handling, so this window's own object would not be reached.
    const LRESULT answer = SendMessageA(window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_GT(answer, 0) << "WM_GETOBJECT answered by the system's default";
    ComRef<IAccessible> object;
    if (answer > 0) {
        // The 0 passed here matches the wParam of the WM_GETOBJECT sent above, which
        // ObjectFromLresult requires.
        EXPECT_EQ(
            ObjectFromLresult(answer, kIidAccessible, 0, reinterpret_cast<void**>(object.Out())),
            S_OK);
    }
    // On any failure the returned ComRef is empty, which is why callers assert on Get() before
    // use.
    return object;
}

// Wraps a child id as a VT_I4 VARIANT, the form IAccessible methods take for addressing one child.
VARIANT Child(long id) {
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}
// CHILDID_SELF addresses the object itself rather than any of its children.
const VARIANT kSelf = Child(CHILDID_SELF);

std::wstring Take(BSTR text) {
    // SysStringLen sets the length, so embedded nulls survive. A null BSTR becomes "(none)", so a
    // missing name shows up in the failure output instead of matching an empty expected string.
    std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"(none)";
    SysFreeString(text);
    return taken;
}

std::wstring NameOf(IAccessible* object, const VARIANT& child = kSelf) {
    BSTR name = nullptr;
    EXPECT_EQ(object->get_accName(child, &name), S_OK);
    return Take(name);
}

// A pointer to member lets role and state share one call, along with the check that the value came
// back as VT_I4.
long LongOf(HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, VARIANT*),
            IAccessible* object, const VARIANT& child = kSelf) {
    VARIANT value{};
    EXPECT_EQ((object->*property)(child, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    return value.lVal;
}

long RoleOf(IAccessible* object, const VARIANT& child = kSelf) {
    return LongOf(&IAccessible::get_accRole, object, child);
}
long StateOf(IAccessible* object, const VARIANT& child = kSelf) {
    return LongOf(&IAccessible::get_accState, object, child);
}

// accLocation reports left, top, width and height in screen pixels. Converting them to a RECT
// (left 10, width 50 gives right 60) lets EqualRect compare the result with GetWindowRect.
RECT LocationOf(IAccessible* object, const VARIANT& child = kSelf) {
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(object->accLocation(&left, &top, &width, &height, child), S_OK);
    return RECT{left, top, left + width, top + height};
}

RECT WindowOnScreen(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// A key that lies outside the visible column reports both bits, so state masks below are compared
// against the pair.
constexpr long kHidden = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;

// A high-contrast scheme of the test's own, far from every designed colour.
constexpr SystemColours kScheme{
    .buttonFace = Rgb(0, 0, 0),
    .buttonText = Rgb(255, 255, 0),
    .window = Rgb(0, 0, 64),
    .windowText = Rgb(255, 255, 255),
    .highlight = Rgb(0, 255, 255),
    .highlightText = Rgb(128, 0, 128),
};

// Windows' high-contrast switch as the keypad reads it; flipped by the tests, which then send
// the message the system sends.
class SwitchableContrast final : public ContrastSource {
public:
    // Returns whatever a test last stored; nullopt stands for high contrast switched off.
    std::optional<SystemColours> ReadHighContrast() override { return colours; }
    std::optional<SystemColours> colours;
};

// One keypad form is created for the whole suite and shared by every test. The tests therefore
// leave it as they found it: expanded, Caps up, and with the designed colours.
class KeypadAccessibilityTest : public ::testing::Test {
protected:
    // COM uses a single-threaded apartment on this thread for the suite. Caps Lock is cleared in
    // the thread's keyboard state, so the cases below can expect lower-case captions and the Caps
    // key up.
    static void SetUpTestSuite() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        BYTE keyboard[256] = {};
        GetKeyboardState(keyboard);
        keyboard[VK_CAPITAL] = 0;
        SetKeyboardState(keyboard);
        platform_ = new Win32KeypadPlatform();
        contrast_ = new SwitchableContrast();
        application_ = new Application();
        application_->CreateForm(TastieraForm, KeypadServices{platform_->windows, platform_->keys,
                                                              platform_->workArea,
                                                              platform_->profiles, *contrast_});
        // SW_SHOWNOACTIVATE shows the application window without making it the active window.
        ShowWindow(application_->Handle(), SW_SHOWNOACTIVATE);
        TastieraForm->Show();
    }
    // Objects are deleted in the reverse order of their creation, application first, and COM is
    // uninitialised only after all of them are gone.
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
        delete contrast_;
        contrast_ = nullptr;
        delete platform_;
        platform_ = nullptr;
        CoUninitialize();
    }

    // Looks a key up by its component name on the shared form.
    static GlowButton& Key(std::string_view name) { return *TastieraForm->Key(name); }
    static ComRef<IAccessible> KeyObject(std::string_view name) {
        return ObjectOfWindow(Key(name).Handle());
    }

    static inline Win32KeypadPlatform* platform_ = nullptr;
    static inline SwitchableContrast* contrast_ = nullptr;
    static inline Application* application_ = nullptr;
};

TEST_F(KeypadAccessibilityTest, EveryKeyIsANamedButton) {
    // Expanded, Caps key up: the 50-pixel column shows PMinMax and the 15 keys below it.
    const struct {
        std::string_view key;
        std::string name;
        long role;
        long state;
        std::string action;
    } cases[] = {
        {"PMinMax", texts::kCollapseHint, ROLE_SYSTEM_PUSHBUTTON, 0, "Premi"},
        {"PQ1", "1", ROLE_SYSTEM_PUSHBUTTON, 0, "Premi"},
        {"PQ9", "9", ROLE_SYSTEM_PUSHBUTTON, 0, "Premi"},
        {"PQ10", "10", ROLE_SYSTEM_PUSHBUTTON, 0, "Premi"},
        {"AdvGlowButton1", "0", ROLE_SYSTEM_PUSHBUTTON, 0, "Premi"},
        {"AdvGlowButton5", ",", ROLE_SYSTEM_PUSHBUTTON, 0, "Premi"},
        // Icons alone in the column: named by what they do.
        {"AdvGlowButton2", "Cancella", ROLE_SYSTEM_PUSHBUTTON, 0, "Premi"},
        {"AdvGlowButton4", "Esc", ROLE_SYSTEM_PUSHBUTTON, 0, "Premi"},
        {"AdvGlowButton3", "Invio", ROLE_SYSTEM_PUSHBUTTON, 0, "Premi"},
        // Beyond the column: there, and said to be out of sight.
        {"PUscita", "Chiudi tastierino", ROLE_SYSTEM_PUSHBUTTON, kHidden, "Premi"},
        {"PCapsLock", "Bloc Maiusc", ROLE_SYSTEM_CHECKBUTTON, kHidden, "Seleziona"},
        {"AdvGlowButton6", "q", ROLE_SYSTEM_PUSHBUTTON, kHidden, "Premi"},
        {"AdvGlowButton36", "Spazio", ROLE_SYSTEM_PUSHBUTTON, kHidden, "Premi"},
        {"AdvGlowButton26", "invio", ROLE_SYSTEM_PUSHBUTTON, kHidden, "Premi"},
        {"AdvGlowButton29", "campo precedente", ROLE_SYSTEM_PUSHBUTTON, kHidden, "Premi"},
    };
    // Each key is fetched through its own window, as a screen reader does. The location it reports
    // must equal that window's screen rectangle to the pixel.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        const ComRef<IAccessible> key = KeyObject(c.key);
        ASSERT_NE(key.Get(), nullptr);
        EXPECT_EQ(NameOf(key.Get()), Widen(c.name));
        EXPECT_EQ(RoleOf(key.Get()), c.role);
        EXPECT_EQ(StateOf(key.Get()), c.state);
        BSTR action = nullptr;
        EXPECT_EQ(key->get_accDefaultAction(kSelf, &action), S_OK);
        EXPECT_EQ(Take(action), Widen(c.action));
        const RECT at = LocationOf(key.Get());
        const RECT window = WindowOnScreen(Key(c.key).Handle());
        EXPECT_TRUE(EqualRect(&at, &window)) << "screen pixels of the key";
    }
    // Every key, whatever its kind: hidden exactly when it lies beyond the column.
    for (const KeyLayout& row : KeypadKeys()) {
        SCOPED_TRACE(std::string(row.name));
        const ComRef<IAccessible> key = KeyObject(row.name);
        ASSERT_NE(key.Get(), nullptr);
        EXPECT_EQ(StateOf(key.Get()) & kHidden, row.left < 50 ? 0 : kHidden);
        EXPECT_NE(NameOf(key.Get()).find_first_not_of(L' '), std::wstring::npos);
    }
    // The drawn captions and the form's caption stay as designed.
    EXPECT_EQ(Key("AdvGlowButton2").Caption(), "cancella");
    EXPECT_EQ(testing::WindowTextW(TastieraForm->Handle()), L"");
}

TEST_F(KeypadAccessibilityTest, TheKeypadListsItsKeysInVisualOrder) {
    const ComRef<IAccessible> keypad = ObjectOfWindow(TastieraForm->Handle());
    ASSERT_NE(keypad.Get(), nullptr);
    EXPECT_EQ(NameOf(keypad.Get()), L"Pulsello");
    EXPECT_EQ(RoleOf(keypad.Get()), ROLE_SYSTEM_CLIENT);
    long count = 0;
    ASSERT_EQ(keypad->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 50);

    // Each child is a key's own object, the one its window hands out, in reading order.
    RECT previous{LONG_MIN, LONG_MIN, LONG_MIN, LONG_MIN};
    std::vector<std::wstring> names;
    for (long id = 1; id <= count; ++id) {
        SCOPED_TRACE(id);
        ComRef<IDispatch> dispatch;
        ASSERT_EQ(keypad->get_accChild(Child(id), dispatch.Out()), S_OK);
        ComRef<IAccessible> child;
        ASSERT_EQ(dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(child.Out())),
                  S_OK);
        const RECT at = LocationOf(child.Get());
        // Strict reading order means a lower row, or the same row further right. A child at (top
        // 40, left 10) may follow one at (top 10, left 60), but not one at (top 40, left 10).
        EXPECT_TRUE(at.top > previous.top || (at.top == previous.top && at.left > previous.left));
        previous = at;
        names.push_back(NameOf(child.Get()));
        // The parent answers for its child ids too.
        EXPECT_EQ(NameOf(keypad.Get(), Child(id)), names.back());
        ComRef<IDispatch> parent;
        ASSERT_EQ(child->get_accParent(parent.Out()), S_OK);
        ComRef<IAccessible> parentObject;
        ASSERT_EQ(
            parent->QueryInterface(kIidAccessible, reinterpret_cast<void**>(parentObject.Out())),
            S_OK);
        EXPECT_EQ(NameOf(parentObject.Get()), L"Pulsello");
    }
    // Taking the first eight names is in range because the count was asserted to be 50.
    const std::vector<std::wstring> head(names.begin(), names.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::wstring>{L"Riduci tastierino", L"Chiudi tastierino",
                                               L"Bloc Maiusc", L"campo precedente",
                                               L"campo successivo", L"esc", L"1", L"q"}));
    EXPECT_EQ(names.back(), L"Invio");

    // A point on the key "5" finds that key; the keypad's client area is its own location.
    const RECT five = WindowOnScreen(Key("PQ5").Handle());
    VARIANT hit{};
    // The centre of key "5" must hit that key's own object, returned as VT_DISPATCH, rather than a
    // bare child id.
    ASSERT_EQ(keypad->accHitTest((five.left + five.right) / 2, (five.top + five.bottom) / 2, &hit),
              S_OK);
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    // Taking pdispVal into a ComRef makes sure the reference the hit test handed out is released.
    ComRef<IDispatch> hitDispatch(hit.pdispVal);
    ComRef<IAccessible> hitKey;
    ASSERT_EQ(hitDispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(hitKey.Out())),
              S_OK);
    EXPECT_EQ(NameOf(hitKey.Get()), L"5");
    RECT client{};
    GetClientRect(TastieraForm->Handle(), &client);
    // Mapping the two corner points turns client coordinates into screen coordinates, the same
    // space accLocation reports in.
    MapWindowPoints(TastieraForm->Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT keypadAt = LocationOf(keypad.Get());
    EXPECT_TRUE(EqualRect(&keypadAt, &client));
}

TEST_F(KeypadAccessibilityTest, BadRequestsAreRefused) {
    const ComRef<IAccessible> keypad = ObjectOfWindow(TastieraForm->Handle());
    const ComRef<IAccessible> key = KeyObject("PQ1");
    ASSERT_NE(keypad.Get(), nullptr);
    ASSERT_NE(key.Get(), nullptr);
    // A VT_BSTR VARIANT is not a child id, so every method must refuse it.
    VARIANT text{};
    text.vt = VT_BSTR;
    const struct {
        const char* what;
        IAccessible* object;
        VARIANT child;
    } badChildren[] = {
        {"keypad, id 51", keypad.Get(), Child(51)},
        {"keypad, negative id", keypad.Get(), Child(-7)},
        {"keypad, not a number", keypad.Get(), text},
        {"key, id 1", key.Get(), Child(1)},
    };
    for (const auto& c : badChildren) {
        SCOPED_TRACE(c.what);
        BSTR name = nullptr;
        EXPECT_EQ(c.object->get_accName(c.child, &name), E_INVALIDARG);
        // A refused call must also leave its out-parameter null.
        EXPECT_EQ(name, nullptr);
        VARIANT role{};
        EXPECT_EQ(c.object->get_accRole(c.child, &role), E_INVALIDARG);
        EXPECT_EQ(c.object->accDoDefaultAction(c.child), E_INVALIDARG);
        ComRef<IDispatch> child;
        EXPECT_EQ(c.object->get_accChild(c.child, child.Out()), E_INVALIDARG);
        EXPECT_EQ(child.Get(), nullptr);
    }
    ComRef<IDispatch> self;
    EXPECT_EQ(keypad->get_accChild(kSelf, self.Out()), E_INVALIDARG) << "not its own child";
    // Properties a key does not have, and a keypad without a default action.
    BSTR value = nullptr;
    EXPECT_EQ(key->get_accValue(kSelf, &value), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(key->get_accDescription(kSelf, &value), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(key->get_accKeyboardShortcut(kSelf, &value), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(keypad->get_accDefaultAction(kSelf, &value), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(keypad->accDoDefaultAction(kSelf), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(value, nullptr);

    // COM identity: the three interfaces are one object; others are refused.
    ComRef<IUnknown> unknown;
    EXPECT_EQ(key->QueryInterface(kIidUnknown, reinterpret_cast<void**>(unknown.Out())), S_OK);
    ComRef<IDispatch> dispatch;
    EXPECT_EQ(key->QueryInterface(kIidDispatch, reinterpret_cast<void**>(dispatch.Out())), S_OK);
    constexpr IID kIidEnumVariant = {
        0x00020404, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    // The out-pointer is preset to a non-null value so the check can see that a refused
    // QueryInterface writes null.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(key->QueryInterface(kIidEnumVariant, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

// The stand-in host, titled as the real one so that a tap finds it, with its report (one
// line per field) and its key log (one line per key message a field receives).
class StandInHost {
public:
    // Members are initialised in declaration order. folder_ comes before report_ and keylog_,
    // which both read its path.
    StandInHost() : report_(folder_.Path() + "campi.txt"), keylog_(folder_.Path() + "tasti.txt") {
        // Paths are quoted so spaces in the temporary folder survive the command line. The string
        // is non-const because CreateProcessA requires a writable command buffer.
        std::string commandLine = "\"" + test::OwnFolder() + "ombrivela_good.exe\" --report \"" +
                                  report_ + "\" --keylog \"" + keylog_ + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        // If the process cannot be started, process_ stays empty and Started() returns false.
        if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &started)) {
            process_ = UniqueKernelHandle(started.hProcess);
            thread_ = UniqueKernelHandle(started.hThread);
        }
    }
    ~StandInHost() {
        // The host is asked to close through its window, found by its title. If its process has
        // not ended within 10 seconds, it is terminated with exit code 99.
        if (HWND window = FindWindowA(nullptr, texts::kHostWindowTitle)) {
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        if (process_ && WaitForSingleObject(process_.Get(), 10000) != WAIT_OBJECT_0) {
            TerminateProcess(process_.Get(), 99);
        }
    }
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    std::string Report() const { return test::ReadFileBytes(report_); }
    // The virtual-key codes of the key presses the fields received, in order.
    std::vector<std::string> KeysDown() const {
        std::vector<std::string> keys;
        std::istringstream in(test::ReadFileBytes(keylog_));
        std::string micros, message, wParam, lParam, field;
        // Each log line has five whitespace-separated fields. Only WM_KEYDOWN lines are kept, with
        // their wParam as written (for example "0x0031"), so each Shift in a group shows up as its
        // own press.
        while (in >> micros >> message >> wParam >> lParam >> field) {
            if (message == "WM_KEYDOWN") {
                keys.push_back(wParam);
            }
        }
        return keys;
    }

private:
    test::TempFolder folder_;
    std::string report_;
    std::string keylog_;
    UniqueKernelHandle process_;
    UniqueKernelHandle thread_;
};

std::string HostReport(const std::string& codice, const std::string& quantita) {
    // The expected report lists the four fields in order, one "name=value" line each, with prezzo
    // and note left empty.
    return "codice=" + codice + "\nquantita=" + quantita + "\nprezzo=\nnote=\n";
}

TEST_F(KeypadAccessibilityTest, TheDefaultActionTypesTheKeyIntoTheHost) {
    StandInHost host;
    ASSERT_TRUE(host.Started());
    // A non-empty report means the host is running and has written its fields. Waiting for it
    // keeps the first press from going nowhere.
    ASSERT_TRUE(test::WaitFor([&] { return !host.Report().empty(); }, std::chrono::seconds(30)));

    // Each row presses one key through its object; the host must then hold the report and
    // have received the key presses so far. The Caps key types nothing and latches.
    const struct {
        std::string_view key;
        std::vector<std::string> keysDown; // this press's own
        std::string report;
        bool capsDown;
    } presses[] = {
        {"PQ1", {"0x0031"}, HostReport("1", ""), false},
        {"PQ2", {"0x0032"}, HostReport("12", ""), false},
        {"AdvGlowButton5", {"0x00BC"}, HostReport("12,", ""), false},
        {"AdvGlowButton2", {"0x0008"}, HostReport("12", ""), false}, // cancella
        {"PQ10", {"0x0031", "0x0030"}, HostReport("1210", ""), false},
        {"AdvGlowButton1", {"0x0030"}, HostReport("12100", ""), false},
        {"AdvGlowButton3", {"0x000D"}, HostReport("12100", ""), false},  // invio
        {"AdvGlowButton4", {"0x001B"}, HostReport("12100", ""), false},  // esc
        {"AdvGlowButton37", {"0x0009"}, HostReport("12100", ""), false}, // campo successivo
        {"AdvGlowButton6", {"0x0051"}, HostReport("12100", "q"), false},
        {"AdvGlowButton36", {"0x0020"}, HostReport("12100", "q "), false},
        {"PCapsLock", {}, HostReport("12100", "q "), true},
        // "(+Q)": Shift held for the group, and pressed again for the capital itself.
        {"AdvGlowButton6", {"0x0010", "0x0010", "0x0051"}, HostReport("12100", "q Q"), true},
        {"PQ5", {"0x0010", "0x0035"}, HostReport("12100", "q Q%"), true},
        {"PCapsLock", {}, HostReport("12100", "q Q%"), false},
    };
    // The host's log keeps every key since it started, so the expected list accumulates over the
    // presses. For example, after PQ1 and PQ2 it is {"0x0031", "0x0032"} and codice reads "12".
    std::vector<std::string> keysDown;
    for (const auto& press : presses) {
        SCOPED_TRACE(std::string(press.key) + " after " + std::to_string(keysDown.size()) +
                     " keys");
        const ComRef<IAccessible> key = KeyObject(press.key);
        ASSERT_NE(key.Get(), nullptr);
        ASSERT_EQ(key->accDoDefaultAction(kSelf), S_OK);
        // PQ10 adds two presses, "0x0031" then "0x0030", which turns codice from "12" into "1210".
        keysDown.insert(keysDown.end(), press.keysDown.begin(), press.keysDown.end());
        GlowButton& caps = TastieraForm->PCapsLock();
        // The key messages reach another process asynchronously, so the Caps latch, the log and
        // the report are all waited on together.
        EXPECT_TRUE(test::WaitFor([&] {
            return caps.Down() == press.capsDown && host.KeysDown() == keysDown &&
                   host.Report() == press.report;
        })) << host.Report()
            << ::testing::PrintToString(host.KeysDown());
        // The latch is what assistive technology reads back.
        const ComRef<IAccessible> capsObject = KeyObject("PCapsLock");
        // Checked after every press, so the checked state must follow the latch both on the way
        // down and on the way back.
        EXPECT_EQ(StateOf(capsObject.Get()) & STATE_SYSTEM_CHECKED,
                  press.capsDown ? STATE_SYSTEM_CHECKED : 0);
    }
    // After the second Caps press the latch is up again, so the letters must have returned to
    // lower case.
    EXPECT_EQ(Key("AdvGlowButton6").Caption(), "q") << "the letters followed the Caps key back";
}

TEST_F(KeypadAccessibilityTest, CollapseKeyNamesWhatItWillDoAndHidesTheOthers) {
    const ComRef<IAccessible> minMax = KeyObject("PMinMax");
    const ComRef<IAccessible> one = KeyObject("PQ1");
    ASSERT_NE(minMax.Get(), nullptr);
    ASSERT_NE(one.Get(), nullptr);
    // The suite leaves the keypad expanded, so the first default action collapses it and the
    // second restores it for the tests that follow.
    for (const bool collapsed : {true, false}) {
        SCOPED_TRACE(collapsed ? "collapsed" : "expanded");
        ASSERT_EQ(minMax->accDoDefaultAction(kSelf), S_OK);
        EXPECT_TRUE(
            test::WaitFor([&] { return TastieraForm->Behaviour().Collapsed() == collapsed; }));
        EXPECT_EQ(NameOf(minMax.Get()),
                  Widen(collapsed ? texts::kExpandHint : texts::kCollapseHint));
        // The collapse key stays in sight in both states. Key 1 carries the hidden bits only while
        // the keypad is collapsed.
        EXPECT_EQ(StateOf(minMax.Get()) & kHidden, 0);
        EXPECT_EQ(StateOf(one.Get()) & kHidden, collapsed ? kHidden : 0);
    }
}

TEST_F(KeypadAccessibilityTest, HighContrastDrawsInTheSchemesColoursAndBack) {
    TTastieraForm& form = *TastieraForm;
    GlowButton& caps = form.PCapsLock();
    const char* const watched[] = {"PQ1", "AdvGlowButton2", "PMinMax", "AdvGlowButton36",
                                   "PCapsLock"};
    auto renderAll = [&] {
        std::vector<std::vector<Colour>> pixels;
        for (const char* name : watched) {
            const Rendering r(Key(name).Handle());
            std::vector<Colour> all;
            for (int y = 0; y < r.Height(); ++y) {
                for (int x = 0; x < r.Width(); ++x) {
                    all.push_back(r.At(x, y));
                }
            }
            pixels.push_back(std::move(all));
        }
        return pixels;
    };
    auto alpha = [&] {
        BYTE value = 0;
        DWORD flags = 0;
        GetLayeredWindowAttributes(form.Handle(), nullptr, &value, &flags);
        return value;
    };
    // The designed pixels of the watched keys are captured first, so that after switching back
    // every pixel can be compared with them.
    const auto designed = renderAll();
    ASSERT_EQ(alpha(), kFormAlphaBlendValue);

    // Switched on while running: the system tells the top-level windows.
    contrast_->colours = kScheme;
    // The form reads contrast_ again when it receives this message, now finding kScheme.
    SendMessageA(form.Handle(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(alpha(), 255) << "opaque";
    auto count = [](const Rendering& r, Colour colour) {
        int n = 0;
        for (int y = 0; y < r.Height(); ++y) {
            for (int x = 0; x < r.Width(); ++x) {
                // A pixel counts when its Distance to the colour is at most 40, which allows for
                // smoothed edges of text and frames.
                n += Distance(r.At(x, y), colour) <= 40;
            }
        }
        return n;
    };
    {
        const Rendering one(Key("PQ1").Handle());
        EXPECT_EQ(one.At(4, 18), kScheme.buttonFace) << "a flat face";
        EXPECT_EQ(one.At(0, 18), kScheme.buttonText) << "framed in the text colour";
        EXPECT_GE(count(one, kScheme.buttonText), 40 + 30) << "the frame and the caption";
        EXPECT_EQ(count(one, kKeyFontColour), 0) << "no designed colour is left";

        // The transparent collapse key shows a face too, and its icon on a white plate.
        const Rendering minMax(Key("PMinMax").Handle());
        EXPECT_EQ(minMax.At(0, 17), kScheme.buttonText);
        EXPECT_EQ(minMax.At(1, 17), kScheme.buttonFace);
        EXPECT_GE(count(minMax, Rgb(255, 255, 255)), 100);

        // The red arrow of "cancella" stays red, on white, inside the flat black face.
        const Rendering cancella(Key("AdvGlowButton2").Handle());
        int red = 0;
        for (int y = 0; y < cancella.Height(); ++y) {
            for (int x = 0; x < cancella.Width(); ++x) {
                const Colour c = cancella.At(x, y);
                // A pixel counts as red when its red channel exceeds both green and blue by more
                // than 80. Rgb(200, 40, 40) counts; Rgb(200, 150, 40) does not.
                red += RedOf(c) > GreenOf(c) + 80 && RedOf(c) > BlueOf(c) + 80;
            }
        }
        EXPECT_GE(red, 80);
        EXPECT_EQ(cancella.At(0, 18), kScheme.buttonText);
        EXPECT_EQ(cancella.At(3, 3), Rgb(255, 255, 255)) << "the plate, in the icon's corner";

        const Rendering panel(form.Panel1().Handle());
        EXPECT_EQ(panel.At(45, 10), kScheme.window) << "the caption band";
        EXPECT_EQ(panel.At(45, 300), kScheme.window) << "the body";
    }
    // Latched and pressed keys in the highlight colours, their text in the highlight text.
    caps.SetDown(true);
    {
        const Rendering latched(caps.Handle());
        EXPECT_EQ(latched.At(4, 18), kScheme.highlight);
        EXPECT_GE(count(latched, kScheme.highlightText), 20) << "Bloc Maiusc";
    }
    caps.SetDown(false);
    // The button is pressed with a direct message, and the rendering is taken before the release,
    // so it shows the pressed look.
    SendMessageA(Key("PQ1").Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    {
        const Rendering pressed(Key("PQ1").Handle());
        SendMessageA(Key("PQ1").Handle(), WM_LBUTTONUP, 0, MAKELPARAM(1000, 20));
        EXPECT_EQ(pressed.At(4, 18), kScheme.highlight);
        EXPECT_GE(count(pressed, kScheme.highlightText), 30) << "the caption \"1\"";
    }

    // A setting that changes nothing keeps it; switching back restores the designed look.
    SendMessageA(form.Handle(), WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(Rendering(Key("PQ1").Handle()).At(4, 18), kScheme.buttonFace);
    // Clearing the colours and then announcing SPI_SETHIGHCONTRAST switches the form back to its
    // designed alpha and pixels.
    contrast_->colours.reset();
    SendMessageA(form.Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    EXPECT_EQ(alpha(), kFormAlphaBlendValue);
    EXPECT_TRUE(renderAll() == designed) << "every pixel as before";
    const Rendering panel(form.Panel1().Handle());
    EXPECT_LE(Distance(panel.At(45, 0), kPanelCaptionColour), 2);
}

// A form made and taken down here, outside the suite's: its objects, still held by a client,
// answer as disconnected. Their references are released after the form is gone, as a client
// releases them whenever it likes.
void ExpectDisconnectedAfterTheForm() {
    // Both references are declared outside the inner block so that they outlive the form, the
    // application and the platform created in it.
    ComRef<IAccessible> key;
    ComRef<IAccessible> keypad;
    {
        Win32KeypadPlatform platform;
        Application application;
        // The form goes into the same global TastieraForm the suite uses, but it belongs to this
        // block's application and is gone when the block ends.
        application.CreateForm(TastieraForm, platform.Services());
        key = ObjectOfWindow(TastieraForm->Key("PQ1")->Handle());
        keypad = ObjectOfWindow(TastieraForm->Handle());
        ASSERT_NE(key.Get(), nullptr);
        ASSERT_NE(keypad.Get(), nullptr);
        EXPECT_EQ(NameOf(key.Get()), L"1");
    }
    BSTR name = nullptr;
    // The disconnected call must also leave the name null.
    EXPECT_EQ(key->get_accName(kSelf, &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(key->accDoDefaultAction(kSelf), RPC_E_DISCONNECTED);
    long count = -1;
    EXPECT_EQ(keypad->get_accChildCount(&count), RPC_E_DISCONNECTED);
    ComRef<IDispatch> parent;
    EXPECT_EQ(key->get_accParent(parent.Out()), RPC_E_DISCONNECTED);
}

// High contrast already on when the keypad starts: it is opaque and in the scheme's colours
// from its first paint.
TEST(KeypadHighContrastAtStartTest, StartsInTheSchemesColours) {
    // The colours are set before CreateForm, so no change message is needed: the form must be
    // opaque and in the scheme's colours from its creation. The platform is declared before the
    // application and therefore outlives it.
    Win32KeypadPlatform platform;
    SwitchableContrast contrast;
    contrast.colours = kScheme;
    Application application;
    application.CreateForm(TastieraForm,
                           KeypadServices{platform.windows, platform.keys, platform.workArea,
                                          platform.profiles, contrast});
    BYTE alpha = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(TastieraForm->Handle(), nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 255);
    const Rendering one(TastieraForm->Key("PQ1")->Handle());
    EXPECT_EQ(one.At(4, 18), kScheme.buttonFace);
    EXPECT_EQ(one.At(0, 18), kScheme.buttonText);
    EXPECT_EQ(Rendering(TastieraForm->Panel1().Handle()).At(45, 300), kScheme.window);
}

TEST(KeypadAccessibilityLifetimeTest, ObjectsOutlivingTheirWindowAreDisconnected) {
    // COM is initialised here because this test runs outside the fixture. The function's
    // references are released before it returns, which is before CoUninitialize.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ExpectDisconnectedAfterTheForm();
    CoUninitialize();
}

} // namespace
} // namespace pulsello
