// The framework's two message boxes. Both are modal to the calling thread, have no owner
// window and return when the user has closed them; their result is not used.
#pragma once

#include <string>

namespace pulsello {

// The error dialog: caption "Error", the system's error icon, a single "OK" button.
void ShowErrorDialog(const char* text);

// The plain message box: caption = the application title, no icon, a single "OK" button,
// centred on the screen.
void ShowMessage(const char* text);

// Full path of the running executable (GetModuleFileNameA, however long).
std::string RunningExecutablePath();

// DefaultApplicationTitle of the running executable ("Pulsello" for Pulsello.exe).
std::string RunningApplicationTitle();

} // namespace pulsello
