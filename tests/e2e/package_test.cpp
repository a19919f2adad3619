// The Windows Installer package: scripts/package.sh builds it (signed with a throwaway
// certificate made here, and once more unsigned under an older version), and Wine's msiexec
// installs, upgrades and removes it silently.
//
// Two things Wine's msiexec does not do as Windows does, and how the tests step around them:
// it enforces no file permissions, so the position file's permission entry is checked in the
// package's tables; and it resolves StartupFolder to the installing user's Startup folder even
// in a per-machine installation, so the shortcut is looked for where the installation's own
// log says StartupFolder is, and the tables are checked for a per-machine package whose
// shortcut goes to StartupFolder.
#include "e2e/harness/files.h"
#include "e2e/harness/pulsello_test.h"
#include "e2e/harness/tap_session.h"

#include "common/texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace pulsello::e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kOlderVersion = "0.9.0";
// Never shown by package.sh, which hands it to osslsigncode through a pipe.
constexpr const char* kKeyPassword = "Pw-of-the-throwaway-key-7f3a";
constexpr const char* kUninstallKey =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char* kOwnKey = "HKLM\\Software\\Pulsello";
constexpr const char* kShortcutName = "Pulsello.lnk";
constexpr Milliseconds kMsiexecTimeout = 120s;
constexpr Milliseconds kTimeout = 20s;

using Rows = std::vector<std::vector<std::string>>;

