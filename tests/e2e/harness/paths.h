// Where the Windows programs under test are, and how Wine names a Linux path.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pulsello::e2e {

// The Windows build's bin folder: the CMake cache variable PULSELLO_WINDOWS_BIN_DIR compiled
// in (default <source>/build/windows/bin); the environment variable of the same name, when
// set, takes precedence.
std::filesystem::path WindowsBinDir();
std::filesystem::path WindowsBinary(std::string_view fileName);
// The repository's root folder.
std::filesystem::path SourceDir();
// A folder for screenshots and logs worth keeping after a run (<build>/e2e-artifacts).
std::filesystem::path ArtifactDir();

// The empty text when every named Windows binary exists, else a sentence naming the missing
// ones, fit to be a skip reason.
std::string MissingBinaries(const std::vector<std::string>& fileNames);
std::string MissingBinaries(std::initializer_list<std::string_view> fileNames);

// How a Windows program under Wine names a Linux path: drive Z: is the Linux root.
std::string ToWindowsPath(const std::filesystem::path& linuxPath);

} // namespace pulsello::e2e

// Skips the current test, with the reason, unless every named Windows binary was built.
#define PULSELLO_E2E_REQUIRE_BINARIES(...)                                                         \
    do {                                                                                           \
        const std::string pulselloMissing = ::pulsello::e2e::MissingBinaries({__VA_ARGS__});       \
        if (!pulselloMissing.empty()) {                                                            \
            GTEST_SKIP() << pulselloMissing;                                                       \
        }                                                                                          \
    } while (false)
