// Judging the build of the host executable beside the keypad at start-up.
#pragma once

#include "host/version_info_source.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pulsello {

// Names of the string values of a version resource. Only entry 2 is read.
inline constexpr std::array<const char*, 10> VersionKeyNames = {
    "CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
    "LegalTradeMarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments",
};

inline constexpr int kFileVersionKey = 2;

// The lowest host build the keypad works with.
inline constexpr std::int32_t kLowestAcceptedBuild = 444;

// "v." followed by the FileVersion string of the file's Italian/1252 string table, or the
// empty text when any step fails. The empty file name stands for the program's own
// executable. Reports nothing.
std::string GetFileVersionText(VersionInfoSource& source, const std::string& fileName);

// The strict integer value of what follows the last "." of the file's version text; 0 when
// there is none or it does not convert.
std::int32_t GetBuildNumber(VersionInfoSource& source, const std::string& fileName);

// The full path of "ombrivela.exe" in the folder of the program's own executable; empty when
// that path has no folder.
std::string HostExecutablePath(std::string_view ownExecutablePath);

// Reads the build of "ombrivela.exe" in the program's own folder, by full path and nowhere
// else. Build 0 shows kNotInHostFolder, a build below 444 shows kHostTooOld, each through
// `dialog` and followed by false; else true.
bool CheckHostVersion(VersionInfoSource& source, ErrorDialog& dialog);

} // namespace pulsello
