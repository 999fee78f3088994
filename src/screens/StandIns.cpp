// Stand-ins for the screens that are not built yet. Each runs the frame loop every
// screen shares (a black picture) and leaves on a click or Escape with the code the
// real screen would return on its main way out. A screen's real version replaces its
// stand-in here.
#include "app/FramePacer.h"
#include "app/GameMain.h"
#include "app/GlobalMenu.h"
#include "app/Services.h"
#include "platform/KeyNames.h"
#include "platform/Window.h"
#include "screens/Screens.h"

namespace {

// A black back buffer, flipped; a lost display is restored for the next frame.
void ShowBlackFrame() {
    GraphicsSystem& g = *gGraphics;
    if (!g.initialised) return;
    plat::DDBLTFX fx;
    fx.dwFillColor = 0;
    g.backBuffer->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL | plat::DDBLT_WAIT, &fx);
    plat::HRESULT hr = g.primarySurface->Flip(nullptr, 0);
    while (hr == plat::DDERR_WASSTILLDRAWING)
        hr = g.primarySurface->Flip(nullptr, 0);
    if (hr == plat::DDERR_SURFACELOST) {
        g.primarySurface->Restore();
    } else if (hr == plat::DD_OK) {
        while (g.primarySurface->GetFlipStatus(plat::DDGFS_ISFLIPDONE) ==
               plat::DDERR_WASSTILLDRAWING) {
        }
    }
}

int32_t RunStandIn(int32_t onClick, int32_t onEscape) {
    gPacer.restartPacing = 1;
    for (;;) {
        plat::MSG msg;
        while (plat::PeekMessageA(&msg)) {
            if (msg.message == plat::WM_QUIT) return kMenuWindowClosed;
            plat::TranslateMessage(&msg);
            plat::DispatchMessageA(&msg);
        }
        if (!windowActive) {
            gPacer.restartPacing = 1;
            continue;
        }
        PacerFrameStart();
        gInput->PollKeyboard();
        gInput->PollMouse();
        PacerTicksDue();
        if (gInput->mouseFlags & MOUSE_CLICK) return onClick;
        if (gInput->keyState[plat::DIK_ESCAPE] & 0x80) return onEscape;
        PacerWaitMinGap();
        ShowBlackFrame();
        PacerFrameEnd();
    }
}

}  // namespace

// Won with the base untouched and no score.
int32_t RunLevel(int32_t level) {
    int32_t won = ((((0 << 7) | 100) << 3 | (level & 7)) << 4) | kMenuLevelMap;
    return RunStandIn(won, kMenuStart);
}
