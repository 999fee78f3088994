// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/ScreenLoop.h"

#include "core/FramePacer.h"
#include "core/MenuCodes.h"
#include "core/Services.h"
#include "core/WindowState.h"
#include "platform/KeyNames.h"
#include "platform/Window.h"

namespace {

// Runs a menu screen from loading to release. Run calls Enter, then repeats one frame: poll the
// input, let the state decide what happens, paint background, extras and cursor, and flip. The
// state goes from entering through active to leaving and never back. The loaded picture is kept
// beside the background surface made from it, because Present needs it to repaint a lost surface.
// However Run ends, it goes through FreeAll.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int32_t kLeaveFrames = 64;  // lowered by 2 a frame: 32 frames

}  // namespace

// Each folder ends in a backslash, so callers put the file name directly behind it.
const char* LanguageFolder(int32_t language) {
    switch (language) {
        case 0:
            return "pic\\german\\";
        case 1:
            return "pic\\english\\";
        case 2:
            return "pic\\us\\";
        case 3:
            return "pic\\holland\\";
        default:
            return "pic\\ungarn\\";
    }
}

// A std::string cannot be made from a null pointer, so a silent screen is kept as an empty name.
// The list of waves is copied, but the file names in it are only pointers and must outlive the
// screen.
ScreenLoop::ScreenLoop(const char* picture, const char* music,
                       std::initializer_list<WaveFile> waves)
    : firstPicture_(picture), music_(music ? music : ""), waves_(waves) {}

bool ScreenLoop::IsHot(int x, int y) const {
    for (const HotArea& a : hotAreas_)
        if (a.Contains(x, y)) return true;
    return false;
}

bool ScreenLoop::Clicked() {
    return (gInput->mouseFlags & MOUSE_CLICK) != 0;
}

bool ScreenLoop::ClickIn(const HotArea& area) {
    return Clicked() && area.Contains(gInput->mouseX, gInput->mouseY);
}

bool ScreenLoop::EscapeHeld() {
    // This is true in every frame while the key is down, not just at the press.
    return (gInput->keyState[plat::DIK_ESCAPE] & 0x80) != 0;
}

void ScreenLoop::Leave(int32_t result) {
    if (state_ == SCREEN_LEAVING) return;
    result_ = result;
    state_ = SCREEN_LEAVING;
}

int ScreenLoop::ShowPage(const char* name) {
    GraphicsSystem& g = *gGraphics;
    g.PoolFree(picture_);
    picture_ = g.LoadPicture(name);
    // The hover was worked out for the old page's buttons, so the cursor is drawn unlit until the
    // next frame tests the new ones.
    hover_ = 0;
    // A key that turned the page must be let go before it counts on the new page.
    gInput->HoldOverKeys();
    if (!picture_) {
        pageFailed_ = true;
        return 0;
    }
    g.qx_CopyDataToSurface(picture_, 0, 0, kScreenWidth, kScreenHeight, 0, 0, background_);
    return 1;
}

void ScreenLoop::ReleaseBackground() {
    if (background_) background_->Release();
    background_ = nullptr;
}

// Also runs after an Enter that stopped halfway, so FreeExtras must cope with things LoadExtras
// never loaded.
void ScreenLoop::FreeAll() {
    GraphicsSystem& g = *gGraphics;
    gSound->StopStream();
    FreeExtras();
    gSound->FreeAllWaves();
    g.ClearDisplayList();
    g.FreeAllAnims();
    g.PoolFree(picture_);
    picture_ = nullptr;
    ReleaseBackground();
}

// Frees nothing on failure; Run calls FreeAll for whatever was loaded by then. The music starts
// only after every load has succeeded.
int ScreenLoop::Enter() {
    GraphicsSystem& g = *gGraphics;
    picture_ = g.LoadPicture(firstPicture_.c_str());
    if (!picture_) return 0;
    HRESULT hr = g.CreateOffscreenSurface(kScreenWidth, kScreenHeight, &background_);
    if (hr != plat::DD_OK) {
        LogError("%s", GraphicsSystem::DisplayErrorText(hr));
        return 0;
    }
    g.qx_CopyDataToSurface(picture_, 0, 0, kScreenWidth, kScreenHeight, 0, 0, background_);
    if (g.qx_LoadAnim("spr\\cursor.spr", CURSOR_ANIM, qx_CREATEVMEM) < 0) return 0;
    if (!LoadExtras()) return 0;
    for (const WaveFile& w : waves_)
        if (gSound->qx_LoadWav(w.file, w.nr) < 0) return 0;
    if (!music_.empty()) gSound->PlayStream(music_.c_str(), 0, 1);
    gPacer.restartPacing = 1;
    state_ = SCREEN_ENTERING;
    return 1;
}

void ScreenLoop::Present() {
    GraphicsSystem& g = *gGraphics;
    if (g.FlipOrRestore()) {
        // Restoring a DirectDraw surface brings back its memory but not its contents, so the
        // picture is copied in again.
        background_->Restore();
        g.qx_CopyDataToSurface(picture_, 0, 0, kScreenWidth, kScreenHeight, 0, 0, background_);
        g.qx_RestoreAnims();
    }
}

int32_t ScreenLoop::Run() {
    GraphicsSystem& g = *gGraphics;
    if (!Enter()) {
        FreeAll();
        return 0;
    }
    const plat::RECT whole = {0, 0, kScreenWidth, kScreenHeight};
    for (;;) {
        gSound->UpdateStream();
        // Messages are handled before the test for an inactive window, since the one that makes it
        // active again arrives here.
        if (plat::PumpMessages()) {
            result_ = kMenuWindowClosed;
            break;
        }
        if (!windowActive) {
            gPacer.restartPacing = 1;
            continue;
        }
        PacerFrameStart();
        gInput->PollKeyboard();
        gInput->PollMouse();
        hover_ = IsHot(gInput->mouseX, gInput->mouseY) ? 1 : 0;
        Frame();
        // Entering lasts one drawn frame in which Active is not called, so a click in the very
        // first poll chooses nothing.
        if (state_ == SCREEN_ENTERING) {
            leaveCountdown_ = kLeaveFrames;
            state_ = SCREEN_ACTIVE;
        } else if (state_ == SCREEN_ACTIVE) {
            Active();
        } else {
            // From 64, the 32nd leaving frame reaches 0 and ends the loop before anything is
            // drawn.
            leaveCountdown_ -= 2;
            if (leaveCountdown_ <= 0) break;
        }
        // This has to come before the drawing: after a failed load picture_ is null, and Present
        // may need it.
        if (pageFailed_) {
            FreeAll();
            return 0;
        }
        g.backBuffer->BltFast(0, 0, background_, &whole, plat::DDBLTFAST_WAIT);
        const uint32_t ticks = PacerTicksDue();
        DrawExtras(ticks);
        g.qx_PaintAnim(CURSOR_ANIM, hover_, gInput->mouseX, gInput->mouseY, 0);
        PacerWaitMinGap();
        Present();
        PacerFrameEnd();
    }
    BeforeLeaving();
    FreeAll();
    return result_;
}
