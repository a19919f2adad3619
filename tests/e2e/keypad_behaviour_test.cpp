// The keypad at work: the real Pulsello.exe beside the stand-in host under Wine, tapped with
// real pointer input on the keys' screen positions. What a tap typed is read back from the
// host's report and key log; the window's shape and place through winprobe.
#include "common/texts.h"
#include "e2e/harness/wine_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace pulsello::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kPulsello = "Pulsello.exe";
constexpr const char* kHostGood = "ombrivela_good.exe";
constexpr const char* kKeypadClass = "TTastieraForm";
constexpr const char* kApplicationClass = "TApplication";
constexpr const char* kHostClass = "OmbrivelaHostWindow";
constexpr const char* kKeyClass = "TAdvGlowButton";
constexpr const char* kApplicationTitle = "Pulsello";

constexpr std::uint32_t kWmNull = 0x0000;
constexpr std::uint32_t kWsPopup = 0x80000000;
constexpr std::uint32_t kWsBorder = 0x00800000;
constexpr std::uint32_t kWsDlgFrame = 0x00400000;
constexpr std::uint32_t kWsExLayered = 0x00080000;
constexpr std::uint32_t kLwaAlpha = 0x2;
constexpr int kMessageBoxIconId = 1088;
constexpr std::uint32_t kWmLButtonDown = 0x0201;
constexpr std::uint32_t kWmLButtonUp = 0x0202;
constexpr std::uint64_t kMkLButton = 0x0001;
constexpr std::int64_t kKeyPoint = 0x00040004; // (4, 4) inside a key
constexpr std::uint32_t kStmGetIcon = 0x0171;

// Design values of the running keypad, in pixels.
constexpr int kWidth = 50;
constexpr int kTop = 55;
constexpr int kCollapsedHeight = 41;
constexpr int kExpandedHeight = 661 + 2; // the designed client area inside a one-pixel border
// A point of the panel between the keys, in client coordinates: right of the key column.
constexpr Point kBackground{45, 80};

// A first start in a fresh Wine session on a busy machine is slow; later ones take a second.
constexpr Milliseconds kStartTimeout = 60s;
constexpr Milliseconds kEndTimeout = 20s;
constexpr Milliseconds kTimeout = 10s;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "key=value" lines, as the host's report and a profile file hold them.
std::optional<std::string> ValueOf(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return std::nullopt;
}

// The key-downs of the host's key log, as "0xVVVV" virtual-key codes in their order.
std::vector<std::string> KeyDowns(const std::filesystem::path& keylog) {
    std::vector<std::string> keys;
    std::istringstream lines(ReadFile(keylog));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string time, message, wParam;
        fields >> time >> message >> wParam;
        if (message == "WM_KEYDOWN" || message == "WM_SYSKEYDOWN") {
            keys.push_back(wParam);
        }
    }
    return keys;
}

