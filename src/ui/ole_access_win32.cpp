#include "ui/ole_access_win32.h"

namespace pulsello {
namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows 8, and Windows 7 with KB2533623).
constexpr DWORD kSearchSystem32 = 0x00000800;

template <typename Function> bool Find(HMODULE module, const char* name, Function& entry) {
    entry = module != nullptr
                ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
    return entry != nullptr;
}

bool Load(OleAccess& ole) {
    HMODULE oleacc = LoadLibraryExA("oleacc.dll", nullptr, kSearchSystem32);
    HMODULE oleaut32 = LoadLibraryExA("oleaut32.dll", nullptr, kSearchSystem32);
    HMODULE ole32 = LoadLibraryExA("ole32.dll", nullptr, kSearchSystem32);
    // Every lookup runs, so each entry is either found or null.
    bool found = Find(oleacc, "LresultFromObject", ole.lresultFromObject);
    found &= Find(oleacc, "ObjectFromLresult", ole.objectFromLresult);
    found &= Find(oleacc, "CreateStdAccessibleObject", ole.createStdAccessibleObject);
    found &= Find(oleaut32, "SysAllocStringLen", ole.sysAllocStringLen);
    found &= Find(oleaut32, "SysFreeString", ole.sysFreeString);
    found &= Find(ole32, "CoInitializeEx", ole.coInitializeEx);
    found &= Find(ole32, "CoUninitialize", ole.coUninitialize);
    return found;
}

} // namespace

const OleAccess* LoadOleAccess() {
    static OleAccess ole{};
    static const bool loaded = Load(ole);
    return loaded ? &ole : nullptr;
}

} // namespace pulsello
