// SPDX-License-Identifier: GPL-3.0-or-later
// Which span loops the software blitter uses.
#pragma once

namespace blit {

// True when the processor has the wide 16-bit loops (AVX-512BW and VL) and neither the
// environment nor AllowWideSpans turned them off.
bool WideSpans();
// Tests turn the wide loops off to check the portable ones on the same machine. Turning
// them on again does not override the environment.
void AllowWideSpans(bool allow);

// TALDRIN_WIDE_LOOPS=0 in the environment keeps the whole run on the portable loops, so
// that a normal build can run its tests as a processor without the wide loops would.
// Read once, at the first blit.
inline constexpr const char* kWideLoopsVariable = "TALDRIN_WIDE_LOOPS";
// What a value of it says: "0", "off", "no" and "false" (any case) turn the wide loops
// off; unset (null) or anything else leaves them on.
bool WideLoopsSetting(const char* value);
// The environment's answer, as the blitter read it.
bool WideSpansAllowedByEnvironment();

}  // namespace blit
