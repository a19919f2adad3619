// The text of the "Application Error" box that ends the process when an error escapes the
// main sequence.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace pulsello {

// The file name of a path: everything after its last backslash.
std::string_view ModuleFileName(std::string_view exePath);

// Fills the unhandled-error format: class name, module file name, the code address as eight
// upper-case hexadecimal digits, the error's text and a full stop unless the text already
// ends with one.
std::string FormatUnhandledErrorText(std::string_view className, std::string_view moduleFileName,
                                     std::uint32_t codeAddress, std::string_view message);

// The box text for an escaped error. Our own errors name their class; the I/O error carries
// the address of its failure, every other error is placed at `fallbackAddress`.
std::string UnhandledErrorText(const std::exception& error, std::string_view exePath,
                               std::uint32_t fallbackAddress);

} // namespace pulsello