// A table of a package as msiinfo exports it: after the column names, their types and the
// table's name and keys come the rows, tab-separated.
Rows Table(const std::filesystem::path& msi, const std::string& table) {
    const CommandResult result = RunCommand({"msiinfo", "export", msi.string(), table});
    if (result.exitCode != 0) {
        throw std::runtime_error("msiinfo export " + table + ": " + result.output);
    }
    Rows rows;
    std::istringstream lines(result.output);
    std::string line;
    int headerLines = 3;
    while (std::getline(lines, line)) {
        if (headerLines > 0) {
            --headerLines;
            continue;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> row;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

// The first row whose first cell is `key`; empty when there is none.
std::vector<std::string> Row(const Rows& rows, const std::string& key) {
    for (const auto& row : rows) {
        if (!row.empty() && row[0] == key) {
            return row;
        }
    }
    return {};
}

std::string Property(const std::filesystem::path& msi, const std::string& name) {
    const std::vector<std::string> row = Row(Table(msi, "Property"), name);
    return row.size() > 1 ? row[1] : "";
}

// Every file of a folder with its size and a hash of its bytes: what a refusal or a removal
// must leave as it was.
std::map<std::string, std::string> Contents(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::string summary = "folder";
        if (entry.is_regular_file()) {
            const std::string bytes = ReadFile(entry.path());
            std::ostringstream text;
            text << bytes.size() << " bytes, hash " << std::hex << std::hash<std::string>{}(bytes);
            summary = text.str();
        }
        files[std::filesystem::relative(entry.path(), dir).string()] = summary;
    }
    return files;
}

bool SignatureVerifies(const std::filesystem::path& file, const std::filesystem::path& cert) {
    return RunCommand({"osslsigncode", "verify", "-CAfile", cert.string(), "-in", file.string()})
               .exitCode == 0;
}

// One folder of Ombrivela's: the stand-in host as ombrivela.exe and a file of its own.
struct OmbrivelaFolder : InstallFolder {
    explicit OmbrivelaFolder(std::string_view hostVariant = kHostGood)
        : InstallFolder(hostVariant, false) {
        std::ofstream(File("ombrivela.dat")) << "Ombrivela's own data\r\n";
    }
};

class PackageTest : public PulselloTest {
protected:
    PackageTest() : PulselloTest({kPulselloExe, kHostGood}) {}

    static void SetUpTestSuite() {
        WineTest::SetUpTestSuite();
        if (!MissingBinaries({kPulselloExe}).empty()) {
            return; // each test skips, with the reason
        }
        try {
            BuildPackages();
        } catch (const std::exception& e) {
            problem_ = e.what();
        }
    }

    static void TearDownTestSuite() {
        if (!dir_.empty() && std::getenv("PULSELLO_E2E_KEEP") == nullptr) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
        WineTest::TearDownTestSuite();
    }

    void SetUp() override {
        PulselloTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(problem_.empty()) << problem_;
    }

    // Whatever a test left installed goes, so that the next one starts from a clean machine.
    void TearDown() override {
        if (!problem_.empty() || dir_.empty()) {
            PulselloTest::TearDown();
            return;
        }
        for (const auto& msi : {Signed(), Older()}) {
            const std::string code = Property(msi, "ProductCode");
            if (Registered(code)) {
                RunWine({"msiexec", "/x", code, "/qn"});
            }
        }
        PulselloTest::TearDown();
    }

    static std::filesystem::path Signed() { return dir_ / "Pulsello.msi"; }
    static std::filesystem::path Older() { return dir_ / "older" / "Pulsello.msi"; }
    static std::filesystem::path Cert() { return dir_ / "cert.pem"; }
    static std::filesystem::path Key() { return dir_ / "key.pem"; }
    static const std::string& SignedBuildOutput() { return signedOutput_; }

    static CommandResult Package(const std::vector<std::string>& args, Environment env) {
        std::vector<std::string> argv{(SourceDir() / "scripts" / "package.sh").string(), "--exe",
                                      WindowsBinary(kPulselloExe).string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunCommand(argv, env, 120s);
    }

    static Environment SigningEnvironment(const std::string& password) {
        return {{"PULSELLO_SIGN_CERT", Cert().string()},
                {"PULSELLO_SIGN_KEY", Key().string()},
                {"PULSELLO_SIGN_PASSWORD", password},
                {"PULSELLO_SIGN_TIMESTAMP_URL", ""}};
    }

    // A Windows program of the prefix, with Wine's menu builder off: a shortcut the package
    // makes would otherwise become a desktop entry of the Linux user.
    static CommandResult RunWine(std::vector<std::string> args) {
        Environment env = WineTest::Wine().Variables();
        env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d";
        args.insert(args.begin(), "wine");
        return RunCommand(args, env, kMsiexecTimeout);
    }

    struct MsiexecRun {
        int exitCode;
        std::string log; // the verbose log
    };

    // msiexec, silent and with a verbose log; `args` come first (/i or /x and the package).
    static MsiexecRun Msiexec(std::vector<std::string> args) {
        static int count = 0;
        const std::filesystem::path log = dir_ / ("msiexec-" + std::to_string(++count) + ".log");
        args.insert(args.begin(), "msiexec");
        args.insert(args.end(), {"/qn", "/l*v", ToWindowsPath(log)});
        const CommandResult result = RunWine(args);
        return {result.exitCode, ReadFile(log)};
    }

    static MsiexecRun Install(const std::filesystem::path& msi, std::vector<std::string> props) {
        std::vector<std::string> args{"/i", ToWindowsPath(msi)};
        args.insert(args.end(), props.begin(), props.end());
        return Msiexec(args);
    }

    // Administrators write the folder with or without its closing backslash.
    static std::string FolderProperty(const InstallFolder& folder, bool closingBackslash = true) {
        return "OMBRIVELADIR=" + ToWindowsPath(folder.Dir()) + (closingBackslash ? "\\" : "");
    }

    static bool Registered(const std::string& productCode) {
        return RunWine({"reg", "query", kUninstallKey + productCode}).exitCode == 0;
    }

    static bool OwnKeyExists() { return RunWine({"reg", "query", kOwnKey}).exitCode == 0; }

    // Where the installation put StartupFolder, from its log: a Windows path mapped into
    // the prefix.
    static std::filesystem::path StartupFolder(const std::string& log) {
        static const std::regex property(
            R"(Property\(S\): StartupFolder = ([A-Za-z]):\\([^\r\n]*))");
        std::smatch match;
        if (!std::regex_search(log, match, property)) {
            throw std::runtime_error("the log names no StartupFolder");
        }
        const std::string drive = match[1].str();
        std::string rest = match[2].str();
        std::replace(rest.begin(), rest.end(), '\\', '/');
        const std::filesystem::path root =
            drive == "Z" || drive == "z"
                ? std::filesystem::path("/")
                : std::filesystem::path(WineTest::Wine().Variables().at("WINEPREFIX")) /
                      ("drive_" + std::string(1, static_cast<char>(std::tolower(drive[0]))));
        return root / rest;
    }

private:
    static void BuildPackages() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pulsello-package-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create " + pattern);
        }
        dir_ = pattern;
        const CommandResult cert =
            RunCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-days", "2", "-subj",
                        "/CN=Pulsello throwaway test signer", "-addext",
                        "extendedKeyUsage=codeSigning", "-keyout", Key().string(), "-out",
                        Cert().string(), "-passout", std::string("pass:") + kKeyPassword});
        if (cert.exitCode != 0) {
            throw std::runtime_error("openssl: " + cert.output);
        }
        const CommandResult signedBuild =
            Package({"--output", Signed().string()}, SigningEnvironment(kKeyPassword));
        if (signedBuild.exitCode != 0) {
            throw std::runtime_error("package.sh, signed: " + signedBuild.output);
        }
        signedOutput_ = signedBuild.output;
        const CommandResult older =
            Package({"--version", kOlderVersion, "--output", Older().string()},
                    {{"PULSELLO_SIGN_CERT", ""}});
        if (older.exitCode != 0) {
            throw std::runtime_error("package.sh, older: " + older.output);
        }
    }

    static inline std::filesystem::path dir_;
    static inline std::string problem_;
    static inline std::string signedOutput_;
};

