// Starting and ending Linux processes (Wine programs, xdotool, the environment script).
#pragma once

#include "e2e/harness/wait.h"

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pulsello::e2e {

using Environment = std::map<std::string, std::string>;

struct ProcessOptions {
    // argv[0] is the program: a path, or a name looked up in PATH.
    std::vector<std::string> argv;
    std::filesystem::path workingDir; // empty: this process's current folder
    Environment env;                  // added to, or overriding, this process's environment
    // Where stdout and stderr go (appended) unless piped; empty: /dev/null.
    std::filesystem::path outputFile;
    bool pipeStdin = false;
    bool pipeStdout = false; // stderr still goes to outputFile
};

// One child process in a process group of its own. Destroying a running one kills the group.
class Subprocess {
public:
    static Subprocess Start(const ProcessOptions& options);
    Subprocess() = default; // no process

    Subprocess(Subprocess&& other) noexcept;
    Subprocess& operator=(Subprocess&& other) noexcept;
    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;
    ~Subprocess();

    pid_t Pid() const { return pid_; }
    // The exit code (128 + signal number for a killed process), or nothing if the process
    // is still running at the deadline.
    std::optional<int> WaitForExit(Milliseconds timeout);
    bool IsRunning();
    // SIGKILL to the whole process group, then reaps the child.
    void Kill();

    // Piped stdin/stdout only. WriteLine adds the newline; ReadLine returns nothing when
    // no whole line arrived before the deadline or the stream ended.
    void WriteLine(const std::string& line);
    std::optional<std::string> ReadLine(Milliseconds timeout);
    void CloseStdin();

private:
    void Release() noexcept;

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
    std::string readBuffer_;
};

struct CommandResult {
    int exitCode;
    std::string output; // stdout and stderr together
};

// Runs a command to its end; throws std::runtime_error when it does not end in time.
CommandResult RunCommand(const std::vector<std::string>& argv, const Environment& env = {},
                         Milliseconds timeout = 60s);

} // namespace pulsello::e2e
