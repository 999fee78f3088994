#include "core/WindowState.h"

plat::HWND mainWindow = nullptr;
int32_t windowActive = 0;
