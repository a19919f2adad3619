/*
 * Windows helpers for the host tests: a wait loop that keeps this thread's window messages
 * flowing, the test executable's folder and its parent, a temporary folder deleted on destruction,
 * a scoped change of current folder, whole-file reads, and a microsecond reading of the
 * performance counter. TempFolder and CurrentFolder make their change in the constructor and undo
 * it in the destructor. Neither of them reports a failed platform call.
 */
#include "win_test_support.h"

#include "common/handles_win32.h"

#include <utility>
#include <vector>

namespace pulsello::test {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG message;
        // Messages are dispatched before every check because the condition may depend on this
        // thread's windows, and those windows only change when their messages are handled.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (condition())
            return true;
        // Once past the deadline, the condition is evaluated one last time, and its result is
        // returned.
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        // Sleeps until a message arrives or a short poll interval passes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

std::string OwnFolder() {
    std::vector<char> path(32768);
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::string folder(path.data(), length);
    // For "C:\bin\tests\t.exe" this gives "C:\bin\tests\". With no backslash at all, npos + 1
    // wraps to 0 and the result is empty. A failed GetModuleFileNameA gives a length of 0, which
    // also yields empty.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string HostVariantFolder() {
    return OwnFolder() + "..\\";
}

TempFolder::TempFolder() {
    char base[MAX_PATH + 1] = {}; // the largest temporary path the platform returns
    GetTempPathA(sizeof base, base);
    // The process id and this per-process count together keep folders apart. For example, the
    // second TempFolder in process 1234 is "pulsello_host_1234_2\".
    static int counter = 0;
    path_ = std::string(base) + "pulsello_host_" + std::to_string(GetCurrentProcessId()) + "_" +
            std::to_string(++counter) + "\\";
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    WIN32_FIND_DATAA entry;
    const UniqueFindHandle find(FindFirstFileA((path_ + "*").c_str(), &entry));
    if (find) {
        do {
            // Directory entries, "." and ".." among them, are skipped. Only plain files are
            // deleted before RemoveDirectoryA removes the folder itself.
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((path_ + entry.cFileName).c_str());
        } while (FindNextFileA(find.Get(), &entry));
    }
    RemoveDirectoryA(path_.c_str());
}

CurrentFolder::CurrentFolder(const std::string& folder) {
    // Asked for its size first: the current folder may be longer than MAX_PATH. The size
    // includes the terminator; the second call returns the length without it, or a larger
    // size again if the folder changed in between, in which case nothing is restored.
    const DWORD size = GetCurrentDirectoryA(0, nullptr);
    if (size > 0) {
        std::string previous(size, '\0');
        const DWORD length = GetCurrentDirectoryA(size, previous.data());
        if (length > 0 && length < size) {
            previous.resize(length);
            previous_ = std::move(previous);
        }
    }
    SetCurrentDirectoryA(folder.c_str());
}

CurrentFolder::~CurrentFolder() {
    if (!previous_.empty())
        SetCurrentDirectoryA(previous_.c_str());
}

std::string ReadFileBytes(const std::string& path) {
    const UniqueFileHandle file(CreateFileA(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return {};
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    // ReadFile succeeds with read == 0 at end of file. The loop stops there, or on a failed read,
    // and keeps the bytes gathered so far.
    while (ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0)
        bytes.append(chunk, read);
    return bytes;
}

unsigned long long NowMicroseconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    const auto f = static_cast<unsigned long long>(frequency.QuadPart);
    const auto c = static_cast<unsigned long long>(counter.QuadPart);
    // Dividing first keeps the product c * 1000000 from overflowing for large counts. For example,
    // with f = 10,000,000 and c = 25,000,003, the result is 2 * 1,000,000 + 5,000,003 * 1,000,000
    // / 10,000,000 = 2,500,000.
    return c / f * 1000000u + c % f * 1000000u / f;
}

} // namespace pulsello::test
