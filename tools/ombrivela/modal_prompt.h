// The stand-in host's modal prompt: a small dialog with one edit field, OK and Annulla, that
// keeps the host's main window disabled while it is up, as a quantity prompt or an Open dialog
// of a real host does. It runs in the host's own message loop (a modeless dialog made modal by
// disabling the main window), so the host's key log sees its key messages too.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "common/handles_win32.h"

namespace ombrivela {

class ModalPrompt {
public:
    // Opens the prompt owned by `owner` (the main window, or a hidden application window that
    // owns the main window too) and disables `mainWindow` until it closes. `changed` runs
    // whenever the prompt opens, its text changes, or it closes. Does nothing while open.
    void Open(HWND owner, HWND mainWindow, std::function<void()> changed);

    HWND Window() const { return window_.Get(); }

    // The name a key message for one of the prompt's controls is logged under: "prompt" for
    // the edit field, "prompt_ok" and "prompt_cancel" for the buttons; null for any other.
    const char* KeyLogName(HWND control) const;

    // "prompt=TEXT\nprompt_end=ok|cancel|\n" (TEXT in Windows-1252, the end empty while open),
    // or nothing before the prompt first opened, so a host that never shows it reports as
    // before.
    std::string ReportLines() const;

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Close(const char* end);
    std::string CurrentText() const;

    pulsello::UniqueWindow window_;
    HWND mainWindow_ = nullptr;
    std::function<void()> changed_;
    bool opened_ = false;
    std::string text_; // what the field held when it closed
    std::string end_;
};

} // namespace ombrivela