TEST_F(PackageTest,
       TablesMakeAPerMachinePackageOfTheProgramsVersionWhereUsersMayWriteOnlyThePositionFile) {
    // The package's version is the project's, from the one line the executable's version
    // resource is made from too; the older test package carries the version it was told.
    const std::string cmakeLists = ReadFile(SourceDir() / "CMakeLists.txt");
    std::smatch project;
    ASSERT_TRUE(std::regex_search(
        cmakeLists, project, std::regex(R"(project\(Pulsello VERSION ([0-9]+\.[0-9]+\.[0-9]+))")));
    EXPECT_EQ(Property(Signed(), "ProductVersion"), project[1].str());
    EXPECT_EQ(Property(Older(), "ProductVersion"), kOlderVersion);
    EXPECT_EQ(Property(Signed(), "UpgradeCode"), Property(Older(), "UpgradeCode"));
    EXPECT_NE(Property(Signed(), "ProductCode"), Property(Older(), "ProductCode"));
    EXPECT_EQ(Property(Signed(), "ALLUSERS"), "1");

    // The shortcut goes to the Startup folder, starts the installed program, in its folder.
    const std::vector<std::string> shortcut = Row(Table(Signed(), "Shortcut"), "StartupShortcut");
    ASSERT_GE(shortcut.size(), 12u);
    EXPECT_EQ(shortcut[1], "StartupFolder");
    EXPECT_EQ(shortcut[4], "[#PulselloExe]");
    EXPECT_EQ(shortcut[11], "OMBRIVELADIR");

    // Exactly one object is locked: the position file, Pulsello.ini beside the program. Users
    // may write it but neither delete it nor change its permissions; SYSTEM and the
    // administrators keep full control. Windows would apply this; Wine does not.
    const Rows locks = Table(Signed(), "MsiLockPermissionsEx");
    ASSERT_EQ(locks.size(), 1u);
    const std::vector<std::string>& lock = locks[0];
    ASSERT_GE(lock.size(), 4u);
    EXPECT_EQ(lock[2], "File");
    const Rows files = Table(Signed(), "File");
    const Rows components = Table(Signed(), "Component");
    const std::vector<std::string> positionFile = Row(files, lock[1]);
    const std::vector<std::string> program = Row(files, "PulselloExe");
    ASSERT_GE(positionFile.size(), 3u);
    ASSERT_GE(program.size(), 3u);
    EXPECT_EQ(positionFile[2], "Pulsello.ini");
    EXPECT_EQ(program[2], "Pulsello.exe");
    const std::vector<std::string> iniComponent = Row(components, positionFile[1]);
    const std::vector<std::string> exeComponent = Row(components, program[1]);
    ASSERT_GE(iniComponent.size(), 3u);
    ASSERT_GE(exeComponent.size(), 3u);
    EXPECT_EQ(iniComponent[2], "OMBRIVELADIR");
    EXPECT_EQ(exeComponent[2], "OMBRIVELADIR");

    std::map<std::string, std::string> rightsOf;
    const std::regex ace(R"(\(A;[^;]*;([^;]*);[^;]*;[^;]*;([^)]*)\))");
    const std::string sddl = lock[3];
    for (auto it = std::sregex_iterator(sddl.begin(), sddl.end(), ace);
         it != std::sregex_iterator(); ++it) {
        rightsOf[(*it)[2].str()] += (*it)[1].str();
    }
    EXPECT_THAT(sddl, Not(HasSubstr("(D;"))) << "a deny entry would also stop administrators";
    EXPECT_EQ(rightsOf["SY"], "FA") << sddl;
    EXPECT_EQ(rightsOf["BA"], "FA") << sddl;
    EXPECT_THAT(rightsOf["BU"], HasSubstr("FW")) << sddl;
    for (const auto& [sid, rights] : rightsOf) {
        if (sid != "SY" && sid != "BA") {
            for (const char* tooMuch : {"FA", "GA", "SD", "WD", "WO"}) {
                EXPECT_THAT(rights, Not(HasSubstr(tooMuch))) << sid << " in " << sddl;
            }
        }
    }
}

