// What the main start-up sequence asks of the platform and of the rest of the program. The
// sequence itself decides only the order and the branches; every effect goes through here.
#pragma once

#include <cstdint>
#include <string>

namespace pulsello {

// An operating-system handle as the core sees it: opaque, 0 meaning none.
using MutexHandle = std::uintptr_t;

inline constexpr std::uint32_t kErrorAlreadyExists = 183;

class StartupServices {
public:
    virtual ~StartupServices() = default;

    // The full path of the program's own executable.
    virtual std::string ExeName() = 0;
    // Makes `folder` the current folder; raises InOutError when the platform refuses.
    virtual void ChangeCurrentFolder(const std::string& folder) = 0;
    // A handle to the named mutex, or 0 when it cannot be created.
    virtual MutexHandle CreateNamedMutex(const char* name, bool initialOwner) = 0;
    // The platform's last error code as it stood right after CreateNamedMutex.
    virtual std::uint32_t LastError() = 0;
    // The framework's modal error dialog ("Error", error icon, one OK button).
    virtual void ShowError(const std::string& text) = 0;
    // The host check: true when the host executable beside the program is accepted; false
    // once the refusal has been shown to the user.
    virtual bool HostAccepted() = 0;
    virtual void Initialize() = 0;
    // Creates the keypad window as the application's main window.
    virtual void CreateMainForm() = 0;
    // The message loop; returns once the main window has closed.
    virtual void Run() = 0;
    virtual void CloseMutex(MutexHandle handle) = 0;
};

} // namespace pulsello
