#include "ui/application_win32.h"

#include "common/running_program_win32.h"
#include "ui/app_title.h"
#include "ui/message_dialogs_win32.h"

namespace pulsello {

Application::Application()
    : exeName_(RunningExecutablePath()), title_(DefaultApplicationTitle(exeName_)), window_(*this) {
    window_.SetErrorReporter(this);
    window_.Create(title_);
}

Application::~Application() {
    // Forms go first, newest first, while their owner window still exists.
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    mainForm_ = nullptr;
    window_.DestroyHandle();
}

void Application::HiddenWindow::Create(const std::string& title) {
    WindowCreateParams params;
    params.className = "TApplication";
    params.caption = title;
    // A zero-size pop-up with a caption: invisible on screen, yet an unowned visible
    // top-level window, so it carries the taskbar button for all the forms it owns.
    params.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    params.x = GetSystemMetrics(SM_CXSCREEN) / 2;
    params.y = GetSystemMetrics(SM_CYSCREEN) / 2;
    CreateHandle(params);
}

LRESULT Application::HiddenWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // "Close window" on the taskbar button: closing the main form ends the program.
        if (Form* mainForm = application_.MainForm()) {
            mainForm->Close();
        }
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

void Application::Run() {
    if (mainForm_ != nullptr) {
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        mainForm_->Show();
    }
    while (!terminated_) {
        if (ProcessMessage() || terminated_) {
            continue;
        }
        if (quitPosted_) {
            // The queue is empty and yet the quit never came: a modal loop that is not ours (the
            // system's move loop of a drag, under Wine) took it and did not post it again. The
            // close was accepted and its position written, so the program must still end.
            terminated_ = true;
            break;
        }
        WaitMessage();
    }
}

void Application::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void Application::Terminate() {
    quitPosted_ = true;
    PostQuitMessage(0);
}

bool Application::ProcessMessage() {
    MSG message{};
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        return false;
    }
    if (message.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    try {
        if (!IsDialogKey(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    } catch (const std::exception& error) {
        // A dialog key runs a click handler outside any window procedure.
        ReportError(error);
    }
    return true;
}

bool Application::IsDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    auto* form = dynamic_cast<Form*>(Window::FromHandle(GetAncestor(message.hwnd, GA_ROOT)));
    return form != nullptr && form->DialogKey(message.wParam, message.lParam);
}

void Application::ReportError(const std::exception& error) noexcept {
    try {
        ShowErrorBox(error, title_, mainForm_ != nullptr ? mainForm_->Handle() : nullptr);
    } catch (...) {
        // Showing the error failed (out of memory): the error stays unreported rather than
        // escaping into the system's code.
    }
}

bool Application::FormClosed(const Form& form) {
    if (&form != mainForm_) {
        return false;
    }
    Terminate();
    return true;
}

} // namespace pulsello
