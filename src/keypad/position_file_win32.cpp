/*
 * Each Open builds a new ProfileFileWriter for the path, and its WriteString passes section, key
 * and value straight on to the ProfileFile it owns.
 */
#include "keypad/position_file_win32.h"

#include "ui/profile_file_win32.h"

namespace pulsello {
namespace {

class ProfileFileWriter : public ProfileWriter {
public:
    explicit ProfileFileWriter(const std::string& path) : file_(path) {}
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        file_.WriteString(section, key, value);
    }

private:
    // Held by value, so the file lives exactly as long as the writer the caller holds.
    ProfileFile file_;
};

} // namespace

std::unique_ptr<ProfileWriter> Win32ProfileService::Open(const std::string& path) {
    return std::make_unique<ProfileFileWriter>(path);
}

} // namespace pulsello
