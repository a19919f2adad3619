// The framework's message boxes. Each is modal and returns when the user has closed it; its
// result is not used.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace pulsello {

// The error dialog: caption "Error", the system's error icon, a single "OK" button, no owner.
void ShowErrorDialog(const char* text);

// The plain message box: caption = the application title, no icon, a single "OK" button,
// centred on the screen, no owner.
void ShowMessage(const char* text);

// The box for an error that reached the message boundary: the error's text with a full stop
// at its end, captioned `title`, the error icon and OK. It is modal to the window the user is
// working with, or else to `fallbackOwner`, so the keypad takes no taps while the box is up;
// with neither, to every window of the thread.
void ShowErrorBox(const std::exception& error, const std::string& title, HWND fallbackOwner);

// DefaultApplicationTitle of the running executable ("Pulsello" for Pulsello.exe).
std::string RunningApplicationTitle();

} // namespace pulsello
