// DLLs planted in Ombrivela's folder: stand-ins named after each system DLL that Pulsello.exe
// loads, placed beside it, with Wine told to prefer them over its own, as Windows prefers any
// DLL found in the program's folder that is not a KnownDLL. The real Pulsello.exe must never
// load one, and must still start, type, click and show its hints with the system's own.
#include "common/texts.h"
#include "e2e/harness/pulsello_test.h"
#include "e2e/harness/tap_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace pulsello::e2e {
namespace {

constexpr Milliseconds kTimeout = 10s;
constexpr const char* kTooltipClass = "tooltips_class32";
struct Planted {
    const char* name;
    const char* systemFolder; // where the keypad's own copy must come from
    bool importedByWinesUser32;
};
const Planted kPlanted[] = {
    {"version", "c:\\windows\\system32\\", true},
    {"winmm", "c:\\windows\\system32\\", false},
    {"comctl32", "c:\\windows\\winsxs\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6.",
     false},
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct LoadedDll {
    std::string name; // file name
    std::string path; // as Windows names it
};

// Every module the process loaded, in order, as Wine's loaddll channel logs it; lower case,
// with single backslashes.
std::vector<LoadedDll> LoadedDlls(const std::string& log) {
    static const std::regex loaded(R"re(trace:loaddll:\w+ Loaded L"([^"]+)")re");
    std::vector<LoadedDll> dlls;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, loaded)) {
            std::string path = Lower(match[1].str());
            path = std::regex_replace(path, std::regex(R"(\\\\)"), "\\");
            dlls.push_back({path.substr(path.find_last_of('\\') + 1), path});
        }
    }
    return dlls;
}

class DllSearchTest : public PulselloTest {
protected:
    DllSearchTest()
        : PulselloTest({kPulselloExe, kHostGood, "planted_version.dll", "planted_winmm.dll",
                        "planted_comctl32.dll"}) {}

    // The visible tooltip of the process, if it shows one.
    static std::optional<WindowInfo> ShownTooltip(std::uint32_t pid) {
        for (const WindowInfo& window : Probe().Find(std::nullopt, std::nullopt)) {
            if (window.pid == pid && window.visible &&
                Lower(window.className).find(kTooltipClass) != std::string::npos) {
                return window;
            }
        }
        return std::nullopt;
    }
};

TEST_F(DllSearchTest, PlantedDllsAreNeverLoadedAndTheKeypadTypesClicksAndShowsItsHints) {
    InstallFolder install(kHostGood);
    for (const Planted& dll : kPlanted) {
        install.AddBinary(std::string("planted_") + dll.name + ".dll",
                          std::string(dll.name) + ".dll");
    }
    RunningHost host = RunningHost::Start(Probe(), {.args = {"--title", texts::kHostWindowTitle}});

    // Native first for the planted names; every DLL load and every sound played in the log.
    const std::string overrides =
        Wine().Variables().at("WINEDLLOVERRIDES") + ";version,winmm,comctl32=n,b";
    RunningKeypad keypad =
        StartKeypad(Probe(), install.PulselloExe(),
                    {.env = {{"WINEDLLOVERRIDES", overrides}, {"WINEDEBUG", "+loaddll,+winmm"}}});

    // It types and clicks.
    keypad.Tap(Input(), "7");
    EXPECT_TRUE(host.WaitForFirstField("7", kTimeout))
        << "the field holds \"" << host.FirstField() << "\"";
    EXPECT_TRUE(WaitUntil([&] { return keypad.process.Log().find("BEEP2") != std::string::npos; },
                          kTimeout))
        << "no click played";

    // Its hint shows under the pointer.
    const Point minMax = keypad.ColumnKeys().at("").rect.Center();
    Input().MouseMove(minMax.x, minMax.y);
    const std::optional<WindowInfo> tooltip =
        WaitFor([&] { return ShownTooltip(keypad.pid); }, kTimeout);
    ASSERT_TRUE(tooltip.has_value()) << "no hint shown";
    EXPECT_EQ(Probe().Text(tooltip->hwnd), texts::kCollapseHint);

    // None from the program's folder but those the system loader takes at start, each the
    // keypad loads from the system folder, the common controls in version 6 from their
    // side-by-side assembly as the manifest asks.
    const std::vector<LoadedDll> loaded = LoadedDlls(keypad.process.Log());
    const std::string ownFolder = Lower(ToWindowsPath(install.Dir())) + "\\";
    const auto userLoaded = std::find_if(loaded.begin(), loaded.end(), [](const LoadedDll& dll) {
        return dll.name == "user32.dll";
    });
    ASSERT_NE(userLoaded, loaded.end());
    for (const Planted& planted : kPlanted) {
        SCOPED_TRACE(planted.name);
        const std::string name = std::string(planted.name) + ".dll";
        const bool marked = std::filesystem::exists(install.File(name + ".loaded"));
        const auto fromOwnFolder =
            std::find_if(loaded.begin(), loaded.end(), [&](const LoadedDll& dll) {
                return dll.name == name && dll.path.rfind(ownFolder, 0) == 0;
            });
        if (planted.importedByWinesUser32) {
            // Wine's user32 imports version.dll (Windows' imports none), so Wine's loader takes
            // the planted copy with user32's imports, before any code of the program runs.
            EXPECT_TRUE(fromOwnFolder == loaded.end() || fromOwnFolder < userLoaded)
                << "loaded later than at start";
        } else {
            EXPECT_FALSE(marked) << "the planted " << name << " was loaded";
            EXPECT_TRUE(fromOwnFolder == loaded.end()) << fromOwnFolder->path;
        }
        const bool fromSystem =
            std::any_of(loaded.begin(), loaded.end(), [&](const LoadedDll& dll) {
                return dll.name == name && dll.path.rfind(planted.systemFolder, 0) == 0;
            });
        EXPECT_TRUE(fromSystem) << "no " << name << " from " << planted.systemFolder;
    }
}

} // namespace
} // namespace pulsello::e2e
