// The shared Wine environment (virtual display, prefix, persistent wineserver) and Windows
// programs run in it.
#pragma once

#include "e2e/harness/subprocess.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pulsello::e2e {

class WineEnvironment {
public:
    // Prepares the environment once per test process with `scripts/wine-env.sh ensure`.
    // PULSELLO_WINE_STATE, when set, chooses the state folder (display, prefix). The
    // environment outlives the test process; `scripts/wine-env.sh stop` ends it.
    static WineEnvironment& Shared();

    // DISPLAY, WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, LANG, LC_ALL.
    const Environment& Variables() const { return variables_; }
    const std::string& Display() const { return variables_.at("DISPLAY"); }

    // Ends the display and the wineserver (scripts/wine-env.sh stop).
    static void Stop();

private:
    WineEnvironment();
    Environment variables_;
};

struct LaunchOptions {
    std::vector<std::string> args{};
    std::filesystem::path workingDir{}; // empty: the executable's folder
    Environment env{};                  // on top of the Wine environment's variables
    // Where the process's stdout and stderr go; empty: a log file in ArtifactDir(), removed
    // with the WineProcess unless PULSELLO_E2E_KEEP is set (quote Log() in a failure message
    // to keep what matters).
    std::filesystem::path logFile{};
};

// A Windows program running under `wine` in the shared environment. The Linux process is
// the Windows process itself, so its exit status is the program's exit code (low 8 bits).
// Destroying a running one kills it; Wine then removes its windows.
class WineProcess {
public:
    static WineProcess Start(const std::filesystem::path& exe, LaunchOptions options = {});
    WineProcess(WineProcess&& other) noexcept;
    WineProcess& operator=(WineProcess&& other) noexcept;
    ~WineProcess();

    pid_t LinuxPid() const { return process_.Pid(); }
    // The exit code, or nothing when the program still runs at the deadline.
    std::optional<int> WaitForExit(Milliseconds timeout) { return process_.WaitForExit(timeout); }
    bool IsRunning() { return process_.IsRunning(); }
    void Kill() { process_.Kill(); }
    const std::filesystem::path& LogFile() const { return logFile_; }
    std::string Log() const;

private:
    void End() noexcept;
    WineProcess(Subprocess process, std::filesystem::path logFile, bool ownsLog)
        : process_(std::move(process)), logFile_(std::move(logFile)), ownsLog_(ownsLog) {}
    Subprocess process_;
    std::filesystem::path logFile_;
    bool ownsLog_ = false;
};

} // namespace pulsello::e2e
