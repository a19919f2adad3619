/*
 * Checks how the keypad keeps its position in a file beside the executable. PositionFilePath turns
 * the executable's path into the profile path, FormatInteger renders each coordinate, and
 * WritePositionFile writes both through a profile service whose calls RecordingProfiles logs in
 * order. The FormClose tests run the same write through a KeypadWindow built over FakeWindow and
 * FakeComponents and created with FormCreate. They check that a failed write comes out as Error
 * without touching the window or the collapsed state, so that a later close can write again from
 * the start.
 */
#include "keypad/position_file.h"

#include "common/error.h"
#include "keypad/keypad_window.h"
#include "keypad_fakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace pulsello {
namespace {

using fakes::FakeComponents;
using fakes::FakeWindow;
using fakes::RecordingProfiles;

using Log = std::vector<std::string>;

// Only the extension of the last path component changes, whatever its case. Dots in folder names
// stay, a name with no extension gets .ini appended, and a trailing dot takes the extension, so
// "Pulsello." becomes "Pulsello.ini". Backslash, forward-slash and UNC paths are all split at
// their last separator, and a byte outside ASCII in a folder name passes through unchanged.
TEST(PositionFilePathTest, ChangesTheExecutablesExtension) {
    struct Case {
        const char* executable;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\Ombrivela\\Pulsello.exe", "C:\\Ombrivela\\Pulsello.ini"},
        {"C:\\Ombrivela\\Tastiera.EXE", "C:\\Ombrivela\\Tastiera.ini"}, // follows a rename
        {"C:\\Ombrivela\\Pulsello.v2.exe", "C:\\Ombrivela\\Pulsello.v2.ini"},
        {"C:\\Ombrivela 5.1\\Pulsello", "C:\\Ombrivela 5.1\\Pulsello.ini"},
        {"C:\\Ombrivela 5.1\\Pulsello.exe", "C:\\Ombrivela 5.1\\Pulsello.ini"},
        {"C:/Program Files/v.2/Pulsello", "C:/Program Files/v.2/Pulsello.ini"},
        {"\\\\server\\share.d\\Pulsello.exe", "\\\\server\\share.d\\Pulsello.ini"},
        {"C:\\Ombrivela\\Pulsello.", "C:\\Ombrivela\\Pulsello.ini"},
        {"C:\\Programmi\\Citt\xE0\\Pulsello.exe", "C:\\Programmi\\Citt\xE0\\Pulsello.ini"},
    };
    for (const Case& c : cases) {
        // Labels each failure with its input path, since every case shares one test body.
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(PositionFilePath(c.executable), c.expected);
    }
}

// The two int32 extremes give the longest outputs. The minimum has no positive counterpart of the
// same type, so this checks that its text still comes out whole.
TEST(FormatIntegerTest, WritesPlainDecimal) {
    struct Case {
        std::int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {55, "55"},
        {1870, "1870"},
        {-8, "-8"},
        {-1850, "-1850"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatInteger(c.value), c.text);
    }
}

// Left goes under the key Width in section [Pos], then Top follows, and the profile is released
// after the last write. The log records every call in the order it was made.
TEST(WritePositionFileTest, WritesLeftAsWidthThenTopThenReleases) {
    RecordingProfiles profiles;
    WritePositionFile(profiles, "C:\\Ombrivela\\Pulsello.ini", -1850, 55);
    const Log expected = {"open C:\\Ombrivela\\Pulsello.ini", "write [Pos] Width=-1850",
                          "write [Pos] Top=55", "release"};
    EXPECT_EQ(profiles.log, expected);
}

// Failing at Width must skip the Top write. The release still follows the open, and the Error
// names the profile path.
TEST(WritePositionFileTest, AFailedWriteStopsBeforeTopAndStillReleases) {
    RecordingProfiles profiles;
    profiles.failAtKey = "Width";
    try {
        WritePositionFile(profiles, "C:\\Ombrivela\\Pulsello.ini", 1870, 55);
        // Reached only if WritePositionFile returned normally.
        FAIL() << "the failed write did not propagate";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Unable to write to C:\\Ombrivela\\Pulsello.ini");
    }
    EXPECT_EQ(profiles.log, (Log{"open C:\\Ombrivela\\Pulsello.ini", "release"}));
}

// Each path lacks a folder: one is a bare extension, one a bare name, and one has a drive but no
// separator. The write fails before any open, so the log stays empty, and the message is built
// from the path exactly as given.
TEST(WritePositionFileTest, APathWithoutAFolderFailsLikeAnyOtherWrite) {
    // The profile service would put such a file in the Windows folder: the close must report
    // it rather than end as if the position had been kept.
    for (const std::string path : {".ini", "Pulsello.ini", "C:Pulsello.ini"}) {
        SCOPED_TRACE(path);
        RecordingProfiles profiles;
        try {
            WritePositionFile(profiles, path, 1870, 55);
            ADD_FAILURE() << "a path without a folder was taken as written";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), "Unable to write to " + path);
        }
        EXPECT_TRUE(profiles.log.empty());
    }
}

TEST(FormCloseTest, WritesTheWindowsTopLeftCornerBesideTheExecutable) {
    FakeWindow window;
    FakeComponents keys{{}};
    KeypadWindow keypad(window, keys);
    keypad.FormCreate();
    RecordingProfiles profiles;
    keypad.FormClose(profiles, "C:\\Ombrivela\\Pulsello.exe");
    const Log expected = {"open C:\\Ombrivela\\Pulsello.ini", "write [Pos] Width=1870",
                          "write [Pos] Top=55", "release"};
    EXPECT_EQ(profiles.log, expected);
}

TEST(FormCloseTest, AFailedWriteLeavesTheKeypadAsItWas) {
    FakeWindow window;
    FakeComponents keys{{}};
    KeypadWindow keypad(window, keys);
    keypad.FormCreate();
    // Collapsing first and then clearing the window log lets the test prove that the failed close
    // makes no window calls and leaves the keypad collapsed.
    keypad.CollapseKeypad();
    window.log.clear();
    RecordingProfiles profiles;
    profiles.failAtKey = "Width";
    EXPECT_THROW(keypad.FormClose(profiles, "C:\\Ombrivela\\Pulsello.exe"), Error);
    EXPECT_TRUE(window.log.empty());
    EXPECT_TRUE(keypad.Collapsed());
    // A later close tries again from the start.
    profiles.failAtKey.clear();
    // Clearing the log makes the retry's expected sequence start at its own open. The coordinates
    // written are the same as before collapsing.
    profiles.log.clear();
    keypad.FormClose(profiles, "C:\\Ombrivela\\Pulsello.exe");
    const Log expected = {"open C:\\Ombrivela\\Pulsello.ini", "write [Pos] Width=1870",
                          "write [Pos] Top=55", "release"};
    EXPECT_EQ(profiles.log, expected);
}

} // namespace
} // namespace pulsello
