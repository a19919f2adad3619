// The run-time library's I/O error, raised when the current folder cannot be changed.
#pragma once

#include "common/error.h"

#include <cstdint>
#include <string>

namespace pulsello {

// The error's own text for a system error code: the four named ones, "I/O error %d" else.
std::string IoErrorText(std::uint32_t systemErrorCode);

class InOutError : public Error {
public:
    // `codeAddress` locates the failure in the executable for the unhandled-error box.
    explicit InOutError(std::uint32_t systemErrorCode, std::uint32_t codeAddress = 0)
        : Error(IoErrorText(systemErrorCode)), errorCode_(systemErrorCode),
          codeAddress_(codeAddress) {}
    const char* ClassName() const noexcept override;
    std::uint32_t ErrorCode() const noexcept { return errorCode_; }
    std::uint32_t CodeAddress() const noexcept { return codeAddress_; }

private:
    std::uint32_t errorCode_;
    std::uint32_t codeAddress_;
};

} // namespace pulsello
