#include "host/version_info_win32.h"

#include "host/version_check.h"
#include "ui/message_dialogs_win32.h"

#include <windows.h>

namespace pulsello {

std::uint32_t Win32VersionInfoSource::GetVersionInfoSize(const char* fileName) {
    DWORD handle = 0; // required by the call, meaningless afterwards
    return GetFileVersionInfoSizeA(fileName, &handle);
}

bool Win32VersionInfoSource::GetVersionInfo(const char* fileName, std::span<char> block) {
    return GetFileVersionInfoA(fileName, 0, static_cast<DWORD>(block.size()), block.data()) !=
           FALSE;
}

const char* Win32VersionInfoSource::QueryValue(std::span<char> block, const char* subBlock) {
    void* value = nullptr;
    UINT length = 0; // not used: the value is zero-terminated
    if (!VerQueryValueA(block.data(), subBlock, &value, &length) || value == nullptr)
        return nullptr;
    return static_cast<const char*>(value);
}

std::string Win32VersionInfoSource::OwnExecutablePath() {
    return RunningExecutablePath();
}

void Win32ErrorDialog::ShowErrorDialog(const char* text) {
    pulsello::ShowErrorDialog(text);
}

std::string GetFileVersionText(const std::string& fileName) {
    Win32VersionInfoSource source;
    return GetFileVersionText(source, fileName);
}

std::int32_t GetBuildNumber(const std::string& fileName) {
    Win32VersionInfoSource source;
    return GetBuildNumber(source, fileName);
}

bool CheckHostVersion() {
    Win32VersionInfoSource source;
    Win32ErrorDialog dialog;
    return CheckHostVersion(source, dialog);
}

} // namespace pulsello
