// DLLs from the system folder only. Windows looks for a DLL named without a path in the
// program's own folder first, and Pulsello lives in Ombrivela's folder, which more people may
// be able to write to than the system folder: a DLL of the same name placed there would run
// its code inside the keypad.
#pragma once

#include <windows.h>

#include "common/handles_win32.h"

namespace pulsello {

// Restricts every later DLL search of the process, the system's own DLLs' included, to the
// system folder (SetDefaultDllDirectories). Called first thing at start. Where the call does
// not exist (Windows 7 without KB2533623) it takes the current folder out of the search
// instead; the loads below name the system folder themselves.
void RestrictDllSearchToSystemFolder();

// Loads `name` (a bare file name such as "winmm.dll") by its full path in the system folder,
// its own imports looked for there first; empty when it cannot be loaded from there. By full
// path, because a bare name is also matched against the DLLs already loaded, whatever folder
// they came from.
UniqueModule LoadSystemLibrary(const char* name);

// Loads `name` by its bare name, so that the program's manifest can redirect it to a
// side-by-side assembly (comctl32 version 6); searched for in the system folder alone when the
// manifest does not name it.
UniqueModule LoadRedirectedSystemLibrary(const char* name);

} // namespace pulsello
