// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameMain.h"

#include "app/GlobalMenu.h"
#include "app/PortOverlay.h"
#include "core/Services.h"
#include "platform/Clock.h"
#include "platform/Language.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "scores/HighScoreTable.h"
#include "video/VideoPlayer.h"

namespace {
constexpr const char* kWindowClass = "Taldrin";
constexpr int kIconResource = 101;
}  // namespace

plat::LRESULT MainWndProc(plat::HWND window, uint32_t message, plat::WPARAM wParam,
                          plat::LPARAM lParam) {
    using namespace plat;
    // The overlay sees each message first; one it takes goes no further, so neither the button
    // state nor windowActive changes.
    if (PortOverlayMessage(message, wParam, lParam)) return 0;
    switch (message) {
        case WM_DESTROY:
            windowActive = 0;
            // ShutdownApp tests this handle, so a window that is already gone is not destroyed
            // twice.
            mainWindow = nullptr;
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATE:
            // Win32 puts the minimised flag in the high word, so wParam 0 (focus lost, not
            // minimised) still gives 1.
            windowActive = HiWord(wParam) == 0 ? 1 : 0;
            return 0;
        case WM_SETCURSOR:
            SetCursor(nullptr);
            // A non-zero result stops the default handling from putting a cursor back.
            return 1;
        case WM_LBUTTONDOWN:
            if (gInput) gInput->leftButton = 0x80;
            break;
        case WM_LBUTTONUP:
            if (gInput) gInput->leftButton = 0;
            break;
        case WM_RBUTTONDOWN:
            if (gInput) gInput->rightButton = 0x80;
            break;
        case WM_RBUTTONUP:
            if (gInput) gInput->rightButton = 0;
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Returns 0 if the window, input or display fails, and leaves whatever did open for ShutdownApp to
// release. Sound is optional: its failure is logged and the start goes on.
int InitWindowAndDevices(int showState) {
    using namespace plat;
    WNDCLASSA windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.iconResource = kIconResource;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(windowClass);

    mainWindow = CreateWindowExA(WS_EX_TOPMOST, kWindowClass, kWindowClass, WS_POPUP, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!mainWindow) {
        LogError("Can't create Window");
        return 0;
    }
    ShowWindow(mainWindow, showState);
    UpdateWindow(mainWindow);
    SetFocus(mainWindow);

    if (!gSound->InitSound(mainWindow)) LogError("Warning : No Soundcard detected");
    if (!gInput->InitInput(nullptr, mainWindow, 800, 600)) return 0;
    return gGraphics->InitDisplay(800, 600, 16, mainWindow, nullptr);
}

// Also runs after a failed start, when mainWindow may be null. The devices were opened on the
// window, so they are released before it is destroyed; the error file comes last so that it can
// include messages logged during the shutdown.
void ShutdownApp() {
    gGraphics->ReleaseDisplay();
    gInput->ReleaseInput();
    gSound->ReleaseSound();
    gMemoryPool->PoolFreeAll();
    if (mainWindow) {
        plat::DestroyWindow(mainWindow);
        mainWindow = nullptr;
    }
    WriteErrorFile();
}

// Callers must stop at count: only language 2 fills all three names, and elsewhere names[2] is
// null. An index outside 0 to 3, negative ones included, gets the last set.
StartupVideos StartupVideosFor(int32_t language) {
    switch (language) {
        case 0:
            return {{"video\\brinlogo.avi", "video\\german\\TDintro.avi"}, 2};
        case 1:
            return {{"video\\brinlogo.avi", "video\\english\\TDintro.avi"}, 2};
        case 2:
            return {{"video\\brinlogo.avi", "video\\us\\Morvane.AVI", "video\\us\\TDintro.avi"}, 3};
        case 3:
            return {{"video\\brinlogo.avi", "video\\holland\\TDintro.avi"}, 2};
        default:
            return {{"video\\brinlogo.avi", "video\\ungarn\\TDintro.avi"}, 2};
    }
}

int GameMain() {
    return GameMain(GameScreens());
}

int GameMain(const ScreenTable& screens) {
    plat::srand(plat::RandomSeed());
    // Must come before the playVideos test below, which reads the table loaded here.
    LoadHighScores();
    if (!InitWindowAndDevices(plat::SW_SHOWNORMAL)) {
        ShutdownApp();
        return kGameCouldNotStart;
    }
    if (highScores.playVideos) {
        StartupVideos videos = StartupVideosFor(plat::GameLanguage());
        for (int i = 0; i < videos.count; ++i)
            PlayVideo(*gGraphics, videos.names[i]);
    }
    // Screen and argument travel packed in one code; the loop returns the code that ended it,
    // which decides the result below.
    const int32_t end = RunGlobalMenu(MenuCode(kMenuStart, 0), screens);
    gGraphics->ClearScreen();
    gGraphics->ClearScreen();
    ShutdownApp();
    return MenuEndedNormally(end) ? kGameEnded : kGameFailed;
}
