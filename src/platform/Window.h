// SPDX-License-Identifier: GPL-3.0-or-later
// Window, message pump and cursor. One native window exists; every window the game
// creates is a logical window on it, and the newest live one receives the input
// messages (the game window, or the video window while a video plays).
#pragma once

#include "platform/Win32Types.h"

namespace plat {

struct WNDCLASSA {
    uint32_t style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int iconResource = 0;
    const char* lpszClassName = nullptr;
};

bool RegisterClassA(const WNDCLASSA& windowClass);
bool UnregisterClassA(const char* className);

// Null when the class is unknown or the native window cannot be opened.
HWND CreateWindowExA(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                     int x, int y, int width, int height);
bool DestroyWindow(HWND window);
bool ShowWindow(HWND window, int showState);
bool UpdateWindow(HWND window);
HWND SetFocus(HWND window);

// PM_REMOVE semantics: takes the oldest pending message. Native events are pumped when
// the queue is empty, so a `while (PeekMessageA(&m))` loop drains one frame's input.
bool PeekMessageA(MSG* msg);
bool TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
// The frame loops' pump: dispatches every waiting message and tells whether a WM_QUIT
// was among them (its exit code in *quitCode).
bool PumpMessages(WPARAM* quitCode = nullptr);
LRESULT DefWindowProcA(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Queues a message for a live window; false for a window that is gone.
bool PostMessageA(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

void* SetCursor(void* cursor);
int GetSystemMetrics(int index);

// Cursor in game pixels (800 x 600), whatever the size of the native window.
bool GetCursorPos(POINT* point);
bool SetCursorPos(int x, int y);
// Null releases the confinement.
bool ClipCursor(const RECT* rect);

}  // namespace plat
