// The running program's own executable, which the start-up, the host check, the application
// title and the position file are all derived from.
#pragma once

#include <string>

namespace pulsello {

// Full path of the running executable (GetModuleFileNameA, however long); empty when the
// platform cannot tell.
std::string RunningExecutablePath();

} // namespace pulsello
