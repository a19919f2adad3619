// The owners of every kind of Windows handle the program, its tests, its tools and its bench
// hold, in the manner of WIL's unique_any family. A handle is closed by its owner and nowhere
// else, so each closing rule below exists once.
#pragma once

#include "common/unique_handle.h"

#include <windows.h>

namespace pulsello {

struct KernelHandleCloser {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
struct FindCloser {
    void operator()(HANDLE find) const noexcept { FindClose(find); }
};
struct ModuleCloser {
    void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
};
struct GdiObjectCloser {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
struct MemoryDcCloser {
    void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};
// A window may already have gone with its owner or parent. IsWindow spares the call for a
// handle that names no window any more; it cannot tell whether the system has since given
// the same value to another window, so an owner whose window may go first must not be kept
// long after it.
struct WindowCloser {
    void operator()(HWND window) const noexcept {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
    }
};

// CreateFile, FindFirstFile and CreateToolhelp32Snapshot report failure as
// INVALID_HANDLE_VALUE, not null (and a null from them would be a handle like any other).
struct InvalidHandleValueIsEmpty {
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
};

// Processes, threads, pipes, mutexes, events: the creators that give null on failure.
using UniqueKernelHandle = UniqueHandle<HANDLE, KernelHandleCloser>;
// Files and tool-help snapshots: the creators that give INVALID_HANDLE_VALUE on failure.
using UniqueFileHandle = UniqueHandle<HANDLE, KernelHandleCloser, InvalidHandleValueIsEmpty>;
using UniqueFindHandle = UniqueHandle<HANDLE, FindCloser, InvalidHandleValueIsEmpty>;
using UniqueModule = UniqueHandle<HMODULE, ModuleCloser>;
// A window of this thread: another thread's cannot be destroyed from here.
using UniqueWindow = UniqueHandle<HWND, WindowCloser>;

using UniqueFont = UniqueHandle<HFONT, GdiObjectCloser>;
using UniqueBitmap = UniqueHandle<HBITMAP, GdiObjectCloser>;
using UniqueBrush = UniqueHandle<HBRUSH, GdiObjectCloser>;
using UniquePen = UniqueHandle<HPEN, GdiObjectCloser>;
using UniqueRegion = UniqueHandle<HRGN, GdiObjectCloser>;
using UniqueMemoryDc = UniqueHandle<HDC, MemoryDcCloser>;

} // namespace pulsello
