#include "app/startup_win32.h"

#include "app/in_out_error.h"
#include "app/unhandled_error.h"
#include "common/handles_win32.h"
#include "common/texts.h"
#include "common/running_program_win32.h"

#include <windows.h>

namespace pulsello {

namespace {

std::uint32_t OffsetInModule(const void* code) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(code), &module)) {
        module = GetModuleHandleA(nullptr);
    }
    const auto offset =
        reinterpret_cast<std::uintptr_t>(code) - reinterpret_cast<std::uintptr_t>(module);
    return static_cast<std::uint32_t>(offset);
}

// The place of a failure as an offset into the executable: on 64 bits only an offset fits
// the box's eight digits. Frame 0 is the code that called CaptureCodeAddress.
std::uint32_t CaptureCodeAddress(unsigned long framesToSkip) {
    void* frame = nullptr;
    if (RtlCaptureStackBackTrace(framesToSkip + 1, 1, &frame, nullptr) != 1) {
        return 0;
    }
    return OffsetInModule(frame);
}

} // namespace

std::string Win32StartupKernel::ExeName() {
    return RunningExecutablePath();
}

void Win32StartupKernel::ChangeCurrentFolder(const std::string& folder) {
    if (!SetCurrentDirectoryA(folder.c_str())) {
        const DWORD error = GetLastError();
        throw InOutError(error, CaptureCodeAddress(0));
    }
}

MutexHandle Win32StartupKernel::CreateNamedMutex(const char* name, bool initialOwner) {
    HANDLE mutex = CreateMutexA(nullptr, initialOwner ? TRUE : FALSE, name);
    lastError_ = GetLastError();
    return reinterpret_cast<MutexHandle>(mutex);
}

void Win32StartupKernel::CloseMutex(MutexHandle handle) {
    // The core's guard owns the handle and says when; how is the owners' one rule.
    KernelHandleCloser{}(reinterpret_cast<HANDLE>(handle));
}

int ReportUnhandledError(const std::exception& error) {
    const std::string text =
        UnhandledErrorText(error, RunningExecutablePath(), CaptureCodeAddress(1));
    MessageBoxA(nullptr, text.c_str(), texts::kApplicationErrorCaption,
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return 1;
}

} // namespace pulsello
