// The Win32 side of start-up: the kernel services of the main sequence and the
// "Application Error" box for an error that escapes it. The GUI services (dialogs, host
// check, the form and the message loop) are added by the program's entry point.
#pragma once

#include "app/startup_services.h"

#include <cstdint>
#include <exception>
#include <string>

namespace pulsello {

class Win32StartupKernel : public StartupServices {
public:
    std::string ExeName() override;
    // SetCurrentDirectoryA; a refusal becomes InOutError with GetLastError's code.
    void ChangeCurrentFolder(const std::string& folder) override;
    // CreateMutexA without security attributes. GetLastError is read right after it and
    // kept, so that nothing between the two calls can disturb it.
    MutexHandle CreateNamedMutex(const char* name, bool initialOwner) override;
    std::uint32_t LastError() override { return lastError_; }
    void CloseMutex(MutexHandle handle) override;

private:
    std::uint32_t lastError_ = 0;
};

// Shows the task-modal "Application Error" box (no owner, error icon, OK) for an error that
// escaped the main sequence and returns the process exit code for that end, 1.
int ReportUnhandledError(const std::exception& error);

} // namespace pulsello
