// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/InputSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "app/GameMain.h"
#include "core/Services.h"
#include "platform/Frame.h"
#include "platform/KeyNames.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

TEST(GetKeyChar, LowestHeldKeyWithACharacterWins) {
    struct Case {
        std::vector<int> held;
        int32_t result;
    };
    const Case cases[] = {
        {{}, -1},
        {{16, 30}, 'q'},          // q and a: the lower scan code
        {{0x2A, 30}, 'A'},        // left Shift
        {{0x36, 30}, 'A'},        // right Shift
        {{0x2A}, -1},             // Shift alone
        {{1, 30}, 'a'},           // Escape has no character and blocks nothing
        {{15, 29, 56, 44}, 'y'},  // Tab, Control, Alt; German key caps
        {{21}, 'z'},
        {{14}, 8},
        {{28}, 13},
        {{57}, 32},
        {{12}, 0xDF},
        {{0x2A, 12}, '?'},
        {{0x2A, 3}, '"'},
        {{0x2A, 4}, 0xA7},
        {{26}, 0xFC},
        {{0x36, 40}, 0xC4},
        {{41}, '#'},
        {{0x2A, 41}, '#'},
        {{58, 59, 0xC8, 0x47}, -1},  // function, cursor and keypad keys: none
        {{0x39, 0x3B}, ' '},
    };
    for (const Case& c : cases) {
        InputSystem input;
        for (int k : c.held)
            input.keyState[k] = 0x80;
        SCOPED_TRACE(testing::PrintToString(c.held));
        EXPECT_EQ(input.GetKeyChar(), c.result);
    }
    InputSystem held;
    held.keyState[30] = 0x81;  // only the top bit counts
    held.keyState[16] = 0x7F;
    EXPECT_EQ(held.GetKeyChar(), 'a');
}

// The tables' letters follow the player's layout for the same key; keys whose
// character the layout shares with the tables keep their shifted form too.
TEST(KeyCharWithLayout, LettersFromTheLayoutOthersFromTheTables) {
    struct Case {
        int code;
        int32_t layoutChar;
        int normal, shifted;
    };
    const Case cases[] = {
        {21, 'y', 'y', 'Y'},                          // a US keyboard: Y where the tables have Z
        {44, 'z', 'z', 'Z'},    {21, 'z', 'z', 'Z'},  // the tables' own layout
        {2, '1', '1', '!'},      // same character: the tables' shifted form stays
        {39, ';', ';', 0},       // no letter on this layout, shifted form unknown
        {16, 'a', 'a', 'A'},     // AZERTY
        {39, 0xE9, 0xE9, 0xC9},  // e acute and its capital
        {12, 0xDF, 0xDF, '?'},  {16, -1, 'q', 'Q'},  // no layout known
        {16, 0x0444, 'q', 'Q'},                      // a letter outside Latin-1: the tables
        {1, 27, 0, 0},                               // Escape has no character on any layout
        {15, 9, 0, 0},          {14, 8, 8, 8},
        {57, ' ', ' ', ' '},    {30, 0, 'a', 'A'},  // the layout gives this key nothing: the tables
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.layoutChar);
        EXPECT_EQ(KeyCharWithLayout(c.code, false, c.layoutChar), c.normal);
        EXPECT_EQ(KeyCharWithLayout(c.code, true, c.layoutChar), c.shifted);
    }
}

class MouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::PortOptions options;
        options.backend = "headless";
        std::string error;
        ASSERT_TRUE(plat::StartPlatform(options, &error)) << error;
    }
    void TearDown() override { plat::StopPlatform(); }
};

