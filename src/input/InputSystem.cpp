// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/InputSystem.h"

#include <cstring>

#include "platform/Platform.h"
#include "platform/Window.h"

using namespace plat;

namespace {

// The joystick is never opened: nothing reads it.
IDirectInput7A* directInput = nullptr;

}  // namespace

// clang-format off
const uint8_t KeyCharTable[60] = {
    0, 0, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0xDF, 0, 0x08, 0,
    'q', 'w', 'e', 'r', 't', 'z', 'u', 'i', 'o', 'p', 0xFC, '+', 0x0D, 0,
    'a', 's', 'd', 'f', 'g', 'h', 'j', 'k', 'l', 0xF6, 0xE4, '#', 0, 0,
    'y', 'x', 'c', 'v', 'b', 'n', 'm', ',', '.', '-', 0, 0, 0, ' ', 0, 0,
};
// Runs in step with KeyCharTable, both indexed by DirectInput key code: slot 3 is '2' there and
// '"' here. Values above 0x7F are Latin-1, and 0 marks a key without a character.
const uint8_t ShiftKeyCharTable[60] = {
    0, 0, '!', '"', 0xA7, '$', '%', '&', '/', '(', ')', '=', '?', 0, 0x08, 0,
    'Q', 'W', 'E', 'R', 'T', 'Z', 'U', 'I', 'O', 'P', 0xDC, '*', 0x0D, 0,
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xD6, 0xC4, '#', 0, 0,
    'Y', 'X', 'C', 'V', 'B', 'N', 'M', ';', ':', '_', 0, 0, 0, ' ', 0, 0,
};
// clang-format on

int InputSystem::InitInput(void* instance, HWND window, int width, int height) {
    if (initialised) return 1;
    void* object = nullptr;
    HRESULT r =
        DirectInputCreateEx(instance, DIRECTINPUT_VERSION, IID_IDirectInput7A, &object, nullptr);
    if (r < 0) {
        LogError("%s", InputErrorText(r));
        return 0;
    }
    directInput = static_cast<IDirectInput7A*>(object);
    // Set before the keyboard is created, because ReleaseInput does nothing while this is false
    // and the failure path below needs it to free the DirectInput object.
    initialised = true;

    void* device = nullptr;
    r = directInput->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A, &device, nullptr);
    if (r >= 0) {
        keyboardDevice = static_cast<IDirectInputDevice7A*>(device);
        r = keyboardDevice->SetDataFormat(&c_dfDIKeyboard);
    }
    // With foreground access the keyboard is lost when the window leaves the foreground;
    // PollKeyboard acquires it again.
    if (r >= 0)
        r = keyboardDevice->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    if (r >= 0) {
        std::memset(keyState, 0, sizeof keyState);
        r = keyboardDevice->Acquire();
    }
    if (r < 0) {
        LogError("%s", InputErrorText(r));
        ReleaseInput();
        return 0;
    }
    leftButton = rightButton = 0;
    mouseFlags = 0;
    mouseX = width / 2;
    mouseY = height / 2;
    return 1;
}

void InputSystem::ReleaseInput() {
    if (!initialised) return;
    initialised = false;
    if (!directInput) return;
    // The device goes before the object that made it, and its cleared pointer turns later polls
    // into no-ops.
    if (keyboardDevice) {
        keyboardDevice->Unacquire();
        keyboardDevice->Release();
        keyboardDevice = nullptr;
    }
    directInput->Release();
    directInput = nullptr;
}

void InputSystem::PollKeyboard() {
    if (!keyboardDevice) return;
    HRESULT r = keyboardDevice->GetDeviceState(sizeof keyState, keyState);
    if (r == DIERR_INPUTLOST || r == DIERR_NOTACQUIRED) {
        // Only reacquires: the state is read again on the next poll, and held-over marks stay as
        // they are.
        keyboardDevice->Acquire();
    } else if (r < 0) {
        LogError("%s", InputErrorText(r));
    } else {
        MaskHeldOverKeys();
    }
}

