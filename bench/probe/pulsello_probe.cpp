// The whole-program probe: measures Pulsello.exe under Wine side by side with a reference in one
// run and prints the figures as a table.
//
//   tap latency  mouse release on the keypad's "1" key (SendInput) to the host's first
//                WM_KEYDOWN, against the floor: the keypad's own 50 ms pause plus the time
//                Wine takes to bring one key from keybd_event in this process to the host;
//   start-up     process start to the keypad window visible, against minimal_window.exe;
//   memory       peak working set once up and idle, against minimal_window.exe; Pulsello's
//                again after the taps, against minimal_window.exe and against
//                minimal_sound.exe, which has played one click as every tap does.
//
// Every time is QueryPerformanceCounter in microseconds, the clock the stand-in host stamps its
// key log with, so no two clocks are ever set against each other. The two sides of each
// comparison alternate round by round, and the order inside a round alternates too, so that a
// machine that gets busier during the run burdens both sides alike. Figures are reported, never
// judged: the exit code says only whether every figure could be measured.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ombrivela/key_log_clock.h"
#include "common/handles_win32.h"

namespace pulsello::probe {
namespace {

class ProbeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr char kPulselloExe[] = "Pulsello.exe";
constexpr char kHostExe[] = "ombrivela.exe";
constexpr char kHostVariantExe[] = "ombrivela_good.exe";
constexpr char kMinimalExe[] = "minimal_window.exe";
constexpr char kMinimalSoundExe[] = "minimal_sound.exe";
constexpr char kKeypadClass[] = "TTastieraForm";
constexpr char kKeyClass[] = "TAdvGlowButton";
constexpr char kHostClass[] = "OmbrivelaHostWindow";
constexpr char kMinimalClass[] = "PulselloProbeMinimal";
constexpr char kTappedCaption[] = "1";
constexpr BYTE kTappedKey = '1';  // the virtual key the "1" key types
constexpr double kPauseMs = 50.0; // the keypad's pause before it types

constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kEndTimeoutMs = 15000;
constexpr DWORD kKeyTimeoutMs = 3000;
// After a stimulus's key-up has reached the host, the keypad still ends its tap with a 50 ms
// pause; the next stimulus waits this long so that it never meets the tail of the last one.
constexpr DWORD kSettleMs = 200;

// ---- clock and statistics ------------------------------------------------------------------

double MillisecondsSince(std::int64_t startMicroseconds, std::int64_t endMicroseconds) {
    return static_cast<double>(endMicroseconds - startMicroseconds) / 1000.0;
}

// Nearest-rank percentile; the median is the mean of the middle two. NaN for no sample.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    std::sort(values.begin(), values.end());
    if (fraction == 0.5 && values.size() % 2 == 0) {
        return (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2.0;
    }
    const auto rank =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

double Median(const std::vector<double>& values) {
    return Percentile(values, 0.5);
}

// Calls `done` until it returns true or the deadline passes; asks once more at the deadline.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD intervalMs = 1) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) {
            return true;
        }
        if (GetTickCount64() >= deadline) {
            return done();
        }
        Sleep(intervalMs);
    }
}

// ---- files and folders ---------------------------------------------------------------------

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string OwnFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return FolderOf(std::string(path, length));
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void CopyOrThrow(const std::string& from, const std::string& to) {
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) {
        throw ProbeError("cannot copy " + from + " to " + to);
    }
}

