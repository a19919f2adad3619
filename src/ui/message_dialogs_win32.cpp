#include "ui/message_dialogs_win32.h"

#include "common/running_program_win32.h"
#include "common/texts.h"
#include "ui/app_title.h"
#include "ui/error_box_text.h"

namespace pulsello {

// Without an owner a message box is centred on the screen; MB_TASKMODAL keeps it modal by
// disabling every top-level window of the thread while it is up.
void ShowErrorDialog(const char* text) {
    MessageBoxA(nullptr, text, texts::kErrorDialogCaption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void ShowMessage(const char* text) {
    const std::string title = RunningApplicationTitle();
    MessageBoxA(nullptr, text, title.c_str(), MB_OK | MB_TASKMODAL);
}

void ShowErrorBox(const std::exception& error, const std::string& title, HWND fallbackOwner) {
    const std::string text = ErrorBoxText(error.what());
    HWND owner = GetActiveWindow();
    if (owner == nullptr) {
        owner = fallbackOwner;
    }
    MessageBoxA(owner, text.c_str(), title.c_str(),
                MB_OK | MB_ICONERROR | (owner == nullptr ? MB_TASKMODAL : 0));
}

std::string RunningApplicationTitle() {
    return DefaultApplicationTitle(RunningExecutablePath());
}

} // namespace pulsello
