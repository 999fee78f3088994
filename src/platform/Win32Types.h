// SPDX-License-Identifier: GPL-3.0-or-later
// The handful of window-system types and message numbers the game speaks in. The
// values are those of the interfaces the game was written against, so that game
// code and traces read the same as the original's documentation.
#pragma once

#include <cstdint>

namespace plat {

struct WindowObject;
using HWND = WindowObject*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
// The result of the display, sound and input interfaces: 0 or above succeeded.
using HRESULT = int32_t;
using WNDPROC = LRESULT (*)(HWND, uint32_t, WPARAM, LPARAM);

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A null hwnd marks a message that belongs to no window, as PostQuitMessage queues it.
struct MSG {
    HWND hwnd = nullptr;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
// WM_KEYDOWN's lParam: the key was down already (a held key's repeat).
inline constexpr intptr_t kKeyWasDown = intptr_t{1} << 30;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;

inline constexpr uint32_t WA_INACTIVE = 0;
inline constexpr uint32_t WA_ACTIVE = 1;

inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr uint32_t WS_POPUP = 0x80000000;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

inline constexpr uint16_t LoWord(uintptr_t v) {
    return static_cast<uint16_t>(v & 0xFFFF);
}
// Takes bits 16 to 31 only, so where uintptr_t has 64 bits the upper half is ignored.
inline constexpr uint16_t HiWord(uintptr_t v) {
    return static_cast<uint16_t>((v >> 16) & 0xFFFF);
}
// `hi` is widened before the shift; as a promoted int, a value from 0x8000 up would be shifted
// into the sign bit.
inline constexpr WPARAM MakeWParam(uint16_t lo, uint16_t hi) {
    return static_cast<WPARAM>(lo) | (static_cast<WPARAM>(hi) << 16);
}
// Each half keeps only its low 16 bits, so the sign is lost: MakeLParam(-1, 2) gives 0x0002FFFF,
// and a reader has to cast the low word to int16_t to get -1 back.
inline constexpr LPARAM MakeLParam(int32_t lo, int32_t hi) {
    return static_cast<LPARAM>((static_cast<uint32_t>(lo) & 0xFFFF) |
                               ((static_cast<uint32_t>(hi) & 0xFFFF) << 16));
}

}  // namespace plat
