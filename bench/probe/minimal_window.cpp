// The reference program of the whole-program probe: the least a Win32 program does to show one
// window. Built with the same toolchain, flags and static run-time as Pulsello.exe, so that
// what Wine and the run-time library cost is the same on both sides of a ratio.
//
// Built a second time with PULSELLO_PROBE_SOUND, it also plays one short click the way the
// keypad does (PlaySoundA) once its window is shown: the memory the platform's
// sound stack takes on a first sound is then on both sides of the comparison after taps.
#include <windows.h>

#ifdef PULSELLO_PROBE_SOUND
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <cstring>
#endif

namespace {

constexpr char kWindowClass[] = "PulselloProbeMinimal";

#ifdef PULSELLO_PROBE_SOUND
// 50 ms of a quiet square wave, 22,050 Hz mono 16-bit PCM, as a whole RIFF file in memory.
constexpr std::uint32_t kSampleRate = 22050;
constexpr std::uint32_t kSamples = kSampleRate / 20;
constexpr std::uint32_t kDataBytes = kSamples * 2;
std::array<unsigned char, 44 + kDataBytes> gClick{};

void PutU32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void PutU16(unsigned char* at, std::uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void PlayClick() {
    unsigned char* wav = gClick.data();
    std::memcpy(wav, "RIFF", 4);
    PutU32(wav + 4, 36 + kDataBytes);
    std::memcpy(wav + 8, "WAVEfmt ", 8);
    PutU32(wav + 16, 16);
    PutU16(wav + 20, 1); // PCM
    PutU16(wav + 22, 1); // mono
    PutU32(wav + 24, kSampleRate);
    PutU32(wav + 28, kSampleRate * 2);
    PutU16(wav + 32, 2);
    PutU16(wav + 34, 16);
    std::memcpy(wav + 36, "data", 4);
    PutU32(wav + 40, kDataBytes);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const auto level = static_cast<std::uint16_t>((i / 25) % 2 == 0 ? 2000 : -2000);
        PutU16(wav + 44 + 2 * i, level);
    }
    // Played to its end before the message loop starts, so that the probe, which reads the
    // memory once the program waits for input, reads it after the sound stack has loaded.
    PlaySoundA(reinterpret_cast<LPCSTR>(wav), nullptr, SND_MEMORY | SND_SYNC);
}
#endif

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassA(&windowClass) == 0) {
        return 1;
    }
    HWND window = CreateWindowExA(0, kWindowClass, "Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 240, 160, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
#ifdef PULSELLO_PROBE_SOUND
    PlayClick();
#endif

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
