/*
 * Ends error-box text with a full stop; an empty message becomes ".".
 */
#include "ui/error_box_text.h"

namespace pulsello {

std::string ErrorBoxText(std::string message) {
    if (message.empty() || message.back() != '.') {
        message.push_back('.');
    }
    return message;
}

} // namespace pulsello
