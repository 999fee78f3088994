#include "platform/x86/WideKeyedRow.h"

#include <immintrin.h>

namespace plat::x86 {

bool HasWideKeyedRow() {
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi2");
}

// One keyed 16-bit row piece, columns [a, e) of the source, 32 pixels a pass: the row's
// opaque-pixel bits (from its first opaque pixel s0) pick where the packed pixels are
// expanded to and stored, so nothing branches per run and nothing reads the destination.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2"))) void WideKeyedRow(
    uint8_t* dst, const uint8_t* packed, const uint32_t* masks, int s0, int a, int e) {
    const int o = a - s0;
    const uint16_t* p = reinterpret_cast<const uint16_t*>(packed);
    for (int k = 0; k < o / 32; ++k)
        p += __builtin_popcount(masks[k]);
    const int shift = o % 32;
    p += __builtin_popcount(masks[o / 32] & ((1u << shift) - 1));
    for (int c = a, w = o / 32; c < e; c += 32, ++w) {
        const uint32_t bits =
            shift ? (masks[w] >> shift) | (masks[w + 1] << (32 - shift)) : masks[w];
        const uint32_t keep = e - c < 32 ? bits & ((1u << (e - c)) - 1) : bits;
        if (keep) {
            const __m512i v = _mm512_maskz_expandloadu_epi16(keep, p);
            _mm512_mask_storeu_epi16(dst + 2 * c, keep, v);
        }
        p += __builtin_popcount(bits);
    }
}

}  // namespace plat::x86
