// A fresh folder laid out as a user installs Pulsello: Pulsello.exe beside the host's
// ombrivela.exe.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pulsello::e2e {

class InstallFolder {
public:
    static constexpr const char* kPulselloExe = "Pulsello.exe";
    static constexpr const char* kHostExe = "ombrivela.exe";

    // Creates an empty folder under the system's temporary folder and copies into it, from
    // WindowsBinDir(), Pulsello.exe (when `withPulsello` and it was built) and the stand-in
    // host variant `hostVariant` renamed to ombrivela.exe (when not empty and it was built).
    // A missing binary is not an error here: tests ask PULSELLO_E2E_REQUIRE_BINARIES first.
    explicit InstallFolder(std::string_view hostVariant = "ombrivela_good.exe",
                           bool withPulsello = true);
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
