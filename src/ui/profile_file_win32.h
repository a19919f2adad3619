// A profile (ini) file opened for writing through the platform's profile service: one
// WritePrivateProfileStringA call per key, and the profile cache flushed when the object is
// released, also after a failed write.
#pragma once

#include <cstdint>
#include <string>

namespace pulsello {

class ProfileFile {
public:
    // fileName should be a full path: the profile service puts a bare name in the Windows
    // folder.
    explicit ProfileFile(std::string fileName);
    ~ProfileFile();

    ProfileFile(ProfileFile&& other) noexcept;
    ProfileFile& operator=(ProfileFile&& other) noexcept;
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    const std::string& FileName() const { return fileName_; }

    // A failed write raises Error("Unable to write to " + FileName()).
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    void Flush() noexcept;

    std::string fileName_;
    bool open_ = true;
};

} // namespace pulsello
