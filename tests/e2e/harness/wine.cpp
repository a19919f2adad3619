/*
 * Brings up the shared Wine environment and starts Windows programs in it. WineEnvironment runs
 * wine-env.sh once per test process and keeps the variables that the script exports.
 * WineProcess::Start launches `wine <exe>` with those variables plus the caller's, sends its
 * output to a log file and owns the resulting Subprocess. A WineProcess kills its program when it
 * is destroyed or assigned over, and removes the log only when it picked the log's name itself.
 */
#include "e2e/harness/wine.h"

#include "e2e/harness/files.h"
#include "e2e/harness/paths.h"

#include <atomic>
#include <cstdlib>
#include <utility>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace pulsello::e2e {

namespace {

// Reads the `export NAME=VALUE` lines that wine-env.sh prints; a value may be single-quoted.
Environment ParseExports(const std::string& text) {
    // Lines without the prefix or without '=' are skipped, only one enclosing pair of single
    // quotes is stripped, and a later line for the same name overwrites an earlier one; e.g.
    // export NAME='a b' gives NAME = a b.
    Environment variables;
    std::istringstream lines(text);
    std::string line;
    const std::string prefix = "export ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string assignment = line.substr(prefix.size());
        const auto equals = assignment.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string value = assignment.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
            value = value.substr(1, value.size() - 2);
        }
        variables[assignment.substr(0, equals)] = value;
    }
    return variables;
}

std::filesystem::path WineEnvScript() {
    return SourceDir() / "scripts" / "wine-env.sh";
}

} // namespace

WineEnvironment::WineEnvironment() {
    // The first preparation of a prefix (wineboot) takes a while; later calls are quick.
    const CommandResult result = RunCommand({WineEnvScript().string(), "ensure"}, {}, 300s);
    if (result.exitCode != 0) {
        throw std::runtime_error("wine-env.sh ensure failed: " + result.output);
    }
    // Display() reads DISPLAY with at(), so a missing variable is reported here together with the
    // script's output rather than later.
    variables_ = ParseExports(result.output);
    for (const char* name : {"DISPLAY", "WINEPREFIX"}) {
        if (variables_.find(name) == variables_.end()) {
            throw std::runtime_error(std::string("wine-env.sh ensure printed no ") + name + ": " +
                                     result.output);
        }
    }
}

WineEnvironment& WineEnvironment::Shared() {
    // A function-local static is built on the first call; if its constructor throws, the next call
    // tries again.
    static WineEnvironment environment;
    return environment;
}

void WineEnvironment::Stop() {
    RunCommand({WineEnvScript().string(), "stop"}, {}, 60s);
}

WineProcess WineProcess::Start(const std::filesystem::path& exe, LaunchOptions options) {
    if (!std::filesystem::is_regular_file(exe)) {
        throw std::runtime_error("WineProcess::Start: no such program " + exe.string());
    }
    const WineEnvironment& wine = WineEnvironment::Shared();
    static std::atomic<int> launchCount{0};
    std::filesystem::path logFile = options.logFile;
    // Only a log named here is owned; a caller-chosen file, or any file while PULSELLO_E2E_KEEP is
    // set, outlives the process.
    const bool ownsLog = logFile.empty() && std::getenv("PULSELLO_E2E_KEEP") == nullptr;
    if (logFile.empty()) {
        // E.g. app.exe started by test process 4242 as its third launch logs to app-4242-3.log;
        // the pid and the atomic counter keep names apart across processes and threads.
        logFile = ArtifactDir() / (exe.stem().string() + "-" + std::to_string(getpid()) + "-" +
                                   std::to_string(++launchCount) + ".log");
    }
    // Drops an earlier file of the same name so that Log() holds only this run.
    std::filesystem::remove(logFile);

    ProcessOptions process;
    // The path is made absolute because the working directory set below may differ from the
    // caller's.
    process.argv = {"wine", std::filesystem::absolute(exe).string()};
    process.argv.insert(process.argv.end(), options.args.begin(), options.args.end());
    process.workingDir = options.workingDir.empty() ? exe.parent_path() : options.workingDir;
    process.env = wine.Variables();
    // The caller's variables override Wine's variables of the same name.
    for (const auto& [name, value] : options.env) {
        process.env[name] = value;
    }
    process.outputFile = logFile;
    return WineProcess(Subprocess::Start(process), logFile, ownsLog);
}

// The moved-from object gives up the log, so its destructor leaves the file alone.
WineProcess::WineProcess(WineProcess&& other) noexcept
    : process_(std::move(other.process_)), logFile_(std::move(other.logFile_)),
      ownsLog_(std::exchange(other.ownsLog_, false)) {}

WineProcess& WineProcess::operator=(WineProcess&& other) noexcept {
    if (this != &other) {
        // Ends this object's own program and owned log before it takes over the other's.
        End();
        process_ = std::move(other.process_);
        logFile_ = std::move(other.logFile_);
        ownsLog_ = std::exchange(other.ownsLog_, false);
    }
    return *this;
}

WineProcess::~WineProcess() {
    End();
}

void WineProcess::End() noexcept {
    process_.Kill(); // before the log goes, so that nothing writes to it any more
    if (ownsLog_) {
        std::error_code ignored;
        std::filesystem::remove(logFile_, ignored);
        ownsLog_ = false;
    }
}

std::string WineProcess::Log() const {
    return ReadFile(logFile_);
}

} // namespace pulsello::e2e
