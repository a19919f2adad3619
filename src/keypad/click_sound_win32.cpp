#include "keypad/click_sound_win32.h"

#include <windows.h>

#include <mmsystem.h>

namespace pulsello {
namespace {

using PlaySoundFunction = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);

// winmm and the sound libraries it brings are loaded on the first click rather than at every
// start, and stay loaded: the next click needs them again.
PlaySoundFunction PlaySoundEntry() {
    static const PlaySoundFunction entry = [] {
        HMODULE winmm = LoadLibraryA("winmm.dll");
        return winmm != nullptr ? reinterpret_cast<PlaySoundFunction>(
                                      reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundA")))
                                : nullptr;
    }();
    return entry;
}

} // namespace

void PlayClickSound(const std::string& name) {
    if (const PlaySoundFunction playSound = PlaySoundEntry()) {
        playSound(name.c_str(), GetModuleHandleA(nullptr), SND_RESOURCE | SND_ASYNC);
    }
}

} // namespace pulsello
