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
const std::string kFileVersionPath = "StringFileInfo\\041004E4\\FileVersion";

enum class Verdict { Accepted, NotInHostFolder, TooOld };

struct Case {
    std::string fileVersion;
    std::string text;
    std::int32_t build;
    Verdict verdict;
};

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
        model.AddFile("ombrivela.exe", {{kFileVersionPath, c.fileVersion},
                                        {VersionInfoModel::ItalianPath("ProductVersion"), "9.9"}});
        EXPECT_EQ(GetFileVersionText(model, "ombrivela.exe"), c.text);
        EXPECT_EQ(GetBuildNumber(model, "ombrivela.exe"), c.build);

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
            model.AddFile("ombrivela.exe", *s.table);
        EXPECT_EQ(GetFileVersionText(model, "ombrivela.exe"), "");
        RecordingErrorDialog dialog;
        EXPECT_FALSE(CheckHostVersion(model, dialog));
        EXPECT_EQ(dialog.shown, std::vector<std::string>{kFirstMessage});
    }
}

TEST(HostVersion, DrivesThePlatformAsTheResourceFormatNeeds) {
    VersionInfoModel model;
    model.AddFile("ombrivela.exe", {{kFileVersionPath, "2.1.0.450"}});
    RecordingErrorDialog dialog;
    ASSERT_TRUE(CheckHostVersion(model, dialog));

    // The bare name, resolved by the platform against the current folder.
    EXPECT_EQ(model.sizeQueries, std::vector<std::string>{"ombrivela.exe"});
    EXPECT_EQ(model.valueQueries, std::vector<std::string>{kFileVersionPath});
    EXPECT_TRUE(model.blockWasZeroFilled);
    EXPECT_EQ(model.lastBlockSize, model.GetVersionInfoSize("ombrivela.exe"));
}

TEST(HostVersion, EmptyFileNameReadsTheProgramsOwnExecutable) {
    VersionInfoModel model;
    model.ownExecutablePath = "C:\\Programmi\\Ombrivela\\Pulsello.exe";
    model.AddFile(model.ownExecutablePath, {{kFileVersionPath, "1.0.0.12"}});
    EXPECT_EQ(GetFileVersionText(model, ""), "v.1.0.0.12");
    EXPECT_EQ(model.sizeQueries, std::vector<std::string>{model.ownExecutablePath});
}

// A value the platform leaves unterminated at the very end of the block is read up to the
// block's end and no further.
class UnterminatedValueSource : public VersionInfoSource {
public:
    std::uint32_t GetVersionInfoSize(const char*) override { return 8; }
    bool GetVersionInfo(const char*, std::span<char> block) override {
        std::memcpy(block.data(), "1.0.0.45", 8);
        return true;
    }
    const char* QueryValue(std::span<char> block, const char*) override { return block.data(); }
    std::string OwnExecutablePath() override { return "self.exe"; }
};

TEST(HostVersion, ValueReadStopsAtTheEndOfTheBlock) {
    UnterminatedValueSource source;
    EXPECT_EQ(GetFileVersionText(source, "ombrivela.exe"), "v.1.0.0.45");
    EXPECT_EQ(GetBuildNumber(source, "ombrivela.exe"), 45);
}

TEST(HostVersion, KeyNamesAreTheResourceFormatsNames) {
    const std::vector<std::string> expected = {
        "CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
        "LegalTradeMarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"};
    EXPECT_EQ(std::vector<std::string>(VersionKeyNames.begin(), VersionKeyNames.end()), expected);
}

} // namespace
} // namespace pulsello
