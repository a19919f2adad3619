// Runs the built keytrace tool as its users do and checks its bytes and exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared for posix_spawn, which hands the child this process's environment.
extern char** environ;

namespace {

struct Outcome {
    // Stays -1 when the spawn fails or when the child does not exit normally, for example on a
    // signal.
    int exitStatus = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Binary mode keeps the bytes exactly as the tool wrote them.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Creates a unique file under /tmp from the mkstemp pattern and removes it on destruction. The
// descriptor stays open so the child can inherit it as its stdout or stderr.
class TempFile {
public:
    TempFile() {
        char pattern[] = "/tmp/keytrace_test_XXXXXX";
        fd_ = mkstemp(pattern);
        path_ = pattern;
    }
    ~TempFile() {
        close(fd_);
        unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// The vector is taken by value so the tool path can be prepended and argv can point into its
// strings, which must outlive the spawn. argv ends with the null pointer the exec family requires.
Outcome RunKeytrace(std::vector<std::string> args) {
    args.insert(args.begin(), PULSELLO_KEYTRACE_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    TempFile out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files rather than pipes, so the child can write any amount before the parent
    // waits. Both streams are read only after waitpid has reaped the child.
    posix_spawn_file_actions_adddup2(&actions, out.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.fd(), STDERR_FILENO);
    pid_t pid = 0;
    Outcome outcome;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return outcome;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    outcome.out = ReadFile(out.path());
    outcome.err = ReadFile(err.path());
    return outcome;
}

// Each case checks the trace on stdout. Key lines give virtual key, scan code and flags, and
// --pump adds a pump line after each of them. An unknown name or a missing brace prints a box
// line. A bad count ends with an error line on stdout and status 2, and stderr stays empty in
// every case.
TEST(KeytraceTest, PrintsEachCallAndTheResult) {
    struct Case {
        std::vector<std::string> args;
        int exitStatus;
        std::string out;
    };
    const Case cases[] = {
        {{"+a{XYZ}"},
         0,
         "key 10 2A 0\nkey 41 1E 0\nkey 41 1E 2\nkey 10 2A 2\n"
         "box Invalid Key Name\nresult true\n"},
        {{"--pump", "{UP}{NUMLOCK}"},
         0,
         "key 26 48 1\npump\nkey 26 48 3\npump\nnumlock\n"
         "result true\n"},
        {{"+{ENTER"}, 0, "key 10 2A 0\nbox No Close\nresult false\n"},
        {{""}, 0, "result false\n"},
        {{"--pump", "-"}, 0, "key BD 0C 0\npump\nkey BD 0C 2\npump\nresult true\n"},
        {{"^{enter x}"}, 2, "key 11 1D 0\nerror 'X' is not a valid integer value\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Outcome outcome = RunKeytrace(c.args);
        EXPECT_EQ(outcome.exitStatus, c.exitStatus);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
    }
}

// Anything other than exactly one sequence, with or without --pump, prints the usage line on
// stderr, exits with 64 and writes nothing to stdout.
TEST(KeytraceTest, RejectsAMissingOrExtraSequence) {
    const std::vector<std::string> wrongArgs[] = {{}, {"--pump"}, {"a", "b"}, {"--pump", "a", "b"}};
    for (const auto& args : wrongArgs) {
        SCOPED_TRACE(args.size());
        const Outcome outcome = RunKeytrace(args);
        EXPECT_EQ(outcome.exitStatus, 64);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "usage: keytrace [--pump] SEQUENCE\n");
    }
}

} // namespace
