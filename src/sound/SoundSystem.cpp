#include "sound/SoundSystem.h"

int SoundSystem::InitSound(plat::HWND window) {
    opened = window != nullptr;
    return opened ? 1 : 0;
}

void SoundSystem::ReleaseSound() {
    opened = false;
}