// A fresh folder under the temporary folder, emptied and removed again at the end: the keypad
// writes its position file beside itself, and each program is installed as a user would have
// it, alone in its folder apart from the host.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId());
        if (!CreateDirectoryA(path_.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            throw ProbeError("cannot create the folder " + path_);
        }
    }
    ~ScratchFolder() {
        WIN32_FIND_DATAA entry;
        const UniqueFindHandle search(FindFirstFileA((path_ + "\\*").c_str(), &entry));
        if (search) {
            do {
                if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                    DeleteFileA((path_ + "\\" + entry.cFileName).c_str());
                }
            } while (FindNextFileA(search.Get(), &entry));
        }
        RemoveDirectoryA(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// ---- programs under measurement --------------------------------------------------------------

struct Program {
    std::string name;
    std::string exe;
    std::string windowClass;
    std::string args;
};

struct MemorySample {
    double peakWorkingSetMiB = 0;
    double workingSetMiB = 0;
};

double ToMiB(SIZE_T bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

class Child {
public:
    static Child Launch(const Program& program) {
        std::string commandLine = "\"" + program.exe + "\"";
        if (!program.args.empty()) {
            commandLine += " " + program.args;
        }
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        const std::string folder = FolderOf(program.exe);
        if (!CreateProcessA(program.exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, folder.c_str(), &startup, &info)) {
            throw ProbeError("cannot start " + program.exe + " (error " +
                             std::to_string(GetLastError()) + ")");
        }
        // Only the process is waited on; its first thread's handle is let go at once.
        const UniqueKernelHandle thread(info.hThread);
        return Child(UniqueKernelHandle(info.hProcess), info.dwProcessId);
    }

    Child(Child&&) noexcept = default;
    Child& operator=(Child&&) noexcept = default;
    ~Child() {
        if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.Get(), 1);
            WaitForSingleObject(process_.Get(), kEndTimeoutMs);
        }
    }

    DWORD Pid() const { return pid_; }
    HANDLE Process() const { return process_.Get(); }
    bool Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

    // A top-level window of this process with the class, visible ones only if asked.
    HWND FindWindowOfClass(const std::string& className, bool visibleOnly) const {
        HWND window = nullptr;
        while ((window = FindWindowExA(nullptr, window, className.c_str(), nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == pid_ && (!visibleOnly || IsWindowVisible(window))) {
                return window;
            }
        }
        return nullptr;
    }

    // Any top-level window, hidden ones included: the first marks the end of the loader's and
    // the run-time's share of a start and the beginning of the program's own.
    bool HasTopLevelWindow() const {
        struct Search {
            DWORD pid;
            bool found;
        } search{pid_, false};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* search = reinterpret_cast<Search*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                search->found = owner == search->pid;
                return search->found ? FALSE : TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    MemorySample Memory() const {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (!GetProcessMemoryInfo(process_.Get(), &counters, sizeof counters)) {
            throw ProbeError("GetProcessMemoryInfo failed (error " +
                             std::to_string(GetLastError()) + ")");
        }
        return {ToMiB(counters.PeakWorkingSetSize), ToMiB(counters.WorkingSetSize)};
    }

    // Up and idle: the first wait for input has come, and the peak has stopped growing over
    // three readings in a row.
    MemorySample IdleMemory() const {
        WaitForInputIdle(process_.Get(), kStartTimeoutMs);
        MemorySample last = Memory();
        int steady = 0;
        WaitUntil(
            [&] {
                const MemorySample now = Memory();
                steady = now.peakWorkingSetMiB == last.peakWorkingSetMiB ? steady + 1 : 0;
                last = now;
                return steady >= 3;
            },
            5000, 100);
        return last;
    }

    // Asks the window to close, as the system does; a program that will not end is ended.
    void Close(HWND window) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.Get(), kEndTimeoutMs) != WAIT_OBJECT_0) {
            std::fprintf(stderr, "probe: a program did not end on WM_CLOSE; ended it\n");
            TerminateProcess(process_.Get(), 1);
            WaitForSingleObject(process_.Get(), kEndTimeoutMs);
        }
    }

private:
    Child(UniqueKernelHandle process, DWORD pid) : process_(std::move(process)), pid_(pid) {}
    UniqueKernelHandle process_;
    DWORD pid_ = 0;
};

// ---- the host's key log ------------------------------------------------------------------------

struct KeyLine {
    std::int64_t micros = 0;
    std::string message;
    unsigned long wParam = 0;
};

