#include "ui/app_title.h"

#include <gtest/gtest.h>

#include <string>

namespace pulsello {
namespace {

struct Case {
    const char* path;
    const char* title;
};

const Case kCases[] = {
    {"C:\\Programmi\\Ombrivela\\Pulsello.exe", "Pulsello"},
    {"C:\\PULSELLO.EXE", "Pulsello"},
    {"pulsello.exe", "pulsello"}, // the first character keeps its case
    {"Z:/work/bin/Host_Win_Tests.exe", "Host_win_tests"},
    {"C:\\a.b\\Tastiera.Nuova.exe", "Tastiera"}, // the first dot of the file name, not the path
    {"C:Pulsello.exe", "Pulsello"},
    {"C:\\Pulsello", "Pulsello"},
    {"C:\\.hidden.exe", ""},
    {"", ""},
    // Windows-1252 capitals lower-case, the multiplication sign and lower-case bytes stay.
    {"C:\\\xC0\xC8\xD7\xD6\xDE\x8A\x8C\x8E\x9F\xE0.exe",
     "\xC0\xE8\xD7\xF6\xFE\x9A\x9C\x9E\xFF\xE0"},
    {"C:\\\xC9LITE.exe", "\xC9lite"},
};

TEST(DefaultApplicationTitle, FileNameUpToTheFirstDotLowerCasedAfterTheFirstCharacter) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DefaultApplicationTitle(c.path), std::string(c.title));
    }
}

} // namespace
} // namespace pulsello