TEST_F(PackageTest, RefusesWithoutTheFolderOrWithoutTheHostInItAndInstallsNothing) {
    struct Case {
        const char* name;
        std::string_view hostVariant; // in the folder as ombrivela.exe; empty: none
        bool nameTheFolder;
        bool folderExists;
        const char* message;
    };
    const Case cases[] = {
        {"no OMBRIVELADIR", kHostGood, false, true,
         "Pulsello was not installed: OMBRIVELADIR must name the folder that holds ombrivela.exe."},
        {"a folder without ombrivela.exe", "", true, true,
         "Pulsello was not installed: the folder that OMBRIVELADIR names holds no ombrivela.exe."},
        {"a folder that does not exist", "", true, false,
         "Pulsello was not installed: the folder that OMBRIVELADIR names holds no ombrivela.exe."},
    };
    const std::string productCode = Property(Signed(), "ProductCode");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OmbrivelaFolder folder(c.hostVariant);
        std::filesystem::path named = folder.Dir();
        if (!c.folderExists) {
            named /= "missing";
        }
        const auto before = Contents(folder.Dir());
        std::vector<std::string> props{"STARTUP=1"};
        if (c.nameTheFolder) {
            props.push_back("OMBRIVELADIR=" + ToWindowsPath(named) + "\\");
        }

        const MsiexecRun run = Install(Signed(), props);

        EXPECT_NE(run.exitCode, 0);
        EXPECT_THAT(run.log, HasSubstr(c.message));
        EXPECT_EQ(Contents(folder.Dir()), before);
        EXPECT_FALSE(Registered(productCode));
        EXPECT_FALSE(OwnKeyExists());
        EXPECT_FALSE(std::filesystem::exists(StartupFolder(run.log) / kShortcutName));
    }
}

