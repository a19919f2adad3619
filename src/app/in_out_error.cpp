#include "app/in_out_error.h"

#include "common/texts.h"

#include <cstdio>

namespace pulsello {

std::string IoErrorText(std::uint32_t systemErrorCode) {
    switch (systemErrorCode) {
    case 2:
        return texts::kFileNotFound;
    case 3:
        return texts::kInvalidFilename;
    case 4:
        return texts::kTooManyOpenFiles;
    case 5:
        return texts::kFileAccessDenied;
    default:
        break;
    }
    // The code is shown as the signed number the run-time library holds it in.
    char text[64];
    std::snprintf(text, sizeof text, texts::kIoErrorFormat, static_cast<int>(systemErrorCode));
    return text;
}

const char* InOutError::ClassName() const noexcept {
    return texts::kInOutErrorClass;
}

} // namespace pulsello
