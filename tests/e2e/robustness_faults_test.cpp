// Faults from outside that the real Pulsello.exe must survive under Wine: a host executable
// that is no program or only part of one, a host window with an overlong title, the host
// going away between two taps and coming back, and a position file that cannot be written
// (read-only file, read-only folder, path too long). Each ends in the designed message or
// error box, and the keypad goes on working where it stays open.
#include "common/texts.h"
#include "e2e/harness/files.h"
#include "e2e/harness/message_boxes.h"
#include "e2e/harness/pulsello_test.h"
#include "e2e/harness/tap_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace pulsello::e2e {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr const char* kPositionFile = "Pulsello.ini";
constexpr const char* kCrashHandler = "winedbg.exe";
constexpr std::size_t kMaxPath = 260;
constexpr Milliseconds kTimeout = 10s;

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The file offset and size of a PE file's resource section.
std::pair<std::size_t, std::size_t> ResourceSection(const std::string& pe) {
    const std::size_t header = ReadU32(pe, 0x3C);
    const std::size_t sections = static_cast<unsigned char>(pe[header + 6]) |
                                 static_cast<unsigned char>(pe[header + 7]) << 8;
    const std::size_t optionalSize = static_cast<unsigned char>(pe[header + 20]) |
                                     static_cast<unsigned char>(pe[header + 21]) << 8;
    const std::size_t table = header + 24 + optionalSize;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t entry = table + i * 40;
        if (pe.compare(entry, 6, ".rsrc\0", 6) == 0) {
            return {ReadU32(pe, entry + 20), ReadU32(pe, entry + 16)};
        }
    }
    throw std::runtime_error("the host executable has no resource section");
}

// The sections and keys of a profile file, as "[section] key=value" lines.
std::vector<std::string> ProfileEntries(const std::string& text) {
    std::vector<std::string> entries;
    std::string section;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            section = line;
        } else {
            entries.push_back(section + " " + line);
        }
    }
    return entries;
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Makes a file or folder read-only for as long as it lives. The Windows read-only attribute
// is what Wine keeps in the Unix write permission bits (attrib +r clears them), and a folder
// is read-only on Windows by its permissions; both stop an ordinary user. Root writes through
// permission bits, so when the tests run as root the file system's immutable flag makes the
// file or folder read-only for root as well.
class ReadOnly {
public:
    explicit ReadOnly(std::filesystem::path path) : path_(std::move(path)) {
        namespace fs = std::filesystem;
        fs::permissions(path_,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        if (geteuid() == 0) {
            const CommandResult result = RunCommand({"chattr", "+i", path_.string()});
            immutable_ = result.exitCode == 0;
            problem_ = immutable_ ? "" : "running as root, and chattr +i failed: " + result.output;
        }
    }
    ~ReadOnly() { Lift(); }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

    // Empty when the path is read-only even for this user; else why not.
    const std::string& Problem() const { return problem_; }

    void Lift() {
        if (immutable_) {
            RunCommand({"chattr", "-i", path_.string()});
            immutable_ = false;
        }
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    }

private:
    std::filesystem::path path_;
    bool immutable_ = false;
    std::string problem_;
};

class RobustnessTest : public PulselloTest {
protected:
    RobustnessTest() : PulselloTest({kPulselloExe, kHostGood}) {}

    // No crash handler started, and no box of any process but `expected`.
    static void ExpectNoCrash(std::optional<Hwnd> expected = std::nullopt) {
        for (const ProcessInfo& process : Probe().Processes()) {
            EXPECT_NE(process.exe, kCrashHandler) << "a program crashed";
        }
        for (const Dialog& dialog : Probe().Dialogs()) {
            if (!expected || dialog.window.hwnd != *expected) {
                ADD_FAILURE() << "unexpected box \"" << dialog.window.text << "\": \""
                              << dialog.text << "\"";
            }
        }
    }

