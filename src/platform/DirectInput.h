// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard as the game reads it: a device whose whole 256-byte state (DirectInput
// scan-code numbering) is fetched at once, acquired while the window has the focus,
// under the names and result codes of the interface the game was written against.
// There are no other devices: no joystick is ever found.
#pragma once

#include <cstdint>

#include "platform/Win32Types.h"

namespace plat {

constexpr HRESULT InputCode(uint32_t value) {
    return static_cast<HRESULT>(value);
}

inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DI_NOEFFECT = 1;
inline constexpr HRESULT DIERR_NOINTERFACE = InputCode(0x80004002);
inline constexpr HRESULT DIERR_NOAGGREGATION = InputCode(0x80040110);
inline constexpr HRESULT DIERR_DEVICENOTREG = InputCode(0x80040154);
inline constexpr HRESULT DIERR_OTHERAPPHASPRIO = InputCode(0x80070005);
inline constexpr HRESULT DIERR_NOTACQUIRED = InputCode(0x8007000C);
inline constexpr HRESULT DIERR_NOTINITIALIZED = InputCode(0x80070015);
inline constexpr HRESULT DIERR_INPUTLOST = InputCode(0x8007001E);
inline constexpr HRESULT DIERR_INVALIDPARAM = InputCode(0x80070057);
inline constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = InputCode(0x8007047E);
inline constexpr HRESULT DIERR_ALREADYINITIALIZED = InputCode(0x800704DF);

inline constexpr uint32_t DISCL_EXCLUSIVE = 0x1;
inline constexpr uint32_t DISCL_NONEXCLUSIVE = 0x2;
inline constexpr uint32_t DISCL_FOREGROUND = 0x4;
inline constexpr uint32_t DISCL_BACKGROUND = 0x8;

inline constexpr uint32_t DIRECTINPUT_VERSION = 0x0700;

// Identifiers of the interfaces and devices that exist here.
enum class InputId { DirectInput7A, DirectInputDevice7A, SysKeyboard };
inline constexpr InputId IID_IDirectInput7A = InputId::DirectInput7A;
inline constexpr InputId IID_IDirectInputDevice7A = InputId::DirectInputDevice7A;
inline constexpr InputId GUID_SysKeyboard = InputId::SysKeyboard;

struct DIDATAFORMAT {
    uint32_t dwSize;
    uint32_t dwDataSize;
};
// The standard keyboard format: one byte per scan code.
extern const DIDATAFORMAT c_dfDIKeyboard;

class IDirectInputDevice7A {
  public:
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, uint32_t flags) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // DIERR_INPUTLOST once the window lost the focus since the last Acquire.
    virtual HRESULT GetDeviceState(uint32_t bytes, void* state) = 0;
    virtual uint32_t Release() = 0;

  protected:
    virtual ~IDirectInputDevice7A() = default;
};

class IDirectInput7A {
  public:
    virtual HRESULT CreateDeviceEx(InputId device, InputId iid, void** out, void* outer) = 0;
    virtual uint32_t Release() = 0;

  protected:
    virtual ~IDirectInput7A() = default;
};

HRESULT DirectInputCreateEx(void* instance, uint32_t version, InputId iid, void** out, void* outer);

}  // namespace plat
