// What the host version check asks of the platform: the three version-information calls and
// the path of the program's own executable.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pulsello {

class VersionInfoSource {
public:
    virtual ~VersionInfoSource() = default;

    // GetFileVersionInfoSizeA: the size in bytes of the file's version resource, 0 when the
    // file is missing or has none.
    virtual std::uint32_t GetVersionInfoSize(const char* fileName) = 0;

    // GetFileVersionInfoA: fills `block` (zero-filled by the caller, of the size above) with
    // the version resource. The caller does not rely on the result.
    virtual bool GetVersionInfo(const char* fileName, std::span<char> block) = 0;

    // VerQueryValueA: the zero-terminated value at `subBlock`, or nullptr when absent. The
    // block is mutable because the ANSI query may convert strings into its spare space.
    virtual const char* QueryValue(std::span<char> block, const char* subBlock) = 0;

    // Full path of the running program's executable.
    virtual std::string OwnExecutablePath() = 0;
};

// The framework's error dialog: modal, caption "Error", the error icon and a single "OK"
// button; returns when the user has closed it.
class ErrorDialog {
public:
    virtual ~ErrorDialog() = default;
    virtual void Show(const char* text) = 0;
};

} // namespace pulsello
