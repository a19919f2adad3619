#include "keypad/click_sound_win32.h"

#include <windows.h>

#include <mmsystem.h>

namespace pulsello {

void PlayClickSound(const std::string& name) {
    PlaySoundA(name.c_str(), GetModuleHandleA(nullptr), SND_RESOURCE | SND_ASYNC);
}

} // namespace pulsello
