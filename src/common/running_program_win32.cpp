#include "common/running_program_win32.h"

#include <windows.h>

#include <vector>

namespace pulsello {

std::string RunningExecutablePath() {
    // GetModuleFileNameA cuts long paths silently; grow until the whole path fits.
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return std::string(path.data(), length);
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

} // namespace pulsello
