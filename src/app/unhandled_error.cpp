/*
 * Builds the text of the box shown for an error that escapes the main sequence. UnhandledErrorText
 * picks the class name from the program's own Error types or a generic one, and prefers an address
 * an InOutError recorded over the caller's. FormatUnhandledErrorText then fills the format with
 * these, the executable's bare file name and the message.
 */
#include "app/unhandled_error.h"

#include "app/in_out_error.h"
#include "common/error.h"
#include "common/texts.h"

#include <cstdio>

namespace pulsello {

// Example: "C:\Tools\app.exe" gives "app.exe"; a path without a backslash is returned whole.
std::string_view ModuleFileName(std::string_view exePath) {
    const auto lastBackslash = exePath.rfind('\\');
    return lastBackslash == std::string_view::npos ? exePath : exePath.substr(lastBackslash + 1);
}

std::string FormatUnhandledErrorText(std::string_view className, std::string_view moduleFileName,
                                     std::uint32_t codeAddress, std::string_view message) {
    char address[9];
    // Eight zero-padded hex digits plus the terminator fill the buffer exactly, e.g. 0x1A2B
    // becomes "00001A2B".
    std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(codeAddress));
    // A message that already ends in "." gets no second one.
    const std::string_view fullStop = message.ends_with('.') ? "" : ".";
    const std::string_view arguments[] = {className, moduleFileName, message, fullStop};

    // The format's own conversions, in order: %s, %s, %p, %s, %s. %p is ours to spell, so
    // the format is walked here instead of handed to printf.
    std::string text;
    std::size_t nextArgument = 0;
    for (const char* p = texts::kUnhandledErrorFormat; *p != '\0'; ++p) {
        if (*p == '%' && p[1] == 's') {
            text += arguments[nextArgument++];
            ++p;
        } else if (*p == '%' && p[1] == 'p') {
            text += address;
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

std::string UnhandledErrorText(const std::exception& error, std::string_view exePath,
                               std::uint32_t fallbackAddress) {
    std::string_view className = texts::kExceptionClass;
    std::uint32_t address = fallbackAddress;
    if (const auto* ownError = dynamic_cast<const Error*>(&error)) {
        className = ownError->ClassName();
    }
    // An address of 0 means none was recorded, so the fallback stays.
    if (const auto* ioError = dynamic_cast<const InOutError*>(&error);
        ioError != nullptr && ioError->CodeAddress() != 0) {
        address = ioError->CodeAddress();
    }
    return FormatUnhandledErrorText(className, ModuleFileName(exePath), address, error.what());
}

} // namespace pulsello