TEST_F(MouseTest, ClicksNeedReleaseAtThePressPixel) {
    struct Step {
        uint8_t button;
        int x, y;
        uint32_t flags;
        int pressX, pressY;
    };
    using Steps = std::vector<Step>;
    const Steps clickOverTwoPolls = {
        {0x80, 100, 50, MOUSE_LEFT_HELD, 100, 50},
        {0x80, 100, 50, MOUSE_LEFT_HELD, 100, 50},
        {0, 100, 50, MOUSE_CLICK, 100, 50},
        {0, 100, 50, 0, 100, 50},
    };
    const Steps movedOnePixel = {
        {0x80, 100, 50, MOUSE_LEFT_HELD, 100, 50},
        {0, 101, 50, 0, 100, 50},
    };
    const Steps pressKeepsFirstPosition = {
        {0x80, 10, 10, MOUSE_LEFT_HELD, 10, 10},
        {0x80, 300, 200, MOUSE_LEFT_HELD, 10, 10},
        {0x80, 10, 10, MOUSE_LEFT_HELD, 10, 10},
        {0, 10, 10, MOUSE_CLICK, 10, 10},
    };
    const Steps rightButton = {
        {0x02, 5, 5, MOUSE_RIGHT_HELD, 0, 0},  // rightButton byte, see below
        {0, 5, 5, 0, 0, 0},
    };
    for (const Steps* steps : {&clickOverTwoPolls, &movedOnePixel, &pressKeepsFirstPosition}) {
        InputSystem input;
        int i = 0;
        for (const Step& s : *steps) {
            SCOPED_TRACE(i++);
            input.leftButton = s.button;
            plat::SetCursorPos(s.x, s.y);
            input.PollMouse();
            EXPECT_EQ(input.mouseX, s.x);
            EXPECT_EQ(input.mouseY, s.y);
            EXPECT_EQ(input.mouseFlags, s.flags);
            EXPECT_EQ(input.pressX, s.pressX);
            EXPECT_EQ(input.pressY, s.pressY);
        }
    }
    InputSystem input;
    for (const Step& s : rightButton) {
        input.rightButton = s.button ? 0x80 : 0;
        input.PollMouse();
        EXPECT_EQ(input.mouseFlags, s.flags);
    }
}

TEST_F(MouseTest, PressAndReleaseBetweenPollsIsNotSeen) {
    InputSystem input;
    input.PollMouse();
    input.leftButton = 0x80;  // the window procedure handles both within one frame
    input.leftButton = 0;
    input.PollMouse();
    EXPECT_EQ(input.mouseFlags, 0u);
}

// The game's window procedure, as far as the buttons go.
InputSystem* target = nullptr;
plat::LRESULT Procedure(plat::HWND w, uint32_t m, plat::WPARAM wp, plat::LPARAM lp) {
    if (m == plat::WM_LBUTTONDOWN) target->leftButton = 0x80;
    if (m == plat::WM_LBUTTONUP) target->leftButton = 0;
    return plat::DefWindowProcA(w, m, wp, lp);
}

TEST(InputSystem, ScriptedKeysButtonsAndALostKeyboard) {
    TempFolder folder;
    folder.Write("in.script",
                 "0 key A down\n0 move 123 45\n0 ldown\n1 lup\n"
                 "3 minimise\n3 key A up\n3 restore\n");
    plat::PortOptions options;
    options.backend = "headless";
    options.inputScript = folder.File("in.script");
    std::string error;
    ASSERT_TRUE(plat::StartPlatform(options, &error)) << error;
    plat::WNDCLASSA wc;
    wc.lpfnWndProc = Procedure;
    wc.lpszClassName = "Taldrin";
    plat::RegisterClassA(wc);
    plat::HWND window = plat::CreateWindowExA(0, "Taldrin", "Taldrin", 0, 0, 0, 800, 600);
    ASSERT_NE(window, nullptr);

    InputSystem input;
    target = &input;
    ASSERT_EQ(input.InitInput(nullptr, window, 800, 600), 1);
    EXPECT_EQ(input.mouseX, 400);
    EXPECT_EQ(input.mouseY, 300);
    EXPECT_EQ(input.InitInput(nullptr, window, 10, 10), 1);  // already open: nothing
    EXPECT_EQ(input.mouseX, 400);

    std::vector<uint8_t> keyA;
    std::vector<uint32_t> flags;
    for (int frame = 0; frame < 7; ++frame) {
        plat::MSG m;
        while (plat::PeekMessageA(&m))
            plat::DispatchMessageA(&m);
        input.PollKeyboard();
        input.PollMouse();
        keyA.push_back(input.keyState[0x1E]);
        flags.push_back(input.mouseFlags);
        plat::PresentFrame(plat::FrameView{});
    }
    // Lost at the minimise (frame 3, the key goes up while minimised); re-acquired at
    // frame 4 once restored: the state stays as it was until a read succeeds again.
    EXPECT_EQ(keyA, (std::vector<uint8_t>{0x80, 0x80, 0x80, 0x80, 0x80, 0, 0}));
    EXPECT_EQ(flags[0], MOUSE_LEFT_HELD);
    EXPECT_EQ(flags[1], MOUSE_CLICK);
    EXPECT_EQ(input.mouseX, 123);
    EXPECT_TRUE(TakeErrors().empty());

    input.ReleaseInput();
    input.ReleaseInput();
    EXPECT_EQ(input.keyboardDevice, nullptr);
    EXPECT_FALSE(input.initialised);
    plat::StopPlatform();
}

