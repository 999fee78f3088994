// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DirectInput.h"

#include <cstring>

#include "platform/Backend.h"
#include "platform/Platform.h"

namespace plat {

// Answers DirectInput calls with a single kind of device, a keyboard fed from the platform's key
// state. DirectInputCreateEx makes the factory and its CreateDeviceEx the keyboard; the caller
// then sets the format, acquires the device and reads it, acquiring again after a DIERR_INPUTLOST.
// No references are counted, so the first Release destroys either object.
const DIDATAFORMAT c_dfDIKeyboard{sizeof(DIDATAFORMAT), 256};

namespace {

class Keyboard final : public IDirectInputDevice7A {
  public:
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        if (!format || format->dwDataSize != 256) return DIERR_INVALIDPARAM;
        if (acquired_) return InputCode(0x800700AA);  // DIERR_ACQUIRED
        formatSet_ = true;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND, uint32_t flags) override {
        bool exclusive = flags & DISCL_EXCLUSIVE, shared = flags & DISCL_NONEXCLUSIVE;
        bool fore = flags & DISCL_FOREGROUND, back = flags & DISCL_BACKGROUND;
        // Exactly one flag of each pair must be set: 0x6 (non-exclusive, foreground) passes, 0x3
        // does not. The level is only checked, not kept.
        if (exclusive == shared || fore == back) return DIERR_INVALIDPARAM;
        return DI_OK;
    }

    HRESULT Acquire() override {
        if (!formatSet_) return DIERR_INVALIDPARAM;
        Backend* backend = ActiveBackend();
        // Tested before acquired_, so a device still marked as acquired also gets this error while
        // the focus is away.
        if (backend && !backend->KeyboardFocused()) return DIERR_OTHERAPPHASPRIO;
        if (acquired_) return DI_NOEFFECT;
        acquired_ = true;
        losses_ = backend ? backend->KeyboardFocusLosses() : 0;
        return DI_OK;
    }

    HRESULT Unacquire() override {
        if (!acquired_) return DI_NOEFFECT;
        acquired_ = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(uint32_t bytes, void* state) override {
        if (!state || bytes != 256) return DIERR_INVALIDPARAM;
        if (!acquired_) return DIERR_NOTACQUIRED;
        Backend* backend = ActiveBackend();
        // Comparing counts catches a loss that was regained between two reads: acquired at 3, lost
        // once and regained, the count is 4 and the read fails. The next successful Acquire stores
        // the new count.
        if (backend && backend->KeyboardFocusLosses() != losses_) {
            acquired_ = false;
            return DIERR_INPUTLOST;
        }
        std::memcpy(state, KeyboardState(), 256);
        if (backend) backend->KeyStateRead();
        return DI_OK;
    }

    uint32_t Release() override {
        delete this;
        return 0;
    }

  private:
    bool formatSet_ = false;
    bool acquired_ = false;
    uint32_t losses_ = 0;
};

class DirectInput final : public IDirectInput7A {
  public:
    // The keyboard keeps no link to this object, so it stays usable after the factory is released.
    HRESULT CreateDeviceEx(InputId device, InputId iid, void** out, void* outer) override {
        if (!out) return DIERR_INVALIDPARAM;
        *out = nullptr;
        if (outer) return DIERR_NOAGGREGATION;
        if (iid != IID_IDirectInputDevice7A) return DIERR_NOINTERFACE;
        if (device != GUID_SysKeyboard) return DIERR_DEVICENOTREG;
        *out = static_cast<IDirectInputDevice7A*>(new Keyboard);
        return DI_OK;
    }

    uint32_t Release() override {
        delete this;
        return 0;
    }
};

}  // namespace

HRESULT DirectInputCreateEx(void*, uint32_t version, InputId iid, void** out, void* outer) {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DIERR_NOAGGREGATION;
    if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    if (iid != IID_IDirectInput7A) return DIERR_NOINTERFACE;
    if (!PlatformStarted()) return DIERR_NOTINITIALIZED;
    *out = static_cast<IDirectInput7A*>(new DirectInput);
    return DI_OK;
}

}  // namespace plat
