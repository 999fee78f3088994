// The display's keyed 16-bit row copy for x86 processors with wide vector units,
// picked at run time.
#pragma once

#include <cstdint>

namespace plat::x86 {

// True when this processor has AVX-512 BW, VL and VBMI2.
bool HasWideKeyedRow();
// Columns [a, e) of a keyed source row to `dst` (the destination of column 0): `packed`
// holds the row's opaque pixels in order, `masks` a bit a pixel from the row's first
// opaque pixel s0, 32 to a word and a zero word after; call only when HasWideKeyedRow().
void WideKeyedRow(uint8_t* dst, const uint8_t* packed, const uint32_t* masks, int s0, int a, int e);

}  // namespace plat::x86
