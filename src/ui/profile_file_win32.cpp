#include "ui/profile_file_win32.h"

#include "common/error.h"
#include "common/texts.h"

#include <windows.h>

#include <utility>

namespace pulsello {

ProfileFile::ProfileFile(std::string fileName) : fileName_(std::move(fileName)) {}

ProfileFile::~ProfileFile() {
    Flush();
}

ProfileFile::ProfileFile(ProfileFile&& other) noexcept
    : fileName_(std::move(other.fileName_)), open_(std::exchange(other.open_, false)) {}

ProfileFile& ProfileFile::operator=(ProfileFile&& other) noexcept {
    if (this != &other) {
        Flush();
        fileName_ = std::move(other.fileName_);
        open_ = std::exchange(other.open_, false);
    }
    return *this;
}

void ProfileFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
    // The profile functions take paths shorter than MAX_PATH. Given a longer one, Wine
    // resolves it into a MAX_PATH buffer that stays unfilled, writes to a file named by
    // whatever the buffer held, in the current folder, and reports success.
    if (fileName_.size() >= MAX_PATH ||
        !WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                    fileName_.c_str())) {
        throw Error(texts::kUnableToWriteTo + fileName_);
    }
}

void ProfileFile::Flush() noexcept {
    if (open_ && fileName_.size() < MAX_PATH) {
        open_ = false;
        // All-null section, key and value: write the cached profile out. Its result has
        // nowhere to go from a release.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, fileName_.c_str());
    }
}

} // namespace pulsello
