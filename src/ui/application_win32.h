// The application object: the hidden top-level window that owns every form and carries the
// program's taskbar button, the forms themselves, and the message loop. One per process.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "ui/form_win32.h"
#include "ui/window_win32.h"

namespace pulsello {

class Application final : public FormHost {
public:
    // Creates the hidden window, titled with the application title.
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The hidden window: owner of every form and carrier of the taskbar button.
    HWND Handle() const { return window_.Handle(); }
    // The default application title: the executable's name up to its first dot, the first
    // character as it is and the rest in lower case.
    const std::string& Title() const { return title_; }
    // The full path of the running executable.
    const std::string& ExeName() const override { return exeName_; }

    // Kept for the shape of the start-up sequence: everything is ready once the object
    // exists.
    void Initialize() {}

    // Constructs a form of class F into `reference`, creates its window and components and
    // runs its OnCreate. `reference` already points at the form while OnCreate runs. The
    // form is made with this application as its host and then `arguments`. The first form
    // created becomes the main form. The application keeps the form until it ends.
    template <class F, class... Arguments>
    void CreateForm(F*& reference, Arguments&&... arguments) {
        auto owned = std::make_unique<F>(*this, std::forward<Arguments>(arguments)...);
        F* form = owned.get();
        forms_.push_back(std::move(owned));
        reference = form;
        try {
            form->Create();
        } catch (...) {
            reference = nullptr;
            forms_.pop_back();
            throw;
        }
        if (mainForm_ == nullptr) {
            mainForm_ = form;
        }
    }

    Form* MainForm() const { return mainForm_; }

    // Shows the hidden window's taskbar button and the main form, then handles messages until
    // Terminate.
    void Run();
    // Handles every message that is waiting now, then returns.
    void ProcessMessages() override;
    // Ends Run once the messages before it have been handled (closing the main form does
    // this).
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The error box for an error that reached the message boundary (ShowErrorBox), captioned
    // with the application title.
    void ReportError(const std::exception& error) noexcept override;

    HWND OwnerWindow() const override { return Handle(); }
    bool FormClosed(const Form& form) override;

private:
    class HiddenWindow : public Window {
    public:
        explicit HiddenWindow(Application& application)
            : Window("Application"), application_(application) {}
        void Create(const std::string& title);

    protected:
        LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        Application& application_;
    };

    // One message from the queue: false when there was none.
    bool ProcessMessage();
    // Offers a key to the form it is meant for (Esc for its Cancel button).
    static bool IsDialogKey(const MSG& message);

    std::string exeName_;
    std::string title_;
    HiddenWindow window_;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
    // Terminate was called: the quit message is on its way, and another loop may take it.
    bool quitPosted_ = false;
};

} // namespace pulsello
