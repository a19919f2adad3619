/*
 * Tests the host version check against VersionInfoModel, which serves version resources and
 * records the queries made. The check reads FileVersion from the Italian string table of
 * ombrivela.exe in the program's own folder, and GetFileVersionText prefixes the text with "v.".
 * The field after the last dot becomes the build under the strict integer rules. A build of 444 or
 * more is accepted. Any other nonzero build shows the update message through RecordingErrorDialog,
 * while 0, which also stands for a missing or unreadable value, shows the installation message.
 */
#include "host/version_check.h"
#include "host/version_info_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace pulsello {
namespace {

// Written out here rather than taken from the texts header, so a changed byte there shows.
const std::string kFirstMessage = "Pulsello deve essere installato nella cartella di Ombrivela";
const std::string kSecondMessage = "Per poter usare Pulsello devi aggiornare Ombrivela";
// The Italian table under code page 1252; the same key in another language or code page is not
// read.
const std::string kFileVersionPath = "StringFileInfo\\041004E4\\FileVersion";
// Beside the model's own executable, C:\Pulsello\Pulsello.exe.
const std::string kHostPath = "C:\\Pulsello\\ombrivela.exe";

// Each verdict maps to the dialog contents checked in ExpectVerdict.
enum class Verdict { Accepted, NotInHostFolder, TooOld };

struct Case {
    std::string fileVersion;
    std::string text;
    // The expected GetBuildNumber result; 0 also means the value could not be read.
    std::int32_t build;
    Verdict verdict;
};

// $1BC is 444, the lowest accepted build, and 0x1BB is 443, so hex spellings cross the limit the
// same way decimals do. $FFFFFFFF wraps to -1 and is refused as too old.
const Case kCases[] = {
    {"1.0.0.450", "v.1.0.0.450", 450, Verdict::Accepted},
    {"2.1.0.450", "v.2.1.0.450", 450, Verdict::Accepted},
    {"1.0.0.444", "v.1.0.0.444", 444, Verdict::Accepted},
    {"1.0.0.443", "v.1.0.0.443", 443, Verdict::TooOld},
    {"7", "v.7", 7, Verdict::TooOld},
    {"1.0.0.$1BC", "v.1.0.0.$1BC", 444, Verdict::Accepted},
    {"1.0.0.0x1BB", "v.1.0.0.0x1BB", 443, Verdict::TooOld},
    {"1.0.0.-3", "v.1.0.0.-3", -3, Verdict::TooOld},
    {"1.0.0.$FFFFFFFF", "v.1.0.0.$FFFFFFFF", -1, Verdict::TooOld},
    {"1.0.0. 450", "v.1.0.0. 450", 450, Verdict::Accepted},
    {"1.0.0.0450", "v.1.0.0.0450", 450, Verdict::Accepted},
    {"1.0.0.2147483647", "v.1.0.0.2147483647", 2147483647, Verdict::Accepted},
    // Every unreadable build is 0 and so the first message.
    {"1.0.0.", "v.1.0.0.", 0, Verdict::NotInHostFolder},
    {"1.0.0.450 ", "v.1.0.0.450 ", 0, Verdict::NotInHostFolder},
    {"1.0.0.45a", "v.1.0.0.45a", 0, Verdict::NotInHostFolder},
    {"1.0.0.99999999999", "v.1.0.0.99999999999", 0, Verdict::NotInHostFolder},
    {"1, 0, 0, 450", "v.1, 0, 0, 450", 0, Verdict::NotInHostFolder},
    {"1.0.0.0", "v.1.0.0.0", 0, Verdict::NotInHostFolder},
    {"", "v.", 0, Verdict::NotInHostFolder},
};

// An accepted build shows nothing; each refusal shows exactly one message.
void ExpectVerdict(const RecordingErrorDialog& dialog, bool accepted, Verdict verdict) {
    switch (verdict) {
    case Verdict::Accepted:
        EXPECT_TRUE(accepted);
        EXPECT_TRUE(dialog.shown.empty());
        break;
    case Verdict::NotInHostFolder:
        EXPECT_FALSE(accepted);
        EXPECT_EQ(dialog.shown, std::vector<std::string>{kFirstMessage});
        break;
    case Verdict::TooOld:
        EXPECT_FALSE(accepted);
        EXPECT_EQ(dialog.shown, std::vector<std::string>{kSecondMessage});
        break;
    }
}

TEST(HostVersion, JudgesTheBuildFromTheItalianFileVersion) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("FileVersion \"" + c.fileVersion + "\"");
        VersionInfoModel model;
        // A ProductVersion in the same table must not be read in place of FileVersion.
        model.AddFile(kHostPath, {{kFileVersionPath, c.fileVersion},
                                  {VersionInfoModel::ItalianPath("ProductVersion"), "9.9"}});
        EXPECT_EQ(GetFileVersionText(model, kHostPath), c.text);
        EXPECT_EQ(GetBuildNumber(model, kHostPath), c.build);

        RecordingErrorDialog dialog;
        const bool accepted = CheckHostVersion(model, dialog);
        ExpectVerdict(dialog, accepted, c.verdict);
    }
}

