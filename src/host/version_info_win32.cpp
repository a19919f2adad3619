#include "host/version_info_win32.h"

#include "common/running_program_win32.h"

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

} // namespace pulsello