// Follows the file the host appends one line to per key message reaching its fields.
class KeyLog {
public:
    explicit KeyLog(const std::string& path)
        : file_(CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (!file_) {
            throw ProbeError("cannot open the key log " + path);
        }
    }

    // Forgets every line logged so far.
    void Drain() {
        while (ReadLine()) {
        }
    }

    // The next line of the message, skipping others, or nothing at the deadline.
    std::optional<KeyLine> WaitFor(const std::string& message, DWORD timeoutMs) {
        std::optional<KeyLine> found;
        WaitUntil(
            [&] {
                while (std::optional<KeyLine> line = ReadLine()) {
                    if (line->message == message) {
                        found = line;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs, 1);
        return found;
    }

private:
    std::optional<KeyLine> ReadLine() {
        for (;;) {
            const std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                const std::string text = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                KeyLine line;
                char message[32] = {};
                unsigned long long micros = 0;
                if (std::sscanf(text.c_str(), "%llu %31s 0x%lx", &micros, message, &line.wParam) ==
                    3) {
                    line.micros = static_cast<std::int64_t>(micros);
                    line.message = message;
                    return line;
                }
                continue;
            }
            char buffer[4096];
            DWORD read = 0;
            if (!ReadFile(file_.Get(), buffer, sizeof buffer, &read, nullptr) || read == 0) {
                return std::nullopt;
            }
            pending_.append(buffer, read);
        }
    }

    UniqueFileHandle file_;
    std::string pending_;
};

// ---- input ---------------------------------------------------------------------------------

void SendMouse(DWORD flags, LONG x = 0, LONG y = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x;
    input.mi.dy = y;
    input.mi.dwFlags = flags;
    if (SendInput(1, &input, sizeof input) != 1) {
        throw ProbeError("SendInput failed (error " + std::to_string(GetLastError()) + ")");
    }
}

// Absolute coordinates are in 1/65536ths of the primary screen, and the platform rounds the
// pixel down: round the fraction up so that the pixel is exactly the one asked for.
void MovePointer(POINT target) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const auto normalise = [](int value, int size) {
        return static_cast<LONG>((static_cast<long long>(value) * 65536 + size - 1) / size);
    };
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, normalise(target.x, width),
              normalise(target.y, height));
    POINT now{};
    if (!WaitUntil([&] { return GetCursorPos(&now) && now.x == target.x && now.y == target.y; },
                   2000)) {
        throw ProbeError("the pointer went to (" + std::to_string(now.x) + ", " +
                         std::to_string(now.y) + "), not to (" + std::to_string(target.x) + ", " +
                         std::to_string(target.y) + ")");
    }
}

GUITHREADINFO GuiThreadInfo(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(threadId, &info);
    return info;
}

std::string WindowTextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

// ---- the measurements ------------------------------------------------------------------------

struct Settings {
    std::string binDir;
    int starts = 15;
    int taps = 30;
    int warmUps = 3;
    std::string samplesPath;
};

class Samples {
public:
    explicit Samples(const std::string& path) {
        if (!path.empty()) {
            file_ = std::fopen(path.c_str(), "w");
            if (file_ == nullptr) {
                throw ProbeError("cannot write " + path);
            }
            std::fprintf(file_, "figure,program,round,value\n");
        }
    }
    ~Samples() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;

    void Add(const char* figure, const std::string& program, int round, double value) {
        if (file_ != nullptr) {
            std::fprintf(file_, "%s,%s,%d,%.3f\n", figure, program.c_str(), round, value);
        }
    }

private:
    std::FILE* file_ = nullptr;
};

struct StartResult {
    std::vector<double> startMs;
    std::vector<double> firstWindowMs; // to the process's first top-level window, shown or not
    std::vector<double> peakMiB;
    std::vector<double> workingSetMiB;
};

