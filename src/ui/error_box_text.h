// The text of the error box in which an error that reached the message loop is shown.
#pragma once

#include <string>

namespace pulsello {

// The error's own text with a full stop added unless it already ends with one.
std::string ErrorBoxText(std::string message);

} // namespace pulsello
