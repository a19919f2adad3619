// The harness's own pieces that need no Wine: the probe protocol's escaping, text and path
// conversion, child processes and waiting.
#include "e2e/harness/paths.h"
#include "e2e/harness/subprocess.h"
#include "e2e/harness/wait.h"
#include "e2e/harness/winprobe_client.h"
#include "winprobe/probe_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pulsello::e2e {
namespace {

// Every escaped form must be free of spaces, tabs, CR and LF, so each field stays one
// whitespace-separated token, and it must unescape to the original text.
TEST(ProbeTextTest, EveryTextTravelsAsOneTokenAndComesBack) {
    struct Row {
        std::string text;
        std::string escaped;
    };
    // The rows cover the rules: a space becomes \s, tab, CR and LF become \t, \r and \n, a
    // backslash is doubled, '*' and control bytes become \x with two upper-case hex digits, bytes
    // above 0x7F pass unchanged, and empty stays empty.
    const Row rows[] = {
        {"Ombrivela", "Ombrivela"},
        {"a b", "a\\sb"},
        {"tab\there", "tab\\there"},
        {"line\r\nbreak", "line\\r\\nbreak"},
        {"back\\slash", "back\\\\slash"},
        {"*", "\\x2A"},
        {"\x01\x7F", "\\x01\\x7F"},
        {"gi\xC3\xA0 \xC3\xA8", "gi\xC3\xA0\\s\xC3\xA8"}, // UTF-8 passes unchanged
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.escaped);
        const std::string escaped = winprobe::EscapeField(row.text);
        EXPECT_EQ(escaped, row.escaped);
        EXPECT_EQ(escaped.find_first_of(" \t\r\n"), std::string::npos);
        std::string back;
        EXPECT_TRUE(winprobe::UnescapeField(escaped, back));
        EXPECT_EQ(back, row.text);
    }
}

TEST(ProbeTextTest, MalformedEscapesAreRefused) {
    // Each case is refused: a lone trailing backslash, an unknown escape letter, \x with fewer
    // than two hex digits, and a non-hex digit.
    for (const char* text : {"end\\", "\\q", "\\x4", "\\xG0", "\\x"}) {
        SCOPED_TRACE(text);
        std::string out;
        EXPECT_FALSE(winprobe::UnescapeField(text, out));
    }
}

TEST(TextConversionTest, Cp1252BecomesUtf8) {
    EXPECT_EQ(Cp1252ToUtf8("Pulsello \xE8 gi\xE0"), "Pulsello \xC3\xA8 gi\xC3\xA0");
    // Covers both ends of the 0x80–0x9F range, where Windows-1252 differs from Latin-1, and the
    // last byte, 0xFF.
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9F\xFF"), "\xE2\x82\xAC\xC5\xB8\xC3\xBF");
    EXPECT_EQ(Cp1252ToUtf8("plain"), "plain");
}

TEST(PathsTest, LinuxPathsAreOnDriveZ) {
    EXPECT_EQ(ToWindowsPath("/tmp/a b/x.txt"), "Z:\\tmp\\a b\\x.txt");
    // "." and ".." are resolved lexically, so /tmp/./a/../b becomes /tmp/b before the drive letter
    // and backslashes are applied.
    EXPECT_EQ(ToWindowsPath("/tmp/./a/../b"), "Z:\\tmp\\b");
}

// Runs a script through sh -c with the default options, so no pipes are set up.
ProcessOptions Shell(const std::string& script) {
    ProcessOptions options;
    options.argv = {"sh", "-c", script};
    return options;
}

TEST(SubprocessTest, ReportsExitCodesAndKills) {
    EXPECT_EQ(Subprocess::Start(Shell("exit 3")).WaitForExit(10s), 3);

    Subprocess sleeper = Subprocess::Start(Shell("sleep 30"));
    // A 100 ms deadline on a running process gives nullopt without killing it.
    EXPECT_EQ(sleeper.WaitForExit(100ms), std::nullopt);
    EXPECT_TRUE(sleeper.IsRunning());
    sleeper.Kill();
    EXPECT_FALSE(sleeper.IsRunning());
    // Death by signal 9 is reported as 128 + 9, the shell's convention, and a zero wait returns it
    // at once after Kill.
    EXPECT_EQ(sleeper.WaitForExit(0ms), 128 + 9);
}

// Whether a Linux process is still alive; a zombie waiting for its reaper counts as gone.
bool Alive(const std::string& pid) {
    // The stat line starts with the pid, the command and the state, so the third token is the
    // state. Opening or reading fails once the process is gone, which makes stat false.
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string ignored;
    std::string state;
    stat >> ignored >> ignored >> state;
    return stat && state != "Z";
}

TEST(SubprocessTest, KillEndsTheWholeProcessGroup) {
    // Wine programs run children of their own; a kill must not leave them behind.
    ProcessOptions options = Shell("sleep 30 & echo $!; wait");
    options.pipeStdout = true;
    Subprocess parent = Subprocess::Start(options);
    const std::optional<std::string> child = parent.ReadLine(10s);
    ASSERT_TRUE(child.has_value());
    ASSERT_TRUE(Alive(*child));
    parent.Kill();
    // The child can take a moment to die after the group is signalled, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return !Alive(*child); }, 10s));
}

TEST(SubprocessTest, PassesEnvironmentAndFolderAndReadsLinesWithADeadline) {
    ProcessOptions options =
        Shell("echo \"$PULSELLO_PROBE_VAR\"; pwd; read line; echo \"got $line\"; sleep 30");
    options.env = {{"PULSELLO_PROBE_VAR", "x y"}};
    options.workingDir = "/tmp";
    options.pipeStdin = true;
    options.pipeStdout = true;
    Subprocess process = Subprocess::Start(options);
    EXPECT_EQ(process.ReadLine(10s), "x y");
    EXPECT_EQ(process.ReadLine(10s), "/tmp");
    // The script is blocked on read until a line arrives on stdin, so a short deadline must give
    // nullopt.
    EXPECT_EQ(process.ReadLine(200ms), std::nullopt);
    process.WriteLine("hello");
    EXPECT_EQ(process.ReadLine(10s), "got hello");
}

TEST(SubprocessTest, RunCommandCollectsOutputAndRefusesToHang) {
    // stdout and stderr are collected into one output in the order they were written.
    const CommandResult result = RunCommand({"sh", "-c", "echo out; echo err >&2; exit 4"});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.output, "out\nerr\n");
    // The 200 ms limit makes RunCommand throw instead of waiting out the 30 s sleep.
    EXPECT_THROW(RunCommand({"sleep", "30"}, {}, 200ms), std::runtime_error);
}

TEST(WaitTest, WaitsForTheConditionOrTheDeadline) {
    int calls = 0;
    // The third call returns true; 1 ms is the poll interval.
    EXPECT_TRUE(WaitUntil([&] { return ++calls == 3; }, 10s, 1ms));
    EXPECT_EQ(calls, 3);

    calls = 0;
    // A zero timeout still evaluates the condition once before giving up.
    EXPECT_FALSE(WaitUntil([&] { return ++calls < 0; }, 0ms));
    EXPECT_EQ(calls, 1); // asked once even without time

    int value = 0;
    // WaitFor returns the first engaged optional: the second call gives 2.
    EXPECT_EQ(WaitFor(
                  [&]() -> std::optional<int> {
                      return ++value == 2 ? std::optional<int>(value) : std::nullopt;
                  },
                  10s, 1ms),
              2);
}

} // namespace
} // namespace pulsello::e2e
