// Keyboard and mouse. For now the two button bytes the window procedure writes.
#pragma once

#include <cstdint>

#include "platform/Win32Types.h"
#include "res/EngineObject.h"

class InputSystem : public EngineObject {
  public:
    int InitInput(void* instance, plat::HWND window, int width, int height);
    void ReleaseInput();

    uint8_t leftButton = 0;  // 0x80 while held, written by the window procedure
    uint8_t rightButton = 0;
    bool opened = false;
};