std::string LastKeyDown(const std::filesystem::path& keylog) {
    const std::vector<std::string> keys = KeyDowns(keylog);
    return keys.empty() ? "(none)" : keys.back();
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Describe(const Rect& r) {
    std::ostringstream text;
    text << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return text.str();
}

// The stand-in host, its report and key log.
struct Host {
    WineProcess process;
    std::filesystem::path report;
    std::filesystem::path keylog;
    WindowInfo window{};
};

// The running keypad: its process, its window and the keys a 50-pixel window shows, by
// caption (PMinMax has none).
struct Keypad {
    WineProcess process;
    std::uint32_t pid = 0;
    WindowInfo window{};
    std::map<std::string, WindowInfo> keys{};
};

class KeypadTest : public WineTest {
protected:
    void SetUp() override {
        WineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(WaitUntil([] { return Probe().ProcessIds(kPulsello).empty(); }, kEndTimeout))
            << "a Pulsello.exe from before this test is still running";
    }

    static Host StartHost(const InstallFolder& install, const std::string& title) {
        const auto report = install.File("report.txt");
        const auto keylog = install.File("keylog.txt");
        Host host{WineProcess::Start(install.HostExe(),
                                     {.args = {"--title", title, "--report", ToWindowsPath(report),
                                               "--keylog", ToWindowsPath(keylog)}}),
                  report, keylog};
        // The report appears once the window is up.
        if (!WaitUntil([&] { return std::filesystem::exists(report); }, kStartTimeout)) {
            throw std::runtime_error("the host did not start: " + host.process.Log());
        }
        const std::optional<WindowInfo> window = Probe().WaitForWindow(kHostClass, title, kTimeout);
        if (!window) {
            throw std::runtime_error("no host window titled " + title);
        }
        host.window = *window;
        return host;
    }

    static Keypad StartKeypad(const InstallFolder& install) {
        const std::set<std::uint32_t> before = Probe().ProcessIds(kPulsello);
        Keypad keypad{WineProcess::Start(install.PulselloExe())};
        const std::optional<std::uint32_t> pid =
            Probe().WaitForNewProcess(kPulsello, before, kStartTimeout);
        if (!pid) {
            throw std::runtime_error("Pulsello.exe did not start: " + keypad.process.Log());
        }
        keypad.pid = *pid;
        const std::optional<WindowInfo> window = WaitFor(
            [&]() -> std::optional<WindowInfo> {
                for (const WindowInfo& w : Probe().Find(kKeypadClass, std::nullopt)) {
                    if (w.pid == keypad.pid && w.visible) {
                        return w;
                    }
                }
                return std::nullopt;
            },
            kStartTimeout);
        if (!window) {
            throw std::runtime_error("no keypad window: " + keypad.process.Log());
        }
        // Once its thread has handled everything before this, the start-up has placed and
        // shown the window.
        Probe().Send(window->hwnd, kWmNull, 0, 0);
        keypad.window = *Probe().Info(window->hwnd);
        keypad.keys = ColumnKeys(keypad.window.hwnd);
        return keypad;
    }

    // The keys wholly inside the window, where they are on the screen now.
    static std::map<std::string, WindowInfo> ColumnKeys(Hwnd keypad) {
        const Rect window = Probe().WindowRect(keypad);
        std::map<std::string, WindowInfo> keys;
        for (const WindowInfo& child : Probe().Children(keypad)) {
            if (child.className == kKeyClass && Contains(window, child.rect)) {
                keys[child.text] = child;
            }
        }
        return keys;
    }

    static Rect KeypadRect(const Keypad& keypad) { return Probe().WindowRect(keypad.window.hwnd); }

    static void Tap(const Keypad& keypad, const std::string& caption) {
        const auto key = keypad.keys.find(caption);
        if (key == keypad.keys.end()) {
            throw std::runtime_error("no key \"" + caption + "\" in the keypad's column");
        }
        Input().ClickAt(key->second.rect.Center().x, key->second.rect.Center().y);
    }

    static std::string Field(const Host& host, const std::string& key = "codice") {
        return ValueOf(ReadFile(host.report), key).value_or("(no " + key + ")");
    }

    // Until the field holds `expected`; false (and the last value in `last`) at the deadline.
    static bool WaitForField(const Host& host, const std::string& expected, std::string& last) {
        return WaitUntil(
            [&] {
                last = Field(host);
                return last == expected;
            },
            kTimeout);
    }

    // Drags the keypad by its background so that, followed exactly, its top-left corner
    // would come to (left, top).
    static void DragTo(const Keypad& keypad, int left, int top) {
        const Rect start = KeypadRect(keypad);
        const Rect client = Probe().ClientRect(keypad.window.hwnd);
        const Point grab{client.left + kBackground.x, client.top + kBackground.y};
        Input().MouseMove(grab.x, grab.y);
        Input().MouseDown();
        Input().MouseMove(grab.x + (left - start.left), grab.y + (top - start.top));
        Input().MouseUp();
    }

    static bool WaitForRect(const Keypad& keypad, const Rect& expected, Rect& last) {
        return WaitUntil(
            [&] {
                last = KeypadRect(keypad);
                return last == expected;
            },
            kTimeout);
    }

    static std::vector<Dialog> DialogsOf(const Keypad& keypad) {
        return Probe().Dialogs(keypad.pid);
    }

    // The box's icon control holds an icon and shows it. (Wine keeps the control in a box
    // without an icon, empty and of no size.)
    static bool HasIcon(const Dialog& dialog) {
        for (const WindowInfo& child : dialog.children) {
            if (child.id == kMessageBoxIconId && child.visible && child.rect.Width() > 0 &&
                Probe().Send(child.hwnd, kStmGetIcon, 0, 0) != 0) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(KeypadTest, StartsAtTheRightEdgeAndTapsTypeEveryColumnKeyIntoTheHost) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulsello, kHostGood);
    InstallFolder install(kHostGood);
    Host host = StartHost(install, texts::kHostWindowTitle);
    Keypad keypad = StartKeypad(install);

    // A 50-pixel column flush with the work area's right edge, 55 from the top, topmost,
    // translucent, a pop-up with a thin border, and no taskbar button.
    const Point screen = Probe().ScreenSize();
    const Rect work = Probe().WorkArea();
    ASSERT_EQ(work.right, screen.x) << "a work area narrower than the screen";
    EXPECT_EQ(keypad.window.rect, (Rect{screen.x - kWidth, kTop, screen.x, kTop + kExpandedHeight}))
        << Describe(keypad.window.rect);
    EXPECT_TRUE(keypad.window.topmost);
    EXPECT_EQ(keypad.window.style & (kWsPopup | kWsBorder | kWsDlgFrame), kWsPopup | kWsBorder);
    EXPECT_NE(keypad.window.exStyle & kWsExLayered, 0u);
    const std::optional<LayeredInfo> layered = Probe().Layered(keypad.window.hwnd);
    ASSERT_TRUE(layered.has_value());
    EXPECT_EQ(layered->alpha, 210);
    EXPECT_EQ(layered->flags, kLwaAlpha);
    for (const WindowInfo& window : Probe().Find(kApplicationClass, std::nullopt)) {
        if (window.pid == keypad.pid) {
            EXPECT_EQ(keypad.window.owner, window.hwnd);
            EXPECT_FALSE(window.visible) << "the taskbar button's window shows";
        }
    }
    // PMinMax and the fifteen typing keys of the column, each whole inside the window.
    EXPECT_EQ(keypad.keys.size(), 16u);

    // Each tap types into the field that has the focus in the host, whatever had it before.
    struct Step {
        const char* caption;
        const char* field;
    };
    const Step steps[] = {
        {"1", "1"},
        {"2", "12"},
        {"3", "123"},
        {"4", "1234"},
        {"5", "12345"},
        {"6", "123456"},
        {"7", "1234567"},
        {"8", "12345678"},
        {"9", "123456789"},
        {"0", "1234567890"},
        {"10", "123456789010"},
        {",", "123456789010,"},
        {texts::kCancellaCaption, "123456789010"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.caption);
        Tap(keypad, step.caption);
        std::string field;
        ASSERT_TRUE(WaitForField(host, step.field, field)) << "the field holds \"" << field << "\"";
    }

    // Enter and Esc reach the field without changing it; the host takes both.
    Tap(keypad, texts::kInvioCaption);
    EXPECT_TRUE(WaitUntil([&] { return LastKeyDown(host.keylog) == "0x000D"; }, kTimeout))
        << "last key-down " << LastKeyDown(host.keylog);
    Tap(keypad, texts::kEscCaption);
    EXPECT_TRUE(WaitUntil([&] { return LastKeyDown(host.keylog) == "0x001B"; }, kTimeout))
        << "last key-down " << LastKeyDown(host.keylog);
    EXPECT_EQ(Field(host), "123456789010");
    EXPECT_TRUE(host.process.IsRunning()) << "Esc closed the host";

    const auto screenshot = ArtifactDir() / "keypad_beside_host.png";
    Screenshot(Wine().Display(), screenshot);
    std::cout << "screenshot of the keypad beside the host: " << screenshot.string() << "\n";
}

TEST_F(KeypadTest, WithoutTheHostATapShowsOneMessageAndWithTheCapsKeyDownItTypesShifted) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulsello, kHostGood);
    InstallFolder install(kHostGood);
    // The host runs under another title, so the keypad cannot find it; it stays ready to
    // show whatever reaches it.
    Host host = StartHost(install, "Gestionale");
    Keypad keypad = StartKeypad(install);

    Tap(keypad, "5");
    const std::optional<Dialog> dialog = Probe().WaitForDialog(kTimeout, keypad.pid);
    ASSERT_TRUE(dialog.has_value()) << "no message for the missing host";
    // The plain message box: the text read back through the Unicode API, the application
    // title, no icon, one OK.
    EXPECT_EQ(dialog->text, Cp1252ToUtf8(texts::kHostNotRunning));
    EXPECT_EQ(dialog->text, "Ombrivela non \xC3\xA8 in esecuzione");
    EXPECT_EQ(dialog->window.text, kApplicationTitle);
    EXPECT_FALSE(HasIcon(*dialog));
    ASSERT_EQ(dialog->buttons.size(), 1u);
    EXPECT_EQ(dialog->buttons[0].text, texts::kOkButton);
    EXPECT_EQ(DialogsOf(keypad).size(), 1u);
    Probe().PressButton(*dialog, texts::kOkButton);
    ASSERT_TRUE(Probe().WaitForWindowGone(dialog->window.hwnd, kTimeout));

    // The tap showed nothing more. That it typed nothing shows in the key log below: keys it
    // sent would reach the host, the window active again once the box is gone, ahead of the
    // next tap's.
    Probe().Send(keypad.window.hwnd, kWmNull, 0, 0);
    EXPECT_THAT(DialogsOf(keypad), IsEmpty());

    // The Caps key lies beyond the window's 50 pixels, out of the pointer's reach: its own
    // window gets the press and release. It latches, and the letters follow it.
    std::optional<WindowInfo> capsKey, letterQ;
    for (const WindowInfo& child : Probe().Children(keypad.window.hwnd)) {
        if (child.className == kKeyClass && child.text == "Bloc Maiusc") {
            capsKey = child;
        } else if (child.className == kKeyClass && (child.text == "Q" || child.text == "q")) {
            letterQ = child;
        }
    }
    ASSERT_TRUE(capsKey.has_value() && letterQ.has_value());
    EXPECT_EQ(letterQ->text, "q") << "the Caps key started down";
    Probe().Post(capsKey->hwnd, kWmLButtonDown, kMkLButton, kKeyPoint);
    Probe().Post(capsKey->hwnd, kWmLButtonUp, 0, kKeyPoint);
    EXPECT_TRUE(WaitUntil([&] { return Probe().Text(letterQ->hwnd) == "Q"; }, kTimeout));

    // Under the host's own title the same tap now types, with Shift held: "(+5)".
    Probe().SetText(host.window.hwnd, texts::kHostWindowTitle);
    Tap(keypad, "5");
    std::string field;
    EXPECT_TRUE(WaitForField(host, "%", field)) << "the field holds \"" << field << "\"";
    EXPECT_THAT(KeyDowns(host.keylog), ElementsAre("0x0010", "0x0035"))
        << "nothing from the first tap, then Shift and 5";
    EXPECT_THAT(DialogsOf(keypad), IsEmpty());
}