// One start: from just before CreateProcess until the program's window is visible; then the
// memory once it is idle; then an orderly close.
void MeasureStart(const Program& program, StartResult* result) {
    const std::int64_t start = KeyLogMicroseconds();
    Child child = Child::Launch(program);
    HWND window = nullptr;
    std::int64_t firstWindow = 0;
    if (!WaitUntil(
            [&] {
                if (firstWindow == 0 && child.HasTopLevelWindow()) {
                    firstWindow = KeyLogMicroseconds();
                }
                window = child.FindWindowOfClass(program.windowClass, true);
                return window != nullptr || !child.Running();
            },
            kStartTimeoutMs) ||
        window == nullptr) {
        throw ProbeError(program.name + " showed no window of class " + program.windowClass);
    }
    const std::int64_t visible = KeyLogMicroseconds();
    // The window can appear between the two looks of the last poll; it was first seen then.
    if (firstWindow == 0)
        firstWindow = visible;
    const MemorySample memory = child.IdleMemory();
    child.Close(window);
    if (result != nullptr) {
        result->startMs.push_back(MillisecondsSince(start, visible));
        result->firstWindowMs.push_back(MillisecondsSince(start, firstWindow));
        result->peakMiB.push_back(memory.peakWorkingSetMiB);
        result->workingSetMiB.push_back(memory.workingSetMiB);
    }
}

struct TapResult {
    std::vector<double> tapMs;
    std::vector<double> directMs;
    std::vector<double> callMs; // keybd_event's own time, inside the direct figure
    MemorySample keypadIdle;
    MemorySample keypadAfterTaps;
    std::string missing; // why the taps could not be measured, if they could not
};

class TapBench {
public:
    explicit TapBench(const ScratchFolder& folder)
        : keyLogPath_(folder.File("keys.log")), keyLog_(keyLogPath_),
          keypad_(Child::Launch({"Pulsello", folder.File(kPulselloExe), kKeypadClass, ""})) {
        if (!WaitUntil(
                [&] {
                    return (keypadWindow_ = keypad_.FindWindowOfClass(kKeypadClass, true)) !=
                           nullptr;
                },
                kStartTimeoutMs)) {
            throw ProbeError("the keypad window did not appear");
        }
        keypadThread_ = GetWindowThreadProcessId(keypadWindow_, nullptr);
        for (HWND child : ChildrenOf(keypadWindow_)) {
            if (ClassOf(child) == kKeyClass && WindowTextOf(child) == kTappedCaption) {
                key_ = child;
            }
        }
        if (key_ == nullptr) {
            throw ProbeError(std::string("the keypad has no key captioned \"") + kTappedCaption +
                             "\"");
        }
        RECT keyRect{};
        GetWindowRect(key_, &keyRect);
        keyCentre_ = {(keyRect.left + keyRect.right) / 2, (keyRect.top + keyRect.bottom) / 2};

        // The host goes beside the keypad, never over the key that is tapped.
        RECT keypadRect{};
        GetWindowRect(keypadWindow_, &keypadRect);
        const int hostX = keypadRect.left > 700 ? 100 : static_cast<int>(keypadRect.right) + 40;
        host_.emplace(Child::Launch(
            {"ombrivela", folder.File(kHostExe), kHostClass,
             "--keylog \"" + keyLogPath_ + "\" --pos " + std::to_string(hostX) + ",300"}));
        if (!WaitUntil(
                [&] {
                    return (hostWindow_ = host_->FindWindowOfClass(kHostClass, true)) != nullptr;
                },
                kStartTimeoutMs)) {
            throw ProbeError("the stand-in host window did not appear");
        }
        hostThread_ = GetWindowThreadProcessId(hostWindow_, nullptr);
        for (HWND child : ChildrenOf(hostWindow_)) {
            if (ClassOf(child) == "Edit") {
                hostFields_.push_back(child);
            }
        }
        if (WindowFromPoint(keyCentre_) != key_) {
            throw ProbeError("another window covers the keypad's \"1\" key");
        }
        result_.keypadIdle = keypad_.IdleMemory();
    }

    ~TapBench() {
        if (host_ && host_->Running()) {
            host_->Close(hostWindow_);
        }
        if (keypad_.Running()) {
            keypad_.Close(keypadWindow_);
        }
    }
    TapBench(const TapBench&) = delete;
    TapBench& operator=(const TapBench&) = delete;

