#include "gfx/GraphicsSystem.h"

#include <vector>

#include "platform/Platform.h"

int GraphicsSystem::InitDisplay(int, int, int, plat::HWND window, void*) {
    if (displayOpen) return 1;
    if (!window) return 0;
    displayOpen = true;
    return 1;
}

void GraphicsSystem::ReleaseDisplay() {
    displayOpen = false;
}

void GraphicsSystem::ClearScreen() {
    if (!displayOpen) return;
    static const std::vector<uint16_t> black(800 * 600, 0);
    plat::FrameView frame;
    frame.pixels = reinterpret_cast<const uint8_t*>(black.data());
    frame.pitch = 800 * 2;
    frame.width = 800;
    frame.height = 600;
    plat::PresentFrame(frame);
}
