// The position file: written when the keypad closes, never read. Section "Pos" holds the
// left edge under the key "Width" and the top edge under "Top".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pulsello {

// One open profile (ini) file. Destroying it releases the file and flushes the platform's
// profile cache, also after a failed write.
class ProfileWriter {
public:
    virtual ~ProfileWriter() = default;
    // One profile call per key. A failed write raises Error("Unable to write to " + path).
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
};

class ProfileService {
public:
    virtual std::unique_ptr<ProfileWriter> Open(const std::string& path) = 0;

protected:
    ~ProfileService() = default;
};

// Decimal text: an optional "-" and the digits, without leading zeros, blanks or "+".
std::string FormatInteger(std::int32_t value);

// The executable's full path with its extension changed to ".ini": the extension is the text
// from the last dot of the file name on, so a dot in a folder name is not taken for one, and
// a name without an extension gets ".ini" appended.
std::string PositionFilePath(std::string_view executablePath);

// Writes "Width" (the left edge) and then "Top" to the given file and releases it. A failed
// write propagates and leaves the later key unwritten; the caller abandons the close.
// A path without a folder fails like any other write, before the file is opened.
void WritePositionFile(ProfileService& profiles, const std::string& path, std::int32_t left,
                       std::int32_t top);

} // namespace pulsello