    // Mouse release on the key to the host's first WM_KEYDOWN; nothing when no key came.
    std::optional<double> Tap() {
        Prepare();
        MovePointer(keyCentre_);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        // The release follows once the key holds the press, as after a finger's touch.
        if (!WaitUntil([&] { return GuiThreadInfo(keypadThread_).hwndCapture == key_; }, 2000)) {
            SendMouse(MOUSEEVENTF_LEFTUP);
            throw ProbeError("the key did not take the mouse press");
        }
        SendMouse(MOUSEEVENTF_LEFTUP);
        const std::int64_t released = KeyLogMicroseconds();
        const std::optional<KeyLine> down = keyLog_.WaitFor("WM_KEYDOWN", kKeyTimeoutMs);
        if (!down) {
            Sleep(kSettleMs);
            return std::nullopt;
        }
        Finish();
        return MillisecondsSince(released, down->micros);
    }

    // keybd_event of the same key straight to the host in the foreground, no pause.
    double DirectKey(double* callMs) {
        Prepare();
        SetForegroundWindow(hostWindow_);
        if (!WaitUntil(
                [&] {
                    const GUITHREADINFO info = GuiThreadInfo(hostThread_);
                    return info.hwndActive == hostWindow_ &&
                           std::find(hostFields_.begin(), hostFields_.end(), info.hwndFocus) !=
                               hostFields_.end();
                },
                2000)) {
            throw ProbeError("the host did not come to the foreground");
        }
        const BYTE scan = static_cast<BYTE>(MapVirtualKeyA(kTappedKey, MAPVK_VK_TO_VSC));
        const std::int64_t sent = KeyLogMicroseconds();
        keybd_event(kTappedKey, scan, 0, 0);
        const std::int64_t returned = KeyLogMicroseconds();
        const std::optional<KeyLine> down = keyLog_.WaitFor("WM_KEYDOWN", kKeyTimeoutMs);
        keybd_event(kTappedKey, scan, KEYEVENTF_KEYUP, 0);
        if (!down) {
            throw ProbeError("a key sent with keybd_event did not reach the host");
        }
        Finish();
        *callMs = MillisecondsSince(sent, returned);
        return MillisecondsSince(sent, down->micros);
    }

    MemorySample KeypadMemory() const { return keypad_.Memory(); }
    MemorySample KeypadIdle() const { return result_.keypadIdle; }

private:
    // Each stimulus meets the same host: empty fields, no stale log lines.
    void Prepare() {
        for (HWND field : hostFields_) {
            DWORD_PTR ignored = 0;
            SendMessageTimeoutA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""), SMTO_BLOCK,
                                2000, &ignored);
        }
        keyLog_.Drain();
    }

    void Finish() {
        keyLog_.WaitFor("WM_KEYUP", kKeyTimeoutMs);
        Sleep(kSettleMs);
    }

    std::string keyLogPath_;
    KeyLog keyLog_;
    Child keypad_;
    std::optional<Child> host_;
    HWND keypadWindow_ = nullptr;
    DWORD keypadThread_ = 0;
    HWND key_ = nullptr;
    POINT keyCentre_{};
    HWND hostWindow_ = nullptr;
    DWORD hostThread_ = 0;
    std::vector<HWND> hostFields_;
    TapResult result_;
};

