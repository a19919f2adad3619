#include "common/system_library_win32.h"

#include <string>

namespace pulsello {
namespace {

// The search flags, named here because the headers hide them from a Windows 7 target.
constexpr DWORD kLoadLibrarySearchSystem32 = 0x00000800;

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFunction SetDefaultDllDirectoriesEntry() {
    // kernel32 is in every process before the program runs: nothing is searched for.
    HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    return kernel32 != nullptr
               ? reinterpret_cast<SetDefaultDllDirectoriesFunction>(
                     reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")))
               : nullptr;
}

} // namespace

void RestrictDllSearchToSystemFolder() {
    const SetDefaultDllDirectoriesFunction restrict = SetDefaultDllDirectoriesEntry();
    if (restrict == nullptr || !restrict(kLoadLibrarySearchSystem32))
        SetDllDirectoryA("");
}

UniqueModule LoadSystemLibrary(const char* name) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    const std::string path = std::string(folder, length) + "\\" + name;
    return UniqueModule(LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

UniqueModule LoadRedirectedSystemLibrary(const char* name) {
    UniqueModule module(LoadLibraryExA(name, nullptr, kLoadLibrarySearchSystem32));
    // A system that does not know the flag refuses it as an invalid parameter; the full path
    // then, without the redirection, as the system folder's own copy is the one to trust.
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER)
        return LoadSystemLibrary(name);
    return module;
}

} // namespace pulsello
