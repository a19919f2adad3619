#include "ui/message_dialogs_win32.h"

#include "common/texts.h"
#include "ui/app_title.h"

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

// Without an owner a message box is centred on the screen; MB_TASKMODAL keeps it modal by
// disabling every top-level window of the thread while it is up.
void ShowErrorDialog(const char* text) {
    MessageBoxA(nullptr, text, texts::kErrorDialogCaption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void ShowMessage(const char* text) {
    const std::string title = RunningApplicationTitle();
    MessageBoxA(nullptr, text, title.c_str(), MB_OK | MB_TASKMODAL);
}

std::string RunningApplicationTitle() {
    return DefaultApplicationTitle(RunningExecutablePath());
}

} // namespace pulsello
