// The accessibility and COM entries the keypad's objects need, from oleacc.dll, oleaut32.dll
// and ole32.dll. They are loaded on first use, from System32 only, rather than imported: a
// start without a screen reader never pays for them, and a DLL planted beside the program is
// never taken for them.
#pragma once

#include <windows.h>

#include <oleacc.h>

namespace pulsello {

struct OleAccess {
    decltype(&::LresultFromObject) lresultFromObject;
    decltype(&::ObjectFromLresult) objectFromLresult;
    decltype(&::CreateStdAccessibleObject) createStdAccessibleObject;
    decltype(&::SysAllocStringLen) sysAllocStringLen;
    decltype(&::SysFreeString) sysFreeString;
    decltype(&::CoInitializeEx) coInitializeEx;
    decltype(&::CoUninitialize) coUninitialize;
};

// The entries, loaded once and kept for the life of the process (objects handed out may be
// released by a client long after); nullptr when any of them is missing.
const OleAccess* LoadOleAccess();

// IAccessible's interface identifier, spelt out: taking the SDK's would import oleacc.dll.
inline constexpr IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
inline constexpr IID kIidDispatch = {
    0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID kIidUnknown = {
    0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

} // namespace pulsello
