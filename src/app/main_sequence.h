// The program's main sequence, from the executable's folder to the exit code.
#pragma once

#include "app/startup_services.h"

#include <string>
#include <string_view>

namespace pulsello {

// The folder part of an executable path: everything up to and including its last backslash,
// or the empty text when there is none.
std::string ExecutableFolder(std::string_view exePath);

// Runs the start-up sequence and returns the process exit code (0 for every orderly end,
// refusals included). An InOutError from the folder change is not caught here: it belongs
// to the program's outermost handler, which ends the run with the "Application Error" box.
int RunMainSequence(StartupServices& services);

} // namespace pulsello
