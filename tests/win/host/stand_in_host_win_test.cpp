// The stand-in host as later tests use it: started with a title of its own, activated by
// ActivateWindowByTitle, typed into with synthesized keys, read back through its report,
// key log and standard output, and closed.
#include "common/handles_win32.h"
#include "host/window_activation.h"
#include "host/window_system_win32.h"
#include "win_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace pulsello {
namespace {

// A started process and its first thread. Move-only: each handle is closed exactly once.
class RunningProcess {
public:
    explicit RunningProcess(const PROCESS_INFORMATION& started)
        : process_(started.hProcess), thread_(started.hThread) {}
    RunningProcess(RunningProcess&&) noexcept = default;
    // Assigning over a running process would have to end it first; nothing needs that.
    RunningProcess& operator=(RunningProcess&&) = delete;
    // Ends the process if it still runs, so a test that stops early leaves no host behind.
    ~RunningProcess() {
        if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.Get(), 99);
    }

    HANDLE Process() const { return process_.Get(); }

private:
    UniqueKernelHandle process_;
    UniqueKernelHandle thread_;
};
static_assert(!std::is_copy_constructible_v<RunningProcess> &&
              std::is_nothrow_move_constructible_v<RunningProcess>);

void Tap(BYTE key) {
    const auto scan = static_cast<BYTE>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    keybd_event(key, scan, 0, 0);
    keybd_event(key, scan, KEYEVENTF_KEYUP, 0);
}

struct KeyLine {
    unsigned long long micros = 0;
    std::string message;
    std::string wParam;
    std::string field;
};

std::vector<KeyLine> ParseKeyLog(const std::string& bytes) {
    std::vector<KeyLine> lines;
    std::istringstream in(bytes);
    std::string lParam;
    KeyLine line;
    while (in >> line.micros >> line.message >> line.wParam >> lParam >> line.field)
        lines.push_back(line);
    return lines;
}

TEST(StandInHost, ReportsWhatWasTypedIntoItsFields) {
    test::TempFolder folder;
    const std::string title = "Ombrivela prova " + std::to_string(GetCurrentProcessId());
    const std::string report = folder.Path() + "campi.txt";
    const std::string keylog = folder.Path() + "tasti.txt";

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    const UniqueKernelHandle output(readEnd);
    UniqueKernelHandle childOutput(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    std::string commandLine = "\"" + test::HostVariantFolder() + "ombrivela_good.exe\" --title \"" +
                              title + "\" --report \"" + report + "\" --keylog \"" + keylog +
                              "\" --stdout";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &started));
    const RunningProcess host(started);
    childOutput.Reset();

    // The first report appears once the window is up.
    ASSERT_TRUE(test::WaitFor([&] { return !test::ReadFileBytes(report).empty(); },
                              std::chrono::seconds(30)));
    EXPECT_EQ(test::ReadFileBytes(report), "codice=\nquantita=\nprezzo=\nnote=\n");

    Win32WindowSystem windows;
    ASSERT_TRUE(ActivateWindowByTitle(windows, title.c_str()));
    const HWND window = reinterpret_cast<HWND>(FoundWindow);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    EXPECT_STREQ(className, "OmbrivelaHostWindow");

    const unsigned long long before = test::NowMicroseconds();
    Tap('4');
    Tap('2');
    Tap(VK_TAB);
    Tap('7');
    ASSERT_TRUE(test::WaitFor([&] {
        return test::ReadFileBytes(report) == "codice=42\nquantita=7\nprezzo=\nnote=\n";
    })) << test::ReadFileBytes(report);
    ASSERT_TRUE(
        test::WaitFor([&] { return ParseKeyLog(test::ReadFileBytes(keylog)).size() >= 11; }));
    const unsigned long long after = test::NowMicroseconds();

    // Tab is taken by the dialog manager (no WM_CHAR) and moves the focus, so its key-up
    // reaches the next field.
    const std::vector<std::vector<std::string>> expected = {
        {"WM_KEYDOWN", "0x0034", "codice"},   {"WM_CHAR", "0x0034", "codice"},
        {"WM_KEYUP", "0x0034", "codice"},     {"WM_KEYDOWN", "0x0032", "codice"},
        {"WM_CHAR", "0x0032", "codice"},      {"WM_KEYUP", "0x0032", "codice"},
        {"WM_KEYDOWN", "0x0009", "codice"},   {"WM_KEYUP", "0x0009", "quantita"},
        {"WM_KEYDOWN", "0x0037", "quantita"}, {"WM_CHAR", "0x0037", "quantita"},
        {"WM_KEYUP", "0x0037", "quantita"},
    };
    const std::vector<KeyLine> lines = ParseKeyLog(test::ReadFileBytes(keylog));
    std::vector<std::vector<std::string>> seen;
    unsigned long long previous = before;
    for (const KeyLine& line : lines) {
        seen.push_back({line.message, line.wParam, line.field});
        // One clock across processes: the log can be set against the sender's own times.
        EXPECT_GE(line.micros, previous);
        previous = line.micros;
    }
    EXPECT_EQ(seen, expected);
    EXPECT_LE(previous, after);

    // Text that arrives without keys is reported too, as Windows-1252 bytes.
    HWND edit = nullptr;
    for (int i = 0; i < 4; ++i)
        edit = FindWindowExA(window, edit, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"citt\u00E0"));
    const std::string finalReport = "codice=42\nquantita=7\nprezzo=\nnote=citt\xE0\n";
    ASSERT_TRUE(test::WaitFor([&] { return test::ReadFileBytes(report) == finalReport; }))
        << test::ReadFileBytes(report);

    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(host.Process(), 15000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(host.Process(), &exitCode);
    EXPECT_EQ(exitCode, 0u);

    // Drained without waiting for the end of the pipe: under Wine the desktop process,
    // started on first window use, may inherit a copy of the write end and keep it open.
    std::string printed;
    DWORD available = 0;
    while (PeekNamedPipe(output.Get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        std::string chunk(available, '\0');
        DWORD read = 0;
        if (!ReadFile(output.Get(), chunk.data(), available, &read, nullptr) || read == 0)
            break;
        printed.append(chunk.data(), read);
    }
    EXPECT_EQ(printed, finalReport);
}

} // namespace
} // namespace pulsello
