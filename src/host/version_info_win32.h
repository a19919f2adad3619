// The host version check's reads on the real platform.
#pragma once

#include "common/system_library_win32.h"
#include "host/version_info_source.h"

#include <cstdint>
#include <string>

namespace pulsello {

// GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA, from the system folder's
// version.dll; GetModuleFileNameA for the program's own path. The DLL is loaded, not
// imported: an imported one is looked for in the program's folder before anything of the
// program runs. Should it not load, every read finds nothing, as for a file without version
// information, and the check refuses the host.
class Win32VersionInfoSource : public VersionInfoSource {
public:
    Win32VersionInfoSource();

    std::uint32_t GetVersionInfoSize(const char* fileName) override;
    bool GetVersionInfo(const char* fileName, std::span<char> block) override;
    const char* QueryValue(std::span<char> block, const char* subBlock) override;
    std::string OwnExecutablePath() override;

private:
    using SizeFunction = DWORD(WINAPI*)(LPCSTR, LPDWORD);
    using InfoFunction = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
    using QueryFunction = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

    UniqueModule library_;
    SizeFunction size_ = nullptr;
    InfoFunction info_ = nullptr;
    QueryFunction query_ = nullptr;
};

} // namespace pulsello