    // Closes the keypad while its file cannot be written: the error box, which OK dismisses,
    // and the keypad stays where it was, open and typing.
    static void CloseFailsAndTheKeypadStays(RunningKeypad& keypad, RunningHost& host,
                                            const std::filesystem::path& file,
                                            std::string_view key) {
        Probe().Close(keypad.window.hwnd);
        const std::optional<Dialog> box = Probe().WaitForDialog(kTimeout, keypad.pid);
        ASSERT_TRUE(box.has_value()) << "the close went through: " << keypad.process.Log();
        ExpectWriteErrorBox(Probe(), *box, file);
        ExpectNoCrash(box->window.hwnd);
        ASSERT_NO_FATAL_FAILURE(DismissAndExpectNoDialog(Probe(), *box, keypad));
        ASSERT_TRUE(keypad.process.IsRunning()) << keypad.process.Log();
        const std::optional<WindowInfo> now = Probe().Info(keypad.window.hwnd);
        ASSERT_TRUE(now.has_value());
        EXPECT_TRUE(now->visible);
        EXPECT_EQ(now->rect, keypad.window.rect);
        const std::string typed = host.FirstField() + std::string(key);
        keypad.Tap(Input(), key);
        EXPECT_TRUE(host.WaitForFirstField(typed, kTimeout))
            << "the field holds \"" << host.FirstField() << "\"";
    }
};

// A host executable that is no program, or only the start of one, reads as no host: the
// first refusal, no keypad, an orderly end, and nothing crashes on the way.
TEST_F(RobustnessTest, BrokenHostExecutableReadsAsNoHostWithoutACrash) {
    const std::string pe = ReadFile(WindowsBinary(kHostGood));
    ASSERT_GT(pe.size(), 4096u);
    const auto [resources, resourceSize] = ResourceSection(pe);
    ASSERT_LT(resources + resourceSize, pe.size());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a text file", "Ombrivela 2.1.0.450\r\nFileVersion 2.1.0.450\r\n"},
        {"the first 1 KiB of the host", pe.substr(0, 1024)},
        {"the first 4 KiB of the host", pe.substr(0, 4096)},
        {"the host cut inside its resources", pe.substr(0, resources + resourceSize / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallFolder install("");
        WriteFile(install.HostExe(), c.bytes);

        PulselloCopy copy = StartPulsello(Probe(), install.PulselloExe());
        const std::optional<Dialog> refusal = Probe().WaitForDialog(kProgramStartTimeout, copy.pid);
        ASSERT_TRUE(refusal.has_value()) << copy.process.Log();
        EXPECT_EQ(refusal->text, Cp1252ToUtf8(texts::kNotInHostFolder));
        EXPECT_EQ(refusal->window.text, texts::kErrorDialogCaption);
        EXPECT_TRUE(HasIcon(Probe(), *refusal));
        ExpectNoCrash(refusal->window.hwnd);
        for (const WindowInfo& window : VisibleWindowsOf(Probe(), copy.pid)) {
            EXPECT_EQ(window.hwnd, refusal->window.hwnd) << window.className;
        }
        Probe().PressButton(*refusal, texts::kOkButton);
        EXPECT_EQ(copy.process.WaitForExit(kProgramEndTimeout), 0) << copy.process.Log();
        ExpectNoCrash();
    }
}

// The whole-title lookup misses a 300-character title; the walk over the windows finds it by
// its first characters, reading no more of it than its buffer holds.
TEST_F(RobustnessTest, HostWithA300CharacterTitleIsFoundByItsBeginning) {
    std::string title = texts::kHostWindowTitle;
    while (title.size() < 300) {
        title += " - Movimenti di magazzino";
    }
    title.resize(300);
    RunningHost host = RunningHost::Start(Probe(), {.args = {"--title", title}});
    ASSERT_EQ(host.Window().text, title);
    InstallFolder install(kHostGood);
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());

    for (const char* key : {"7", "10"}) {
        SCOPED_TRACE(key);
        const std::string typed = host.FirstField() + key;
        keypad.Tap(Input(), key);
        EXPECT_TRUE(host.WaitForFirstField(typed, kTimeout))
            << "the field holds \"" << host.FirstField() << "\"";
    }
    EXPECT_THAT(Probe().Dialogs(keypad.pid), IsEmpty());
    keypad.process.Kill();
}

// The host closes between two taps: the next tap shows the one message and types nothing;
// once the host is back, taps type into it again.
TEST_F(RobustnessTest, HostClosingBetweenTwoTapsGivesOneMessageUntilItIsBack) {
    InstallFolder install(kHostGood);
    std::optional<RunningHost> host = RunningHost::Start(Probe());
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());
    keypad.Tap(Input(), "4");
    ASSERT_TRUE(host->WaitForFirstField("4", kTimeout)) << "\"" << host->FirstField() << "\"";
    EXPECT_EQ(host->Close(Probe(), kProgramEndTimeout), 0);
    host.reset();

