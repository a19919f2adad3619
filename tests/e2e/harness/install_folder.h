// A fresh folder laid out as a user installs Pulsello: Pulsello.exe beside the host's
// ombrivela.exe.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pulsello::e2e {

// The program under test and the host's executable, as a user installs them.
inline constexpr const char* kPulselloExe = "Pulsello.exe";
inline constexpr const char* kHostExe = "ombrivela.exe";
// The stand-in host's variant that passes the host check, as the real host does.
inline constexpr const char* kHostGood = "ombrivela_good.exe";

class InstallFolder {
public:
    // Creates an empty folder under the system's temporary folder and copies into it, from
    // WindowsBinDir(), Pulsello.exe (when `withPulsello` and it was built) and the stand-in
    // host variant `hostVariant` renamed to ombrivela.exe (when not empty and it was built).
    // A missing binary is not an error here: tests ask PULSELLO_E2E_REQUIRE_BINARIES first.
    explicit InstallFolder(std::string_view hostVariant = kHostGood, bool withPulsello = true);
    // Removes the folder, unless the environment variable PULSELLO_E2E_KEEP is set.
    ~InstallFolder();
    InstallFolder(const InstallFolder&) = delete;
    InstallFolder& operator=(const InstallFolder&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path PulselloExe() const { return dir_ / kPulselloExe; }
    std::filesystem::path HostExe() const { return dir_ / kHostExe; }
    std::filesystem::path File(std::string_view name) const { return dir_ / name; }
    bool HasPulsello() const { return std::filesystem::is_regular_file(PulselloExe()); }
    bool HasHost() const { return std::filesystem::is_regular_file(HostExe()); }

    // Copies another file from WindowsBinDir() in, under `asName` (default: its own name).
    void AddBinary(std::string_view fileName, std::string_view asName = {});

private:
    std::filesystem::path dir_;
};

} // namespace pulsello::e2e
