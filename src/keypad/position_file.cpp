#include "keypad/position_file.h"

#include "common/error.h"
#include "common/texts.h"

#include <charconv>

namespace pulsello {

std::string FormatInteger(std::int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string PositionFilePath(std::string_view executablePath) {
    // Windows takes "/" as a separator too, and "C:name" has no folder part at all.
    const std::size_t nameStart = executablePath.find_last_of("\\/:") + 1; // npos + 1 == 0
    const std::size_t dot = executablePath.rfind('.');
    std::string_view base = executablePath;
    if (dot != std::string_view::npos && dot >= nameStart) {
        base = executablePath.substr(0, dot);
    }
    return std::string(base) + texts::kPositionFileExtension;
}

void WritePositionFile(ProfileService& profiles, const std::string& path, std::int32_t left,
                       std::int32_t top) {
    // The profile service would put a file without a folder in the Windows folder, where
    // the write either fails or lands where nobody looks: either way the position is lost,
    // and the operator must hear of it as of any other failed write.
    if (path.find_first_of("\\/") == std::string::npos)
        throw Error(texts::kUnableToWriteTo + path);
    const std::unique_ptr<ProfileWriter> file = profiles.Open(path);
    file->WriteString(texts::kPositionSection, texts::kPositionLeftKey, FormatInteger(left));
    file->WriteString(texts::kPositionSection, texts::kPositionTopKey, FormatInteger(top));
}

} // namespace pulsello
