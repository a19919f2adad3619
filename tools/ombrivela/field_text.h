// What a field of the stand-in host holds, as the bytes its report writes: the host's report
// and its modal prompt read their edit controls the same way.
#pragma once

#include <windows.h>

#include <string>

namespace ombrivela {

// The window's text through the Unicode API, whatever its length.
inline std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

// The report is Windows-1252, as the keypad's texts are; what 1252 cannot hold becomes "?".
inline std::string To1252(const std::wstring& text) {
    constexpr UINT kCodePage1252 = 1252;
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(kCodePage1252, 0, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0, "?", nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(kCodePage1252, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        size, "?", nullptr);
    return bytes;
}

} // namespace ombrivela
