// The sound device. For now only opening and closing it.
#pragma once

#include "platform/Win32Types.h"
#include "res/FileAccess.h"

class SoundSystem : public FileAccess {
  public:
    int InitSound(plat::HWND window);
    void ReleaseSound();

    bool opened = false;
};