TEST_F(KeypadTest, CollapsesSnapsWhenDraggedAndKeepsItsPlaceInTheIniOrStaysOpen) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulsello, kHostGood);
    InstallFolder install(kHostGood);
    // A folder where the position file should be: the first close cannot write it.
    const auto ini = install.File("Pulsello.ini");
    std::filesystem::create_directory(ini);
    Host host = StartHost(install, texts::kHostWindowTitle);
    Keypad keypad = StartKeypad(install);
    const Rect expanded = keypad.window.rect;
    const Rect collapsed{expanded.left, expanded.top, expanded.left + kWidth,
                         expanded.top + kCollapsedHeight};
    ASSERT_EQ(expanded.Height(), kExpandedHeight);
    const WindowInfo minMax = keypad.keys.at("");

    // Collapse and expand, by PMinMax and by Esc while the keypad is active.
    struct Toggle {
        const char* what;
        std::function<void()> act;
        Rect expected;
    };
    const Toggle toggles[] = {
        {"PMinMax collapses",
         [&] { Input().ClickAt(minMax.rect.Center().x, minMax.rect.Center().y); }, collapsed},
        {"PMinMax expands",
         [&] { Input().ClickAt(minMax.rect.Center().x, minMax.rect.Center().y); }, expanded},
        {"Esc collapses",
         [&] {
             Probe().Activate(keypad.window.hwnd);
             Input().Key("Escape");
         },
         collapsed},
        {"Esc expands",
         [&] {
             Probe().Activate(keypad.window.hwnd);
             Input().Key("Escape");
         },
         expanded},
    };
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(toggle.what);
        toggle.act();
        Rect now;
        EXPECT_TRUE(WaitForRect(keypad, toggle.expected, now)) << Describe(now);
    }

    // Dragged by the background: 10 from the left edge it sticks to it; far from every edge
    // it goes exactly where it was taken.
    const int height = expanded.Height();
    const struct {
        const char* what;
        int left, top;
        Rect expected;
    } drags[] = {
        {"near the left edge", 10, 250, Rect{0, 250, kWidth, 250 + height}},
        {"far from the edges", 700, 300, Rect{700, 300, 700 + kWidth, 300 + height}},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.what);
        DragTo(keypad, drag.left, drag.top);
        Rect now;
        EXPECT_TRUE(WaitForRect(keypad, drag.expected, now)) << Describe(now);
    }
    const Rect placed = KeypadRect(keypad);

    // The first close cannot write its file: the error box, and the keypad stays, usable.
    Probe().Close(keypad.window.hwnd);
    const std::optional<Dialog> error = Probe().WaitForDialog(kTimeout, keypad.pid);
    ASSERT_TRUE(error.has_value()) << "no error box";
    EXPECT_EQ(error->text, texts::kUnableToWriteTo + ToWindowsPath(ini) + ".");
    EXPECT_EQ(error->window.text, kApplicationTitle);
    EXPECT_TRUE(HasIcon(*error));
    ASSERT_EQ(error->buttons.size(), 1u);
    EXPECT_EQ(error->buttons[0].text, texts::kOkButton);
    Probe().PressButton(*error, texts::kOkButton);
    ASSERT_TRUE(Probe().WaitForWindowGone(error->window.hwnd, kTimeout));
    Probe().Send(keypad.window.hwnd, kWmNull, 0, 0);
    ASSERT_TRUE(keypad.process.IsRunning()) << keypad.process.Log();
    EXPECT_EQ(KeypadRect(keypad), placed);
    EXPECT_TRUE(Probe().Info(keypad.window.hwnd)->visible);
    keypad.keys = ColumnKeys(keypad.window.hwnd);
    Tap(keypad, "7");
    std::string field;
    EXPECT_TRUE(WaitForField(host, "7", field)) << "the field holds \"" << field << "\"";

    // Once the file can be written, a close writes where the window stands and ends the run.
    std::filesystem::remove(ini);
    Probe().Close(keypad.window.hwnd);
    EXPECT_EQ(keypad.process.WaitForExit(kEndTimeout), 0) << keypad.process.Log();
    const std::string written = ReadFile(ini);
    EXPECT_EQ(ValueOf(written, "Width"), std::to_string(placed.left)) << written;
    EXPECT_EQ(ValueOf(written, "Top"), std::to_string(placed.top)) << written;
    EXPECT_NE(written.find("[Pos]"), std::string::npos) << written;
}

} // namespace
} // namespace pulsello::e2e
