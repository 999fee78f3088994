// The graphics engine. For now only the display's opening and closing and a cleared
// screen; the anims, surfaces and blitters join here.
#pragma once

#include <cstdint>

#include "platform/Win32Types.h"
#include "res/FileAccess.h"

class GraphicsSystem : public FileAccess {
  public:
    int InitDisplay(int width, int height, int bitsPerPixel, plat::HWND window, void* instance);
    void ReleaseDisplay();
    // Clears the back buffer and shows it.
    void ClearScreen();

    bool displayOpen = false;
};