    keypad.Tap(Input(), "5");
    const std::optional<Dialog> message = Probe().WaitForDialog(kTimeout, keypad.pid);
    ASSERT_TRUE(message.has_value()) << "no message for the vanished host";
    ASSERT_NO_FATAL_FAILURE(ExpectHostNotRunningMessage(Probe(), *message));
    // The message is modal: a tap while it is up reaches nothing.
    EXPECT_FALSE(Probe().Info(keypad.window.hwnd)->enabled);
    keypad.Tap(Input(), "6");
    WaitUntilIdle(Probe(), keypad.window.hwnd);
    EXPECT_EQ(Probe().Dialogs(keypad.pid).size(), 1u);
    ExpectNoCrash(message->window.hwnd);

    ASSERT_NO_FATAL_FAILURE(DismissAndExpectNoDialog(Probe(), *message, keypad));
    ASSERT_TRUE(keypad.process.IsRunning()) << keypad.process.Log();
    EXPECT_TRUE(Probe().Info(keypad.window.hwnd)->enabled);

    host = RunningHost::Start(Probe());
    keypad.Tap(Input(), "8");
    EXPECT_TRUE(host->WaitForFirstField("8", kTimeout)) << "\"" << host->FirstField() << "\"";
    EXPECT_THAT(Probe().Dialogs(keypad.pid), IsEmpty());
    ExpectNoCrash();
    keypad.process.Kill();
}

// A position file that cannot be written: the close shows the error box and the keypad stays
// open and typing; once the fault is gone, the next close writes the file and ends the run.
TEST_F(RobustnessTest, ReadOnlyPositionFileOrFolderKeepsTheKeypadOpenUntilItCanWrite) {
    RunningHost host = RunningHost::Start(Probe());
    const struct {
        const char* what;
        const char* before; // the position file before the run; nullptr for none
        bool folderReadOnly;
        std::vector<std::string> otherEntries; // kept by the successful write
    } cases[] = {
        {"read-only file",
         "[Altro]\r\nChiave=valore\r\n[Pos]\r\nWidth=1\r\nTop=2\r\n",
         false,
         {"[Altro] Chiave=valore"}},
        {"read-only folder", nullptr, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallFolder install(kHostGood);
        const std::filesystem::path file = install.File(kPositionFile);
        if (c.before != nullptr) {
            WriteFile(file, c.before);
        }
        ReadOnly readOnly(c.folderReadOnly ? install.Dir() : file);
        if (!readOnly.Problem().empty()) {
            GTEST_SKIP() << "cannot make the " << c.what << " read-only: " << readOnly.Problem();
        }
        RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());

        CloseFailsAndTheKeypadStays(keypad, host, file, "9");
        if (c.before != nullptr) {
            EXPECT_EQ(ReadFile(file), c.before);
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
        }

        readOnly.Lift();
        Probe().Close(keypad.window.hwnd);
        EXPECT_EQ(keypad.process.WaitForExit(kProgramEndTimeout), 0) << keypad.process.Log();
        std::vector<std::string> expected = c.otherEntries;
        expected.push_back("[Pos] Width=" + std::to_string(keypad.window.rect.left));
        expected.push_back("[Pos] Top=" + std::to_string(keypad.window.rect.top));
        const std::string written = ReadFile(file);
        EXPECT_EQ(ProfileEntries(written), expected) << written;
    }
}

// A program folder deep enough that the position file's path reaches the platform's path
// limit while the program still starts there: the write must fail as any other, and leave
// nothing behind in the folder.
TEST_F(RobustnessTest, PositionFilePathTooLongFailsLikeAnyUnwritableFile) {
    RunningHost host = RunningHost::Start(Probe());
    InstallFolder install(kHostGood);
    std::filesystem::path deep = install.Dir();
    while (ToWindowsPath(deep / kPositionFile).size() < kMaxPath) {
        deep /= "cartella";
    }
    std::filesystem::create_directories(deep);
    for (const char* name : {kPulselloExe, kHostExe}) {
        std::filesystem::copy_file(install.File(name), deep / name);
    }
    const std::filesystem::path file = deep / kPositionFile;
    RunningKeypad keypad = StartKeypad(Probe(), deep / kPulselloExe);

    CloseFailsAndTheKeypadStays(keypad, host, file, "3");
    EXPECT_THAT(FileNames(deep), UnorderedElementsAre(kPulselloExe, kHostExe));
    // A later close tries again, and fails again.
    CloseFailsAndTheKeypadStays(keypad, host, file, "2");
    EXPECT_THAT(FileNames(deep), UnorderedElementsAre(kPulselloExe, kHostExe));
    keypad.process.Kill();
}

} // namespace
} // namespace pulsello::e2e