TEST_F(PackageTest,
       TheStartupShortcutStartsAKeypadThatTypesAndClosesAndRemovalLeavesOnlyOmbrivelasFiles) {
    OmbrivelaFolder folder;
    const auto before = Contents(folder.Dir());
    const std::string productCode = Property(Signed(), "ProductCode");

    const MsiexecRun install = Install(Signed(), {FolderProperty(folder), "STARTUP=1"});
    ASSERT_EQ(install.exitCode, 0) << install.log;
    EXPECT_TRUE(Registered(productCode));
    EXPECT_TRUE(OwnKeyExists());
    ASSERT_TRUE(folder.HasPulsello());
    EXPECT_TRUE(SignatureVerifies(folder.PulselloExe(), Cert()))
        << "the program was not signed before it was packed";
    EXPECT_EQ(ReadFile(folder.File("Pulsello.ini")), "");
    const std::filesystem::path shortcut = StartupFolder(install.log) / kShortcutName;
    ASSERT_TRUE(std::filesystem::exists(shortcut));
    EXPECT_THAT(ReadFile(shortcut), HasSubstr(ToWindowsPath(folder.PulselloExe())));

    // Started as a logon would start it: through the shortcut.
    {
        RunningHost host =
            RunningHost::Start(Probe(), {.args = {"--title", texts::kHostWindowTitle}});
        const std::filesystem::path start =
            std::filesystem::path(WineTest::Wine().Variables().at("WINEPREFIX")) / "drive_c" /
            "windows" / "system32" / "start.exe";
        RunningKeypad keypad = StartKeypad(Probe(), start, {.args = {"/unix", shortcut.string()}});
        keypad.Tap(Input(), "1");
        ASSERT_TRUE(host.WaitForFirstField("1", kTimeout))
            << "the field holds \"" << host.FirstField() << "\"";
        keypad.Tap(Input(), "2");
        ASSERT_TRUE(host.WaitForFirstField("12", kTimeout))
            << "the field holds \"" << host.FirstField() << "\"";

        // The close writes the installed position file and ends the run.
        Probe().Close(keypad.window.hwnd);
        EXPECT_TRUE(
            WaitUntil([&] { return Probe().ProcessIds(kPulselloExe).count(keypad.pid) == 0; },
                      kProgramEndTimeout));
        const std::string written = ReadFile(folder.File("Pulsello.ini"));
        EXPECT_THAT(written, HasSubstr("[Pos]"));
        EXPECT_THAT(written, HasSubstr("Width="));
    }

    // The removal is told nothing but the package.
    const MsiexecRun removal = Msiexec({"/x", ToWindowsPath(Signed())});
    EXPECT_EQ(removal.exitCode, 0) << removal.log;
    EXPECT_EQ(Contents(folder.Dir()), before);
    EXPECT_FALSE(std::filesystem::exists(shortcut));
    EXPECT_FALSE(Registered(productCode));
    EXPECT_FALSE(OwnKeyExists());
}

TEST_F(PackageTest, ANewerVersionReplacesAnOlderOneAndAnOlderOneRefusesToReplaceANewer) {
    OmbrivelaFolder folder;
    const auto before = Contents(folder.Dir());
    const std::string olderCode = Property(Older(), "ProductCode");
    const std::string newerCode = Property(Signed(), "ProductCode");

    const MsiexecRun older = Install(Older(), {FolderProperty(folder), "STARTUP=1"});
    ASSERT_EQ(older.exitCode, 0) << older.log;
    ASSERT_TRUE(Registered(olderCode));
    const std::filesystem::path shortcut = StartupFolder(older.log) / kShortcutName;
    EXPECT_TRUE(std::filesystem::exists(shortcut));
    // The older package's program is unsigned: the signature tells the two files apart.
    EXPECT_FALSE(SignatureVerifies(folder.PulselloExe(), Cert()));

    // Without STARTUP=1 the newer one makes no shortcut, and the older one's removal took its.
    const MsiexecRun newer = Install(Signed(), {FolderProperty(folder, false)});
    ASSERT_EQ(newer.exitCode, 0) << newer.log;
    EXPECT_FALSE(Registered(olderCode));
    EXPECT_TRUE(Registered(newerCode));
    EXPECT_TRUE(SignatureVerifies(folder.PulselloExe(), Cert()));
    EXPECT_FALSE(std::filesystem::exists(shortcut));

    const MsiexecRun downgrade = Install(Older(), {FolderProperty(folder)});
    EXPECT_NE(downgrade.exitCode, 0);
    EXPECT_THAT(
        downgrade.log,
        HasSubstr("Pulsello was not installed: a newer version of Pulsello is installed already."));
    EXPECT_FALSE(Registered(olderCode));
    EXPECT_TRUE(Registered(newerCode));
    EXPECT_TRUE(SignatureVerifies(folder.PulselloExe(), Cert()));

    const MsiexecRun removal = Msiexec({"/x", ToWindowsPath(Signed())});
    EXPECT_EQ(removal.exitCode, 0) << removal.log;
    EXPECT_EQ(Contents(folder.Dir()), before);
}