TapResult MeasureTaps(const Settings& settings, const ScratchFolder& folder, Samples& samples) {
    TapResult result;
    TapBench bench(folder);
    result.keypadIdle = bench.KeypadIdle();
    bool tapping = true;
    for (int round = -settings.warmUps; round < settings.taps; ++round) {
        std::optional<double> tap;
        const auto tapOnce = [&] {
            if (tapping && !(tap = bench.Tap())) {
                // Nothing typed: report the floor alone rather than wait out every tap.
                tapping = false;
                result.missing = "no key reached the host after a tap";
            }
        };
        double callMs = 0;
        double direct = 0;
        // Alternate which side goes first, so neither always follows the other.
        if (round % 2 == 0) {
            tapOnce();
            direct = bench.DirectKey(&callMs);
        } else {
            direct = bench.DirectKey(&callMs);
            tapOnce();
        }
        if (round < 0) {
            continue; // warm-up: the first sound played, the first activation
        }
        if (tap) {
            result.tapMs.push_back(*tap);
            samples.Add("tap_ms", "Pulsello", round, *tap);
        }
        result.directMs.push_back(direct);
        result.callMs.push_back(callMs);
        samples.Add("direct_key_ms", "keybd_event", round, direct);
    }
    result.keypadAfterTaps = bench.KeypadMemory();
    return result;
}

// ---- report ----------------------------------------------------------------------------------

std::string Verdict(bool met) {
    return met ? "met" : "MISSED";
}

void PrintRow(const char* figure, const std::string& pulsello, const std::string& reference,
              const std::string& comparison, const std::string& target) {
    std::printf("%-30s %-16s %-22s %-16s %s\n", figure, pulsello.c_str(), reference.c_str(),
                comparison.c_str(), target.c_str());
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Spread(const std::vector<double>& values, const char* unit) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f-%.1f %s", Percentile(values, 0.1),
                  Percentile(values, 0.9), unit);
    return text;
}

void Report(const Settings& settings, const StartResult& pulsello, const StartResult& minimal,
            const StartResult& minimalSound, const TapResult& taps) {
    std::printf("\nPulsello whole-program figures (medians; p10-p90 below each)\n");
    PrintRow("figure", "Pulsello", "reference", "comparison", "target");
    PrintRow("------", "--------", "---------", "----------", "------");
    const double delivery = Median(taps.directMs);
    const double floor = kPauseMs + delivery;
    if (!taps.tapMs.empty()) {
        const double tap = Median(taps.tapMs);
        const double excess = tap - floor;
        PrintRow(("tap latency, " + std::to_string(taps.tapMs.size()) + " taps").c_str(),
                 Format("%.2f ms", tap), Format("floor %.2f ms", floor), Format("%+.2f ms", excess),
                 "<= +5 ms: " + Verdict(excess <= 5.0));
        PrintRow("", Spread(taps.tapMs, "ms"), "", "", "");
    } else {
        PrintRow("tap latency", "not measured", Format("floor %.2f ms", floor), "", taps.missing);
    }
    PrintRow("  floor = 50 ms + key delivery", "", Format("key %.2f ms", delivery), "", "");
    PrintRow("", "", Spread(taps.directMs, "ms"), "", "");
    const double startRatio = Median(pulsello.startMs) / Median(minimal.startMs);
    PrintRow(("start-up, " + std::to_string(pulsello.startMs.size()) + " starts each").c_str(),
             Format("%.1f ms", Median(pulsello.startMs)),
             Format("minimal %.1f ms", Median(minimal.startMs)), Format("ratio %.3f", startRatio),
             "<= 1.25: " + Verdict(startRatio <= 1.25));
    PrintRow("", Spread(pulsello.startMs, "ms"), Spread(minimal.startMs, "ms"), "", "");
    PrintRow("  to the first window", Format("%.1f ms", Median(pulsello.firstWindowMs)),
             Format("minimal %.1f ms", Median(minimal.firstWindowMs)),
             Format("ratio %.3f", Median(pulsello.firstWindowMs) / Median(minimal.firstWindowMs)),
             "(loader, run-time)");
    const auto showing = [](const StartResult& starts) {
        std::vector<double> spans;
        for (std::size_t i = 0; i < starts.startMs.size(); ++i) {
            spans.push_back(starts.startMs[i] - starts.firstWindowMs[i]);
        }
        return Median(spans);
    };
    PrintRow("  first window to visible", Format("%.1f ms", showing(pulsello)),
             Format("minimal %.1f ms", showing(minimal)),
             Format("%+.1f ms", showing(pulsello) - showing(minimal)), "(the program's own)");
    const double peakRatio = Median(pulsello.peakMiB) / Median(minimal.peakMiB);
    PrintRow("peak working set, idle", Format("%.2f MiB", Median(pulsello.peakMiB)),
             Format("minimal %.2f MiB", Median(minimal.peakMiB)), Format("ratio %.3f", peakRatio),
             "<= 1.5: " + Verdict(peakRatio <= 1.5));
    if (!taps.tapMs.empty()) {
        const double afterRatio = taps.keypadAfterTaps.peakWorkingSetMiB / Median(minimal.peakMiB);
        PrintRow("peak working set, after taps",
                 Format("%.2f MiB", taps.keypadAfterTaps.peakWorkingSetMiB),
                 Format("minimal %.2f MiB", Median(minimal.peakMiB)),
                 Format("ratio %.3f", afterRatio), "<= 1.5: " + Verdict(afterRatio <= 1.5));
        const double soundRatio =
            taps.keypadAfterTaps.peakWorkingSetMiB / Median(minimalSound.peakMiB);
        PrintRow("", "", Format("min+click %.2f MiB", Median(minimalSound.peakMiB)),
                 Format("ratio %.3f", soundRatio), "(same sound stack loaded)");
    }
    PrintRow("working set, idle", Format("%.2f MiB", Median(pulsello.workingSetMiB)),
             Format("minimal %.2f MiB", Median(minimal.workingSetMiB)),
             Format("ratio %.3f", Median(pulsello.workingSetMiB) / Median(minimal.workingSetMiB)),
             "(for reference)");
    if (!taps.callMs.empty()) {
        std::printf("\nkeybd_event's own call, inside the key delivery: median %.3f ms\n",
                    Median(taps.callMs));
    }
    std::printf("rounds: %d start-ups of each program, %d taps and %d direct keys, alternating"
                " (after %d warm-up rounds each)\n",
                settings.starts, static_cast<int>(taps.tapMs.size()),
                static_cast<int>(taps.directMs.size()), settings.warmUps);
}

