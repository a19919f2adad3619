/*
 * Drives RunMainSequence through a recording StartupServices and checks the return value and the
 * exact list and order of service calls on each start-up path. Each test sets a few fields of
 * RecordingServices to steer the sequence (a folder error, a zero mutex handle, a last-error value
 * or a refused host) and then compares the whole call list, or its tail, with the expected steps.
 * The last test checks ExecutableFolder, whose result is the folder that the sequence passes to
 * ChangeCurrentFolder.
 */
#include "app/in_out_error.h"
#include "app/main_sequence.h"
#include "common/texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pulsello {
namespace {

// Records every call, with its arguments, in one list so that tests see the order.
class RecordingServices : public StartupServices {
public:
    std::string exeName = "C:\\Programmi\\Ombrivela\\Pulsello.exe";
    std::uint32_t folderError = 0; // non-zero: the folder change raises with this code
    // Returned by CreateNamedMutex, and zero in the tests of a failed creation. 0x44 shows up in
    // the recorded close as "CloseMutex 68" because std::to_string prints it in decimal.
    MutexHandle mutexHandle = 0x44;
    // Read right after the mutex is created. kErrorAlreadyExists there, with a handle, sends the
    // sequence to the already-running dialog.
    std::uint32_t lastError = 0;
    // When false, the sequence stops after HostAccepted and goes straight to closing the handle,
    // with no form and no Run.
    bool hostAccepted = true;

    // Each override appends its name, plus its arguments where it has any, so one vector
    // comparison checks both the steps and their order.
    std::vector<std::string> calls;

    std::string ExeName() override {
        calls.push_back("ExeName");
        return exeName;
    }
    void ChangeCurrentFolder(const std::string& folder) override {
        calls.push_back("ChangeCurrentFolder " + folder);
        if (folderError != 0) {
            // Thrown after the call is recorded, so a test can see that the folder change was
            // tried before the sequence stopped.
            throw InOutError(folderError);
        }
    }
    MutexHandle CreateNamedMutex(const char* name, bool initialOwner) override {
        calls.push_back(std::string("CreateNamedMutex ") + name +
                        (initialOwner ? " owned" : " not-owned"));
        return mutexHandle;
    }
    std::uint32_t LastError() override {
        calls.push_back("LastError");
        return lastError;
    }
    void ShowError(const std::string& text) override { calls.push_back("ShowError " + text); }
    bool HostAccepted() override {
        calls.push_back("HostAccepted");
        return hostAccepted;
    }
    void Initialize() override { calls.push_back("Initialize"); }
    void CreateMainForm() override { calls.push_back("CreateMainForm"); }
    void Run() override { calls.push_back("Run"); }
    void CloseMutex(MutexHandle handle) override {
        calls.push_back("CloseMutex " + std::to_string(handle));
    }
};

using Calls = std::vector<std::string>;

// The folder of exeName with its trailing backslash kept, as ExecutableFolder yields it.
const std::string kChangeFolder = "ChangeCurrentFolder C:\\Programmi\\Ombrivela\\";
// The guard is named Pulsello and is requested as initially owned.
const std::string kCreateMutex = "CreateNamedMutex Pulsello owned";

TEST(MainSequenceTest, NormalRunGoesThroughEveryStepInOrder) {
    RecordingServices services;
    EXPECT_EQ(RunMainSequence(services), 0);
    EXPECT_EQ(services.calls,
              (Calls{"ExeName", kChangeFolder, kCreateMutex, "LastError", "HostAccepted",
                     "Initialize", "CreateMainForm", "Run", "CloseMutex 68"}));
}

TEST(MainSequenceTest, AlreadyRunningShowsOneDialogAndSkipsToClosing) {
    RecordingServices services;
    services.lastError = kErrorAlreadyExists;
    EXPECT_EQ(RunMainSequence(services), 0);
    // The dialog text is compared byte for byte: "\xE8" and "\xE0" are single 1252 bytes.
    EXPECT_EQ(services.calls,
              (Calls{"ExeName", kChangeFolder, kCreateMutex, "LastError",
                     "ShowError Pulsello \xE8 gi\xE0 in esecuzione", "CloseMutex 68"}));
}

// With a zero handle, none of the listed last-error values stops the start: the full run follows,
// and CloseMutex is never called because there is no handle to close.
TEST(MainSequenceTest, FailedMutexCreationGoesOnUnguardedAndClosesNothing) {
    for (const std::uint32_t error : {0u, 5u, 6u, 1450u}) {
        SCOPED_TRACE(error);
        RecordingServices services;
        services.mutexHandle = 0;
        services.lastError = error;
        EXPECT_EQ(RunMainSequence(services), 0);
        EXPECT_EQ(services.calls, (Calls{"ExeName", kChangeFolder, kCreateMutex, "LastError",
                                         "HostAccepted", "Initialize", "CreateMainForm", "Run"}));
    }
}

// A last error other than kErrorAlreadyExists, with a valid handle, is not taken as a second copy:
// Run still happens, and the handle is closed after it.
TEST(MainSequenceTest, OtherLastErrorWithAHandleStillRunsAndCloses) {
    RecordingServices services;
    services.lastError = 87;
    EXPECT_EQ(RunMainSequence(services), 0);
    EXPECT_EQ(services.calls.back(), "CloseMutex 68");
    EXPECT_EQ(services.calls.at(services.calls.size() - 2), "Run");
}

TEST(MainSequenceTest, RefusedHostShowsNoFormAndClosesTheHandle) {
    RecordingServices services;
    services.hostAccepted = false;
    EXPECT_EQ(RunMainSequence(services), 0);
    EXPECT_EQ(services.calls, (Calls{"ExeName", kChangeFolder, kCreateMutex, "LastError",
                                     "HostAccepted", "CloseMutex 68"}));
}

// RunMainSequence lets the InOutError from ChangeCurrentFolder escape. Nothing after the folder
// change is called, not even the mutex creation.
TEST(MainSequenceTest, FolderFailureEscapesBeforeAnythingElseRuns) {
    RecordingServices services;
    services.folderError = 206;
    try {
        RunMainSequence(services);
        FAIL() << "the I/O error was swallowed";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.ErrorCode(), 206u);
        EXPECT_STREQ(error.ClassName(), "EInOutError");
    }
    EXPECT_EQ(services.calls, (Calls{"ExeName", kChangeFolder}));
}

TEST(MainSequenceTest, ExecutableFolderKeepsTheTrailingBackslash) {
    struct Row {
        const char* exePath;
        const char* folder;
    };
    // Everything up to and including the last backslash is kept, and a path with no backslash
    // gives an empty folder. For example, "C:\\dir/sub/Pulsello.exe" is cut after "C:\\", giving
    // "C:\\".
    const Row rows[] = {
        {"C:\\Programmi\\Ombrivela\\Pulsello.exe", "C:\\Programmi\\Ombrivela\\"},
        // At a drive's root the backslash is what makes it the root, not the drive's
        // current folder.
        {"C:\\Pulsello.exe", "C:\\"},
        {"\\\\server\\share\\Pulsello.exe", "\\\\server\\share\\"},
        {"Z:\\tmp\\a.b\\Pulsello.v2.exe", "Z:\\tmp\\a.b\\"},
        // Only the backslash separates: a slash or a drive colon stays in the file name.
        {"C:\\dir/sub/Pulsello.exe", "C:\\"},
        {"C:Pulsello.exe", ""},
        {"Pulsello.exe", ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exePath);
        EXPECT_EQ(ExecutableFolder(row.exePath), row.folder);
    }
}

} // namespace
} // namespace pulsello