TEST_F(PackageTest,
       SignsTheProgramAndThePackageWithoutShowingThePasswordAndFailsRatherThanNotSign) {
    EXPECT_TRUE(SignatureVerifies(Signed(), Cert()));
    EXPECT_FALSE(SignatureVerifies(Older(), Cert())) << "built without a certificate";
    const std::filesystem::path extracted = Signed().parent_path() / "extracted";
    std::filesystem::create_directories(extracted);
    const CommandResult extract =
        RunCommand({"msiextract", "-C", extracted.string(), Signed().string()});
    ASSERT_EQ(extract.exitCode, 0) << extract.output;
    EXPECT_TRUE(SignatureVerifies(extracted / "Pulsello.exe", Cert()));
    EXPECT_THAT(SignedBuildOutput(), Not(HasSubstr(kKeyPassword)));

    // A key and certificate in one PKCS#12 file need no key file.
    const std::filesystem::path pfx = Signed().parent_path() / "signer.pfx";
    const CommandResult exported =
        RunCommand({"openssl", "pkcs12", "-export", "-in", Cert().string(), "-inkey",
                    Key().string(), "-passin", std::string("pass:") + kKeyPassword, "-passout",
                    std::string("pass:") + kKeyPassword, "-out", pfx.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    const std::filesystem::path fromPfx = Signed().parent_path() / "pfx" / "Pulsello.msi";
    Environment pfxEnvironment = SigningEnvironment(kKeyPassword);
    pfxEnvironment["PULSELLO_SIGN_CERT"] = pfx.string();
    pfxEnvironment["PULSELLO_SIGN_KEY"] = "";
    const CommandResult pfxBuild = Package({"--output", fromPfx.string()}, pfxEnvironment);
    ASSERT_EQ(pfxBuild.exitCode, 0) << pfxBuild.output;
    EXPECT_TRUE(SignatureVerifies(fromPfx, Cert()));
    EXPECT_THAT(pfxBuild.output, Not(HasSubstr(kKeyPassword)));

    // Signing that cannot be done stops the build: no unsigned package in its place.
    struct Failure {
        const char* name;
        std::string password;
        std::string timestampUrl;
    };
    const Failure failures[] = {
        {"a wrong password", "not-the-password", ""},
        // Nothing listens on the discard port: the named server is asked, and fails.
        {"a time-stamping server that does not answer", kKeyPassword, "http://127.0.0.1:9/"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        const std::filesystem::path output = Signed().parent_path() / "failed" / "Pulsello.msi";
        Environment env = SigningEnvironment(failure.password);
        env["PULSELLO_SIGN_TIMESTAMP_URL"] = failure.timestampUrl;
        const CommandResult build = Package({"--output", output.string()}, env);
        EXPECT_NE(build.exitCode, 0);
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_THAT(build.output, Not(HasSubstr(failure.password)));
    }
}

} // namespace
} // namespace pulsello::e2e
