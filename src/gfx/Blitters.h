// Which span loops the software blitter uses.
#pragma once

namespace blit {

// True when the processor has the wide 16-bit loops (AVX-512BW and VL) and they are allowed.
bool WideSpans();
// Tests turn the wide loops off to check the portable ones on the same machine.
void AllowWideSpans(bool allow);

}  // namespace blit