TEST(HostVersion, EveryWayOfNotFindingTheValueGivesTheFirstMessage) {
    struct Setup {
        const char* name;
        std::optional<VersionInfoModel::StringTable> table; // nullopt: no file
    };
    // None of these setups holds the exact Italian FileVersion path, so each gives empty text,
    // build 0 and the first message.
    const Setup setups[] = {
        {"no host executable", std::nullopt},
        {"no version resource", VersionInfoModel::StringTable{}},
        {"US English only",
         VersionInfoModel::StringTable{{"StringFileInfo\\040904E4\\FileVersion", "2.1.0.450"}}},
        {"Italian under another code page",
         VersionInfoModel::StringTable{{"StringFileInfo\\041004B0\\FileVersion", "2.1.0.450"}}},
        {"Italian table without FileVersion",
         VersionInfoModel::StringTable{
             {VersionInfoModel::ItalianPath("ProductVersion"), "2.1.0.450"}}},
    };
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        VersionInfoModel model;
        if (s.table)
            model.AddFile(kHostPath, *s.table);
        EXPECT_EQ(GetFileVersionText(model, kHostPath), "");
        RecordingErrorDialog dialog;
        EXPECT_FALSE(CheckHostVersion(model, dialog));
        EXPECT_EQ(dialog.shown, std::vector<std::string>{kFirstMessage});
    }
}

TEST(HostVersion, DrivesThePlatformAsTheResourceFormatNeeds) {
    VersionInfoModel model;
    model.AddFile(kHostPath, {{kFileVersionPath, "2.1.0.450"}});
    RecordingErrorDialog dialog;
    ASSERT_TRUE(CheckHostVersion(model, dialog));

    // One size query for the host and one value query for the FileVersion path. The block given to
    // GetVersionInfo must be zero-filled and exactly the size the size query reported.
    EXPECT_EQ(model.sizeQueries, std::vector<std::string>{kHostPath});
    EXPECT_EQ(model.valueQueries, std::vector<std::string>{kFileVersionPath});
    EXPECT_TRUE(model.blockWasZeroFilled);
    EXPECT_EQ(model.lastBlockSize, model.GetVersionInfoSize(kHostPath.c_str()));
}

TEST(HostVersion, OnlyTheHostInTheProgramsOwnFolderIsJudged) {
    struct Case {
        const char* name;
        std::string ownPath;
        std::vector<std::string> hosts; // files holding a good build
        std::vector<std::string> expectedQueries;
        bool accepted;
    };
    const Case cases[] = {
        {"beside the program",
         "C:\\Programmi\\Ombrivela\\Pulsello.exe",
         {"C:\\Programmi\\Ombrivela\\ombrivela.exe"},
         {"C:\\Programmi\\Ombrivela\\ombrivela.exe"},
         true},
        // What the version service would find for a bare name on the search path, or in the
        // current folder, does not count.
        {"only where a bare name would be found",
         "C:\\Programmi\\Pulsello\\Pulsello.exe",
         {"ombrivela.exe", "C:\\Windows\\ombrivela.exe"},
         {"C:\\Programmi\\Pulsello\\ombrivela.exe"},
         false},
        {"a folder written with slashes",
         "//server/share/Pulsello.exe",
         {"//server/share/ombrivela.exe"},
         {"//server/share/ombrivela.exe"},
         true},
        // With no folder to look in, nothing is asked for at all.
        {"own path unknown", "", {"ombrivela.exe"}, {}, false},
        {"own path relative to a drive",
         "C:Pulsello.exe",
         {"C:ombrivela.exe", "ombrivela.exe"},
         {},
         false},
    };
    // The own executable path sets the only folder searched. A host elsewhere, even one a bare
    // name would find, is never queried, and with no usable folder nothing is queried and the
    // first message is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionInfoModel model;
        model.ownExecutablePath = c.ownPath;
        for (const std::string& host : c.hosts)
            model.AddFile(host, {{kFileVersionPath, "2.1.0.450"}});
        RecordingErrorDialog dialog;
        EXPECT_EQ(CheckHostVersion(model, dialog), c.accepted);
        EXPECT_EQ(model.sizeQueries, c.expectedQueries);
        const std::vector<std::string> expectedShown =
            c.accepted ? std::vector<std::string>{} : std::vector<std::string>{kFirstMessage};
        EXPECT_EQ(dialog.shown, expectedShown);
    }
}

TEST(HostVersion, EmptyFileNameReadsTheProgramsOwnExecutable) {
    VersionInfoModel model;
    model.ownExecutablePath = "C:\\Programmi\\Ombrivela\\Pulsello.exe";
    model.AddFile(model.ownExecutablePath, {{kFileVersionPath, "1.0.0.12"}});
    // An empty name becomes the own executable path before the size query.
    EXPECT_EQ(GetFileVersionText(model, ""), "v.1.0.0.12");
    EXPECT_EQ(model.sizeQueries, std::vector<std::string>{model.ownExecutablePath});
}

// A value the platform leaves unterminated at the very end of the block is read up to the
// block's end and no further.
class UnterminatedValueSource : public VersionInfoSource {
public:
    // The block holds exactly the eight value bytes, leaving no room for a terminating zero.
    std::uint32_t GetVersionInfoSize(const char*) override { return 8; }
    bool GetVersionInfo(const char*, std::span<char> block) override {
        std::memcpy(block.data(), "1.0.0.45", 8);
        return true;
    }
    // Returns the block start, so the value runs right up to the block's last byte.
    const char* QueryValue(std::span<char> block, const char*) override { return block.data(); }
    std::string OwnExecutablePath() override { return "self.exe"; }
};

TEST(HostVersion, ValueReadStopsAtTheEndOfTheBlock) {
    UnterminatedValueSource source;
    // Reading stops after 8 bytes, giving "v.1.0.0.45" and build 45.
    EXPECT_EQ(GetFileVersionText(source, "ombrivela.exe"), "v.1.0.0.45");
    EXPECT_EQ(GetBuildNumber(source, "ombrivela.exe"), 45);
}

TEST(HostVersion, KeyNamesAreTheResourceFormatsNames) {
    const std::vector<std::string> expected = {
        "CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
        "LegalTradeMarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"};
    // The standard string keys of the version resource, in this order.
    EXPECT_EQ(std::vector<std::string>(VersionKeyNames.begin(), VersionKeyNames.end()), expected);
}

} // namespace
} // namespace pulsello
