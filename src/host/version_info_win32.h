// The host version check's reads on the real platform.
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

} // namespace pulsello
