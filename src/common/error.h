// The common base of every error that Pulsello raises itself. Code that must swallow "our"
// errors (the host activation guard, the message-loop boundary) catches this type and lets
// everything else through.
#pragma once

#include <stdexcept>
#include <string>

#include "common/texts.h"

namespace pulsello {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    // The class name shown by the unhandled-error box ("Exception %s in module ...").
    virtual const char* ClassName() const noexcept { return texts::kExceptionClass; }
};

// A text that is not a valid integer.
class ConvertError : public Error {
public:
    using Error::Error;
    const char* ClassName() const noexcept override { return texts::kConvertErrorClass; }
};

} // namespace pulsello