// Makes a key marked by HoldOverKeys read as up until a poll finds it released, so a key still
// down from one screen does not act on the next. Its next press then counts as usual.
void InputSystem::MaskHeldOverKeys() {
    for (int k = 0; k < 256; ++k) {
        if (!heldOver_[k]) continue;
        if (keyState[k] & 0x80) {
            keyState[k] = 0;
        } else {
            heldOver_[k] = 0;
        }
    }
}

void InputSystem::HoldOverKeys() {
    for (int k = 0; k < 256; ++k)
        if (keyState[k] & 0x80) heldOver_[k] = 1;
    // The device too: a key pressed since the last poll (during a video, which reads
    // the keyboard its own way) is as much the previous screen's.
    uint8_t now[256];
    if (keyboardDevice && keyboardDevice->GetDeviceState(sizeof now, now) >= 0)
        for (int k = 0; k < 256; ++k)
            if (now[k] & 0x80) heldOver_[k] = 1;
}

void InputSystem::PollMouse() {
    POINT p;
    if (GetCursorPos(&p)) {
        mouseX = p.x;
        mouseY = p.y;
    }
    // Cleared on every poll, so a click is visible for one poll only.
    mouseFlags &= ~MOUSE_CLICK;
    if (leftButton & 0x80) {
        if (!(mouseFlags & MOUSE_LEFT_HELD)) {
            pressX = mouseX;
            pressY = mouseY;
        }
        mouseFlags |= MOUSE_LEFT_HELD;
    } else {
        // The held flag still describes the previous poll here, so this is the moment of release.
        // A press at (10, 10) released at (11, 10) is no click, because the position must match
        // exactly.
        if ((mouseFlags & MOUSE_LEFT_HELD) && mouseX == pressX && mouseY == pressY)
            mouseFlags |= MOUSE_CLICK;
        mouseFlags &= ~MOUSE_LEFT_HELD;
    }
    if (rightButton & 0x80) {
        mouseFlags |= MOUSE_RIGHT_HELD;
    } else {
        mouseFlags &= ~MOUSE_RIGHT_HELD;
    }
}

namespace {

bool IsLatin1Letter(int32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}

uint8_t Latin1Capital(int32_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
    if (c >= 0xE0 && c <= 0xFE) return static_cast<uint8_t>(c - 0x20);
    return static_cast<uint8_t>(c);  // sharp s and y with diaeresis have none in Latin-1
}

}  // namespace

// Takes the layout's character where it differs from the table's. For code 21, 'z' in the table, a
// layoutChar of 'y' gives 'y', or 'Y' with shift. For code 12, '-' gives '-', but 0 with shift,
// since the shifted symbol cannot be derived from the plain one. The code must be below 60, the
// size of the tables.
uint8_t KeyCharWithLayout(int code, bool shift, int32_t layoutChar) {
    const uint8_t* table = shift ? ShiftKeyCharTable : KeyCharTable;
    if (layoutChar < 0 || layoutChar > 0xFF || layoutChar == KeyCharTable[code]) return table[code];
    if (IsLatin1Letter(layoutChar))
        return shift ? Latin1Capital(layoutChar) : static_cast<uint8_t>(layoutChar);
    if (layoutChar < 0x20 || (layoutChar >= 0x7F && layoutChar < 0xA0)) return table[code];
    return shift ? 0 : static_cast<uint8_t>(layoutChar);
}

// Returns the character of the lowest-numbered pressed key that yields one, or -1. Keys that give
// 0 are passed over, so a held shift does not hide a letter.
int32_t InputSystem::GetKeyChar() const {
    const bool shift = (keyState[42] | keyState[54]) & 0x80;
    for (int code = 0; code < 58; ++code) {
        if (!(keyState[code] & 0x80)) continue;
        if (uint8_t c = KeyCharWithLayout(code, shift, KeyboardLayoutChar(code))) return c;
    }
    return -1;
}