// Taps: a press and its release that arrive in the same frame are both seen, the
// release one frame later, so the press reads as a click and a key is held once.
TEST(InputSystem, ATapWithinOneFrameIsAClick) {
    TempFolder folder;
    folder.Write("tap.script",
                 "0 move 50 60\n0 ldown\n0 lup\n"
                 "2 rdown\n2 rup\n2 ldown\n2 lup\n"
                 "6 ldown\n7 lup\n"
                 "4 key A down\n4 key A up\n6 key A down\n7 key A up\n");
    plat::PortOptions options;
    options.backend = "headless";
    options.inputScript = folder.File("tap.script");
    std::string error;
    ASSERT_TRUE(plat::StartPlatform(options, &error)) << error;
    plat::WNDCLASSA wc;
    wc.lpfnWndProc = MainWndProc;
    wc.lpszClassName = "Taldrin";
    plat::RegisterClassA(wc);
    plat::HWND window = plat::CreateWindowExA(0, "Taldrin", "Taldrin", 0, 0, 0, 800, 600);
    ASSERT_NE(window, nullptr);
    InputSystem input;
    InputSystem* saved = gInput;
    gInput = &input;
    ASSERT_EQ(input.InitInput(nullptr, window, 800, 600), 1);
    std::vector<uint32_t> flags;
    std::vector<uint8_t> keyA;
    for (int frame = 0; frame < 9; ++frame) {
        plat::MSG m;
        while (plat::PeekMessageA(&m))
            plat::DispatchMessageA(&m);
        input.PollKeyboard();
        input.PollMouse();
        flags.push_back(input.mouseFlags);
        keyA.push_back(input.keyState[0x1E]);
        plat::PresentFrame(plat::FrameView{});
    }
    gInput = saved;
    const uint32_t L = MOUSE_LEFT_HELD, R = MOUSE_RIGHT_HELD, C = MOUSE_CLICK;
    EXPECT_EQ(flags, (std::vector<uint32_t>{L, C, R, L, C, 0, L, C, 0}));
    EXPECT_EQ(keyA, (std::vector<uint8_t>{0, 0, 0, 0, 0x80, 0, 0x80, 0, 0}));
    input.ReleaseInput();
    plat::StopPlatform();
}

TEST(InputSystem, InitFailsWithoutThePlatform) {
    TempFolder folder;
    InputSystem input;
    EXPECT_EQ(input.InitInput(nullptr, nullptr, 800, 600), 0);
    EXPECT_FALSE(input.initialised);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{
                                "DIERR_NOTINITIALIZED This object has not been initialized. "});
    input.PollKeyboard();  // never opened: nothing
    EXPECT_TRUE(TakeErrors().empty());
}

TEST(InputErrorText, RowsAndFallBack) {
    struct Case {
        uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {0x8007001E,
         "DIERR_INPUTLOST Access to the input device has been lost. It must be reacquired. "},
        {0x8007000C,
         "DIERR_NOTACQUIRED The operation cannot be performed unless the device is acquired. "},
        {0x80070006,
         "E_HANDLE The HWND parameter is not a valid top-level window that belongs to the "
         "process. "},
        {0,
         "DI_OK The operation completed successfully. This value is equal to the S_OK standard "
         "COM return value. "},
        {0x80040201, "DIERR_DEVICEFULL The device is full. "},
        {0x88780096, "Unknown Direct Input Error"},
        {0x80070003, "Unknown Direct Input Error"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(InputErrorText(static_cast<plat::HRESULT>(c.code)), c.text);
}

}  // namespace
