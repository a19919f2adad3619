#include "ui/ole_access_win32.h"

#include "common/system_library_win32.h"

namespace pulsello {
namespace {

template <typename Function> bool Find(HMODULE module, const char* name, Function& entry) {
    entry = module != nullptr
                ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
    return entry != nullptr;
}

bool Load(OleAccess& ole) {
    // Loaded from the system folder only, and kept for the rest of the run: the objects handed
    // to clients live in their code.
    HMODULE oleacc = LoadSystemLibrary("oleacc.dll").Release();
    HMODULE oleaut32 = LoadSystemLibrary("oleaut32.dll").Release();
    HMODULE ole32 = LoadSystemLibrary("ole32.dll").Release();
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
