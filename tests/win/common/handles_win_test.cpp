// The Windows owners close with the call their kind needs, and take for "no handle" the value
// their creators report failure with.
#include "common/handles_win32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace pulsello {
namespace {

bool IsOpenKernelHandle(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

TEST(Win32Handles, KernelAndFileOwnersCloseWhatTheyHoldAndKnowTheirFailureValue) {
    UniqueKernelHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    const HANDLE raw = event.Get();
    event.Reset();
    EXPECT_FALSE(IsOpenKernelHandle(raw));

    char temp[MAX_PATH + 1] = {};
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    const std::string path =
        std::string(temp) + "pulsello_handles_" + std::to_string(GetCurrentProcessId());
    {
        const UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        // Held open without sharing: nobody else may open it yet.
        const UniqueFileHandle second(
            CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(second);
    }
    {
        const UniqueFileHandle reopened(
            CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(reopened) << "the first owner did not close the file";
    }
    DeleteFileA(path.c_str());

    const UniqueFileHandle missing(CreateFileA((path + "_missing").c_str(), GENERIC_READ, 0,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(missing);
    WIN32_FIND_DATAA entry;
    const UniqueFindHandle none(FindFirstFileA((path + "_missing\\*").c_str(), &entry));
    EXPECT_FALSE(none);
}

TEST(Win32Handles, WindowAndModuleOwnersLetGoOfWhatTheyHold) {
    UniqueWindow window(CreateWindowExA(0, "STATIC", "owned", WS_POPUP, 0, 0, 10, 10, nullptr,
                                        nullptr, GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(window);
    const HWND raw = window.Get();
    window.Reset();
    EXPECT_FALSE(IsWindow(raw));

    // A library this program does not import, so that the owner's reference is the only one.
    constexpr const char* kLibrary = "msimg32.dll";
    ASSERT_EQ(GetModuleHandleA(kLibrary), nullptr);
    UniqueModule module(LoadLibraryA(kLibrary));
    ASSERT_TRUE(module);
    module.Reset();
    EXPECT_EQ(GetModuleHandleA(kLibrary), nullptr);
}

} // namespace
} // namespace pulsello
