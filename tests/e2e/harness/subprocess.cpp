/*
 * Starts Linux child processes, each in a process group of its own, with stdin and stdout
 * optionally piped and the rest sent to a file, and tracks each child through its move-only
 * Subprocess owner. Start prepares every string before the fork, so the child only redirects,
 * changes folder and execs. WaitForExit polls with waitpid and caches the exit code, which Kill
 * and Release consult so that a reaped child is not signalled again. ReadLine keeps a buffer
 * across calls, and RunCommand builds on Start with a temporary output file.
 */
#include "e2e/harness/subprocess.h"

#include "e2e/harness/files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace pulsello::e2e {

namespace {

// A normal exit gives its own code, death by signal 9 gives 137, anything else -1.
int DecodeStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

void MakePipe(int fds[2]) {
    // Close-on-exec: a pipe end leaking into a long-lived child (a wineserver, an X server)
    // would keep the stream open for that child's whole life.
    if (pipe(fds) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
}

// Copies every variable of this process except those the overrides name, then appends the
// overrides, so a name set in both appears once, with the override's value; the name is the text
// before the first '='.
std::vector<std::string> MergedEnvironment(const Environment& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (overrides.find(name) == overrides.end()) {
            merged.push_back(text);
        }
    }
    for (const auto& [name, value] : overrides) {
        merged.push_back(name + "=" + value);
    }
    return merged;
}

// The program's path as execve wants it: a name without a slash is looked up in PATH.
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return program;
    }
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry stands for the current folder, as in shells.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    // With no executable match the bare name is returned; execve then fails in the child, which
    // ends with 127.
    return program;
}

} // namespace

Subprocess Subprocess::Start(const ProcessOptions& options) {
    if (options.argv.empty()) {
        throw std::invalid_argument("Subprocess::Start: empty argv");
    }
    // Everything the child needs is prepared before the fork: after it, only
    // async-signal-safe calls are allowed.
    std::vector<std::string> envStrings = MergedEnvironment(options.env);
    // envp and argv point into envStrings and argStrings, which live until Start returns; the
    // forked child works on its own copy of that memory.
    std::vector<char*> envp;
    for (std::string& s : envStrings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = options.argv;
    std::vector<char*> argv;
    for (std::string& s : argStrings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    const std::string program = ResolveProgram(options.argv.front());
    const std::string workingDir = options.workingDir.string();
    const std::string outputFile =
        options.outputFile.empty() ? std::string("/dev/null") : options.outputFile.string();

    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    if (options.pipeStdin) {
        MakePipe(inPipe);
    }
    if (options.pipeStdout) {
        MakePipe(outPipe);
    }
    // Append mode lets several processes share one output file without overwriting each other;
    // stderr always goes here, stdout only when not piped.
    const int outFd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // An unpiped child reads from /dev/null, so it sees end of input at once.
    const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (outFd < 0 || nullFd < 0) {
        throw std::runtime_error("Subprocess::Start: cannot open " + outputFile);
    }

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // A group of its own: Kill signals -pid, which reaches every descendant still in this
        // group.
        setpgid(0, 0);
        // dup2 leaves close-on-exec off the copies at 0, 1 and 2, so only these survive execve;
        // the originals close at exec.
        dup2(options.pipeStdin ? inPipe[0] : nullFd, 0);
        dup2(options.pipeStdout ? outPipe[1] : outFd, 1);
        dup2(outFd, 2);
        // 126 for a folder that cannot be entered and 127 for a failed exec, the codes shells use,
        // readable through WaitForExit.
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) {
            _exit(126);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // Also in the parent, so that a kill of the group cannot race the child's own setpgid.
    setpgid(pid, pid);
    close(outFd);
    close(nullFd);

    Subprocess process;
    process.pid_ = pid;
    if (options.pipeStdin) {
        close(inPipe[0]);
        process.stdinFd_ = inPipe[1];
    }
    // The parent must close the write end it holds, or read would not return 0 after the child
    // ends and ReadLine would wait out its deadline.
    if (options.pipeStdout) {
        close(outPipe[1]);
        process.stdoutFd_ = outPipe[0];
    }
    return process;
}

// Members start at their defaults, so the Release inside the assignment has nothing to end.
Subprocess::Subprocess(Subprocess&& other) noexcept {
    *this = std::move(other);
}

// Release first ends and closes what this object owned; the other is left with pid -1 and no
// descriptors, so its destructor does nothing.
Subprocess& Subprocess::operator=(Subprocess&& other) noexcept {
    if (this != &other) {
        Release();
        pid_ = std::exchange(other.pid_, -1);
        exitCode_ = std::exchange(other.exitCode_, std::nullopt);
        stdinFd_ = std::exchange(other.stdinFd_, -1);
        stdoutFd_ = std::exchange(other.stdoutFd_, -1);
        readBuffer_ = std::move(other.readBuffer_);
    }
    return *this;
}

Subprocess::~Subprocess() {
    Release();
}

void Subprocess::Release() noexcept {
    // A child whose exit code is known is already reaped and is left alone, as its pid may belong
    // to another process by now.
    if (pid_ > 0 && !exitCode_) {
        Kill();
    }
    CloseStdin();
    if (stdoutFd_ >= 0) {
        close(stdoutFd_);
        stdoutFd_ = -1;
    }
    pid_ = -1;
}

std::optional<int> Subprocess::WaitForExit(Milliseconds timeout) {
    if (exitCode_ || pid_ <= 0) {
        return exitCode_;
    }
    // Polls every 20 ms with WNOHANG so the deadline holds; once reaped, the cached code answers
    // later calls, since a second waitpid on that pid would fail.
    WaitUntil(
        [&] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exitCode_ = DecodeStatus(status);
            }
            return exitCode_.has_value();
        },
        timeout, 20ms);
    return exitCode_;
}