// ---- command line ------------------------------------------------------------------------------

constexpr char kUsage[] =
    "usage: pulsello_probe [--bin DIR] [--starts N] [--taps N] [--quick] [--samples FILE]\n"
    "       pulsello_probe --clock N\n"
    "  --bin DIR       folder holding Pulsello.exe, ombrivela_good.exe, minimal_window.exe and\n"
    "                  minimal_sound.exe (default: this program's folder)\n"
    "  --starts N      start-ups of each program (default 15)\n"
    "  --taps N        taps and as many direct keys (default 30)\n"
    "  --quick         2 start-ups, 3 taps, 1 warm-up: checks only that figures come out\n"
    "  --samples FILE  every sample as one CSV line\n"
    "  --clock N       print N readings of QueryPerformanceCounter in microseconds, 20 ms apart\n";

int PositiveNumber(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 100000) {
        throw ProbeError(std::string("not a positive count: ") + text);
    }
    return static_cast<int>(value);
}

int PrintClock(int readings) {
    for (int i = 0; i < readings; ++i) {
        std::printf("qpc_us %lld\n", static_cast<long long>(KeyLogMicroseconds()));
        std::fflush(stdout);
        Sleep(20);
    }
    return 0;
}

int Run(int argc, char** argv) {
    Settings settings;
    settings.binDir = OwnFolder();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--bin" && hasValue) {
            settings.binDir = argv[++i];
        } else if (arg == "--starts" && hasValue) {
            settings.starts = PositiveNumber(argv[++i]);
        } else if (arg == "--taps" && hasValue) {
            settings.taps = PositiveNumber(argv[++i]);
        } else if (arg == "--quick") {
            settings.starts = 2;
            settings.taps = 3;
            settings.warmUps = 1;
        } else if (arg == "--samples" && hasValue) {
            settings.samplesPath = argv[++i];
        } else if (arg == "--clock" && hasValue) {
            return PrintClock(PositiveNumber(argv[++i]));
        } else {
            std::fputs(kUsage, stderr);
            return 64;
        }
    }

    for (const char* name : {kPulselloExe, kHostVariantExe, kMinimalExe, kMinimalSoundExe}) {
        if (!FileExists(settings.binDir + "\\" + name)) {
            throw ProbeError(std::string(name) + " is not in " + settings.binDir);
        }
    }
    // A keypad that is already running would turn every start here into "already running".
    if (const UniqueKernelHandle other(OpenMutexA(SYNCHRONIZE, FALSE, "Pulsello")); other) {
        throw ProbeError("a Pulsello.exe is already running; end it first");
    }

    // Each program alone in a folder of its own, as installed: the keypad beside the host it
    // checks at start, the reference by itself.
    ScratchFolder keypadFolder("pulsello-probe-keypad");
    ScratchFolder minimalFolder("pulsello-probe-minimal");
    CopyOrThrow(settings.binDir + "\\" + kPulselloExe, keypadFolder.File(kPulselloExe));
    CopyOrThrow(settings.binDir + "\\" + kHostVariantExe, keypadFolder.File(kHostExe));
    CopyOrThrow(settings.binDir + "\\" + kMinimalExe, minimalFolder.File(kMinimalExe));
    CopyOrThrow(settings.binDir + "\\" + kMinimalSoundExe, minimalFolder.File(kMinimalSoundExe));
    const Program pulsello{"Pulsello", keypadFolder.File(kPulselloExe), kKeypadClass, ""};
    const Program minimal{"minimal", minimalFolder.File(kMinimalExe), kMinimalClass, ""};
    const Program minimalSound{"minimal+click", minimalFolder.File(kMinimalSoundExe), kMinimalClass,
                               ""};

    Samples samples(settings.samplesPath);
    std::printf("start-up and memory: %d rounds\n", settings.starts);
    std::fflush(stdout);
    for (int i = 0; i < settings.warmUps; ++i) {
        MeasureStart(minimal, nullptr);
        MeasureStart(pulsello, nullptr);
    }
    StartResult pulselloStarts;
    StartResult minimalStarts;
    for (int round = 0; round < settings.starts; ++round) {
        if (round % 2 == 0) {
            MeasureStart(minimal, &minimalStarts);
            MeasureStart(pulsello, &pulselloStarts);
        } else {
            MeasureStart(pulsello, &pulselloStarts);
            MeasureStart(minimal, &minimalStarts);
        }
        samples.Add("start_ms", "minimal", round, minimalStarts.startMs.back());
        samples.Add("start_ms", "Pulsello", round, pulselloStarts.startMs.back());
        samples.Add("first_window_ms", "minimal", round, minimalStarts.firstWindowMs.back());
        samples.Add("first_window_ms", "Pulsello", round, pulselloStarts.firstWindowMs.back());
        samples.Add("peak_mib", "minimal", round, minimalStarts.peakMiB.back());
        samples.Add("peak_mib", "Pulsello", round, pulselloStarts.peakMiB.back());
    }

    std::printf("taps: %d rounds\n", settings.taps);
    std::fflush(stdout);
    const TapResult taps = MeasureTaps(settings, keypadFolder, samples);

    // Memory hardly varies from run to run: a few starts are enough for this reference.
    StartResult minimalSoundStarts;
    for (int round = 0; round < std::min(settings.starts, 5); ++round) {
        MeasureStart(minimalSound, &minimalSoundStarts);
        samples.Add("peak_mib", "minimal+click", round, minimalSoundStarts.peakMiB.back());
    }

    Report(settings, pulselloStarts, minimalStarts, minimalSoundStarts, taps);
    return taps.tapMs.empty() ? 2 : 0;
}

} // namespace
} // namespace pulsello::probe

int main(int argc, char** argv) {
    try {
        return pulsello::probe::Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "probe: %s\n", error.what());
        return 1;
    }
}
