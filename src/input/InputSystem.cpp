#include "input/InputSystem.h"

int InputSystem::InitInput(void*, plat::HWND window, int, int) {
    opened = window != nullptr;
    return opened ? 1 : 0;
}

void InputSystem::ReleaseInput() {
    opened = false;
}
