// The program's entry point: the framework's start-up (the application object and its hidden
// window), then the main sequence with the real services. An error that escapes the sequence
// ends the process here, the way the run-time library ends it.
#include "app/main_sequence.h"
#include "app/startup_win32.h"
#include "host/version_info_win32.h"
#include "keypad/tastiera_form_win32.h"
#include "ui/application_win32.h"
#include "ui/message_dialogs_win32.h"

#include <windows.h>

#include <exception>

namespace pulsello {
namespace {

class PulselloStartup : public Win32StartupKernel {
public:
    explicit PulselloStartup(Application& application) : application_(application) {}

    std::string ExeName() override { return application_.ExeName(); }
    void ShowErrorDialog(const std::string& text) override {
        ::pulsello::ShowErrorDialog(text.c_str());
    }
    bool CheckHostVersion() override { return ::pulsello::CheckHostVersion(); }
    void Initialize() override { application_.Initialize(); }
    void CreateMainForm() override { application_.CreateForm(TastieraForm); }
    void Run() override { application_.Run(); }

private:
    Application& application_;
};

int RunPulsello() {
    try {
        Application application;
        PulselloStartup startup(application);
        return RunMainSequence(startup);
    } catch (const std::exception& error) {
        return ReportUnhandledError(error);
    }
}

} // namespace
} // namespace pulsello

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return pulsello::RunPulsello();
}
