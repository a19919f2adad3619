// The host version check on the real platform.
#pragma once

#include "host/version_info_source.h"

#include <cstdint>
#include <string>

namespace pulsello {

// GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA; GetModuleFileNameA for
// the program's own path.
class Win32VersionInfoSource : public VersionInfoSource {
public:
    std::uint32_t GetVersionInfoSize(const char* fileName) override;
    bool GetVersionInfo(const char* fileName, std::span<char> block) override;
    const char* QueryValue(std::span<char> block, const char* subBlock) override;
    std::string OwnExecutablePath() override;
};

// The framework's error dialog (ui/message_dialogs_win32.h).
class Win32ErrorDialog : public ErrorDialog {
public:
    void ShowErrorDialog(const char* text) override;
};

// The core operations wired to the real platform.
std::string GetFileVersionText(const std::string& fileName);
std::int32_t GetBuildNumber(const std::string& fileName);
bool CheckHostVersion();

} // namespace pulsello
