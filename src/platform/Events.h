// SPDX-License-Identifier: GPL-3.0-or-later
// Auto-reset and manual-reset events, as the sound device signals them from its own
// thread and the frame loop polls them.
#pragma once

#include <cstdint>

namespace plat {

struct EventObject;
using HANDLE = EventObject*;

inline constexpr uint32_t WAIT_OBJECT_0 = 0;
inline constexpr uint32_t WAIT_TIMEOUT = 0x102;
inline constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;
inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

HANDLE CreateEventA(void* attributes, bool manualReset, bool initialState, const char* name);
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);
bool CloseHandle(HANDLE event);
// An auto-reset event is reset by the wait that sees it signalled.
uint32_t WaitForSingleObject(HANDLE event, uint32_t milliseconds);

}  // namespace plat
