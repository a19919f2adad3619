#include "app/main_sequence.h"

#include "common/texts.h"

namespace pulsello {

namespace {

// Closes the guard's handle on every way out of the sequence. In the already-running branch
// the handle refers to the other copy's mutex; closing it only drops our reference.
class MutexHandleGuard {
public:
    MutexHandleGuard(StartupServices& services, MutexHandle handle)
        : services_(services), handle_(handle) {}
    MutexHandleGuard(const MutexHandleGuard&) = delete;
    MutexHandleGuard& operator=(const MutexHandleGuard&) = delete;
    ~MutexHandleGuard() {
        if (handle_ != 0) {
            services_.CloseMutex(handle_);
        }
    }

private:
    StartupServices& services_;
    MutexHandle handle_;
};

} // namespace

std::string ExecutableFolder(std::string_view exePath) {
    // The trailing backslash stays: for an executable at a drive's root, "C:" alone would
    // name that drive's current folder rather than its root.
    const auto lastBackslash = exePath.rfind('\\');
    if (lastBackslash == std::string_view::npos) {
        return {};
    }
    return std::string(exePath.substr(0, lastBackslash + 1));
}

int RunMainSequence(StartupServices& services) {
    // From here on a bare file name (the host executable's) refers to the program's folder.
    services.ChangeCurrentFolder(ExecutableFolder(services.ExeName()));

    // The guard comes before the host check, so that a copy still showing the host check's
    // dialog already counts as running.
    const MutexHandleGuard guard(services, services.CreateNamedMutex(texts::kMutexName, true));
    if (services.LastError() == kErrorAlreadyExists) {
        services.ShowError(texts::kAlreadyRunning);
        return 0;
    }
    // Any other failure to create the mutex is not reported: the start goes on unguarded.

    if (!services.HostAccepted()) {
        return 0;
    }
    services.Initialize();
    services.CreateMainForm();
    services.Run();
    return 0;
}

} // namespace pulsello
