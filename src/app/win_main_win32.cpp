// The program's entry point and composition root: the framework's start-up (the application
// object and its hidden window), the platform services every part is handed, then the main
// sequence. An error that escapes the sequence ends the process here, the way the run-time
// library ends it.
#include "app/main_sequence.h"
#include "app/startup_win32.h"
#include "common/system_library_win32.h"
#include "host/version_check.h"
#include "host/version_info_win32.h"
#include "keypad/tastiera_form_win32.h"
#include "keypad/tastiera_ports_win32.h"
#include "ui/application_win32.h"
#include "ui/message_dialogs_win32.h"

#include <windows.h>

#include <exception>

namespace pulsello {
namespace {

// The host check's refusals, in the framework's error dialog.
class FrameworkErrorDialog final : public ErrorDialog {
public:
    void Show(const char* text) override { ShowErrorDialog(text); }
};

class PulselloStartup final : public Win32StartupKernel {
public:
    PulselloStartup(Application& application, Win32KeypadPlatform& keypadPlatform)
        : application_(application), keypadPlatform_(keypadPlatform) {}

    std::string ExeName() override { return application_.ExeName(); }
    void ShowError(const std::string& text) override { ShowErrorDialog(text.c_str()); }
    bool HostAccepted() override { return CheckHostVersion(versionInfo_, errorDialog_); }
    void Initialize() override { application_.Initialize(); }
    void CreateMainForm() override {
        application_.CreateForm(TastieraForm, keypadPlatform_.Services());
    }
    void Run() override { application_.Run(); }

private:
    Application& application_;
    Win32VersionInfoSource versionInfo_;
    FrameworkErrorDialog errorDialog_;
    Win32KeypadPlatform& keypadPlatform_;
};

int RunPulsello() {
    try {
        // Made before the application: the form it owns uses these until it is gone, and
        // destroying its window still sends messages that reach them.
        Win32KeypadPlatform keypadPlatform;
        Application application;
        PulselloStartup startup(application, keypadPlatform);
        return RunMainSequence(startup);
    } catch (const std::exception& error) {
        return ReportUnhandledError(error);
    }
}

} // namespace
} // namespace pulsello

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything that could load a DLL: every later search, the system DLLs' own
    // included, then skips the program's folder, which is Ombrivela's.
    pulsello::RestrictDllSearchToSystemFolder();
    return pulsello::RunPulsello();
}
