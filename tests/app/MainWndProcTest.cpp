// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/GameMain.h"
#include "core/Services.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "support/TempFolder.h"

namespace {

using namespace plat;

// Feeds the game's window procedure messages by hand, then drives it through a headless window,
// and checks the activity flag, mouse buttons and queued quit that result. The first test passes a
// null window and needs only the service objects; the second starts the platform and follows one
// window from its activation to the quit its closing causes.
TEST(MainWndProc, MessagesReachTheirFlags) {
    TempFolder folder;
    ServiceObjects services;
    struct Case {
        uint32_t message;
        WPARAM wParam;
        int32_t active;
        uint8_t left, right;
        LRESULT result;
    };
    windowActive = 0;
    // The rows run in order on the same state: the right press still expects 0x80 on the left from
    // the row before.
    const Case cases[] = {
        {WM_ACTIVATE, MakeWParam(WA_ACTIVE, 0), 1, 0, 0, 0},
        {WM_ACTIVATE, MakeWParam(WA_INACTIVE, 0), 1, 0, 0, 0},  // inactive but shown
        {WM_ACTIVATE, MakeWParam(WA_ACTIVE, 1), 0, 0, 0, 0},    // minimised
        {WM_ACTIVATE, MakeWParam(WA_ACTIVE, 0), 1, 0, 0, 0},
        {WM_LBUTTONDOWN, 1, 1, 0x80, 0, 0},
        {WM_RBUTTONDOWN, 2, 1, 0x80, 0x80, 0},
        {WM_LBUTTONUP, 0, 1, 0, 0x80, 0},
        {WM_RBUTTONUP, 0, 1, 0, 0, 0},
        {WM_SETCURSOR, 0, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(MainWndProc(nullptr, c.message, c.wParam, 0), c.result);
        EXPECT_EQ(windowActive, c.active);
        EXPECT_EQ(gInput->leftButton, c.left);
        EXPECT_EQ(gInput->rightButton, c.right);
    }
}

TEST(MainWndProc, ClosingTheWindowPostsQuit) {
    TempFolder folder;
    PortOptions options;
    options.backend = "headless";
    std::string error;
    ASSERT_TRUE(StartPlatform(options, &error)) << error;
    {
        // The block ends the services before StopPlatform.
        ServiceObjects services;
        WNDCLASSA cls;
        cls.lpfnWndProc = MainWndProc;
        cls.lpszClassName = "Taldrin";
        ASSERT_TRUE(RegisterClassA(cls));
        mainWindow = CreateWindowExA(0, "Taldrin", "Taldrin", WS_POPUP, 0, 0, 800, 600);
        ASSERT_NE(mainWindow, nullptr);
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg));  // shown: activated
        DispatchMessageA(&msg);
        EXPECT_EQ(windowActive, 1);

        // WM_CLOSE destroys the window inside this call, so mainWindow and windowActive have
        // changed by its return; only the quit waits in the queue.
        DefWindowProcA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(mainWindow, nullptr);
        EXPECT_EQ(windowActive, 0);
        ASSERT_TRUE(PeekMessageA(&msg));
        EXPECT_EQ(msg.message, WM_QUIT);
    }
    StopPlatform();
}

}  // namespace
