// The application object: the hidden top-level window that owns every form and carries the
// program's taskbar button, the forms themselves, and the message loop. One per process.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "ui/form_win32.h"
#include "ui/window_win32.h"

namespace pulsello {

class Application {
public:
    // Creates the hidden window, titled with the application title. Only one Application may
    // exist at a time.
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The living application object, or nullptr.
    static Application* Current();

    // The hidden window: owner of every form and carrier of the taskbar button.
    HWND Handle() const { return window_.Handle(); }
    // The default application title: the executable's name up to its first dot, the first
    // character as it is and the rest in lower case.
    const std::string& Title() const { return title_; }
    // The full path of the running executable.
    const std::string& ExeName() const { return exeName_; }

    // Kept for the shape of the start-up sequence: everything is ready once the object
    // exists.
    void Initialize() {}

    // Constructs a form of class F into `reference`, creates its window and components and
    // runs its OnCreate. `reference` already points at the form while OnCreate runs. The
    // first form created becomes the main form. The application keeps the form until it ends.
    template <class F> void CreateForm(F*& reference) {
        auto owned = std::make_unique<F>();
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
    void ProcessMessages();
    // Ends Run once the messages before it have been handled (closing the main form does
    // this).
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The error box for an error that reached the message boundary: the error's text with a
    // full stop at its end, captioned with the application title, the error icon and OK.
    // Works with or without an Application object.
    static void ShowException(const std::exception& error);

private:
    class HiddenWindow : public Window {
    public:
        HiddenWindow() : Window("Application") {}
        void Create(const std::string& title);

    protected:
        LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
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