bool Subprocess::IsRunning() {
    return pid_ > 0 && !WaitForExit(0ms);
}

void Subprocess::Kill() {
    if (pid_ <= 0 || exitCode_) {
        return;
    }
    // The group signal reaches descendants in the group, the direct one the child even if it is no
    // longer in it; the blocking waitpid then reaps it, so exitCode_ becomes 137.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_) {
        exitCode_ = DecodeStatus(status);
    }
}

void Subprocess::WriteLine(const std::string& line) {
    if (stdinFd_ < 0) {
        throw std::logic_error("Subprocess::WriteLine: stdin is not piped");
    }
    // write may take only part of the data, so the loop advances by what it took and retries after
    // a signal; any other error or a zero count throws.
    const std::string data = line + "\n";
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(stdinFd_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw std::runtime_error("Subprocess::WriteLine: the child's stdin is closed");
        }
        done += static_cast<std::size_t>(n);
    }
}

std::optional<std::string> Subprocess::ReadLine(Milliseconds timeout) {
    if (stdoutFd_ < 0) {
        throw std::logic_error("Subprocess::ReadLine: stdout is not piped");
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered lines are served before any read, so one read that brought several lines
        // answers several calls.
        const std::size_t newline = readBuffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = readBuffer_.substr(0, newline);
            readBuffer_.erase(0, newline + 1);
            // A trailing carriage return is dropped: "ok\r\n" yields "ok".
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return line;
        }
        // The poll budget is recomputed from the fixed deadline each round, so a partial line
        // arriving in pieces cannot stretch the wait past it.
        const auto left =
            std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd fd{stdoutFd_, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char chunk[4096];
        const ssize_t n = read(stdoutFd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of stream or a read error returns nothing; a partial line stays in readBuffer_.
        if (n <= 0) {
            return std::nullopt;
        }
        readBuffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void Subprocess::CloseStdin() {
    if (stdinFd_ >= 0) {
        close(stdinFd_);
        stdinFd_ = -1;
    }
}

CommandResult RunCommand(const std::vector<std::string>& argv, const Environment& env,
                         Milliseconds timeout) {
    // Output goes through a file, not a pipe: a daemon that the command leaves behind may
    // hold a pipe open long after the command itself has ended.
    char outputName[] = "/tmp/pulsello-e2e-cmd-XXXXXX";
    // mkstemp creates the file and fills in the XXXXXX in place; only the name is kept, since
    // Start opens it again for appending.
    const int fd = mkstemp(outputName);
    if (fd < 0) {
        throw std::runtime_error("RunCommand: mkstemp failed");
    }
    close(fd);
    ProcessOptions options;
    options.argv = argv;
    options.env = env;
    options.outputFile = outputName;
    Subprocess process = Subprocess::Start(options);
    const std::optional<int> code = process.WaitForExit(timeout);
    // The output is read before the time-out check, so the exception carries what the command
    // printed so far.
    const std::string output = ReadFile(outputName);
    std::remove(outputName);
    if (!code) {
        process.Kill();
        throw std::runtime_error("RunCommand: " + argv.front() + " did not end within " +
                                 std::to_string(timeout.count()) + " ms; output: " + output);
    }
    return {*code, output};
}

} // namespace pulsello::e2e
