// SPDX-License-Identifier: GPL-3.0-or-later
// The 16-bit span loops in AVX-512BW, for x86 processors that have it. Built only for
// x86 (see src/CMakeLists.txt); other processors use the portable loops alone.
#include "gfx/x86/WideRows.h"

#include <immintrin.h>

#include "gfx/SpanWalk.h"

namespace {

// 16-bit pixels 32 at a time with AVX-512BW: the 256-entry FastPal lives in eight
// registers and four two-table word permutes look up 64 entries each; bits 6 and 7 of
// the index choose among them. Masked loads and stores cut the span's ends, and the
// transparent pixels of tested rows are masked out of the store, so nothing per pixel
// branches and nothing reads the destination.
#define TALDRIN_WIDE __attribute__((target("avx512f,avx512bw,avx512vl")))

struct WidePal {
    __m512i t[8];
};

template <bool Mirror, bool Test>
TALDRIN_WIDE inline void WideSpan(uint8_t* d, const uint8_t* src, int n, const WidePal& p) {
    const __m512i bit6 = _mm512_set1_epi16(0x40), bit7 = _mm512_set1_epi16(0x80);
    const __m512i reverse =
        _mm512_set_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    for (int i = 0; i < n; i += 32) {
        const int left = n - i;
        const __mmask32 take = left >= 32 ? ~__mmask32{0} : (__mmask32{1} << left) - 1;
        const __m256i bytes = _mm256_maskz_loadu_epi8(take, src + i);
        if constexpr (Test)
            if (_mm256_testz_si256(bytes, bytes)) continue;
        __m512i idx = _mm512_cvtepu8_epi16(bytes);
        __mmask32 store = take;
        uint8_t* at = d + 2 * i;
        if constexpr (Mirror) {
            // Lane k of the block goes to the pixel 31 - k to the left of the first.
            idx = _mm512_permutexvar_epi16(reverse, idx);
            store = left >= 32 ? ~__mmask32{0} : ~((__mmask32{1} << (32 - left)) - 1);
            at = d - 2 * i - 62;
        }
        if constexpr (Test) store &= _mm512_test_epi16_mask(idx, idx);
        const __m512i a = _mm512_permutex2var_epi16(p.t[0], idx, p.t[1]);
        const __m512i b = _mm512_permutex2var_epi16(p.t[2], idx, p.t[3]);
        const __m512i c = _mm512_permutex2var_epi16(p.t[4], idx, p.t[5]);
        const __m512i e = _mm512_permutex2var_epi16(p.t[6], idx, p.t[7]);
        const __mmask32 high6 = _mm512_test_epi16_mask(idx, bit6);
        const __mmask32 high7 = _mm512_test_epi16_mask(idx, bit7);
        const __m512i low = _mm512_mask_mov_epi16(a, high6, b);
        const __m512i high = _mm512_mask_mov_epi16(c, high6, e);
        _mm512_mask_storeu_epi16(at, store, _mm512_mask_mov_epi16(low, high7, high));
    }
}

template <bool Mirror>
TALDRIN_WIDE void WideRows(uint8_t* row, int pitch, const uint8_t* header, int sx, int sy, int w,
                           int h, const void* pal) {
    WidePal p;
    for (int k = 0; k < 8; ++k)
        p.t[k] = _mm512_loadu_si512(static_cast<const uint16_t*>(pal) + 32 * k);
    blit::ForEachSpan<2, Mirror>(row, pitch, header, sx, sy, w, h,
                                 [&p](uint8_t* d, const uint8_t* src, int n, bool test)
                                     TALDRIN_WIDE {
                                         if (test) {
                                             WideSpan<Mirror, true>(d, src, n, p);
                                         } else {
                                             WideSpan<Mirror, false>(d, src, n, p);
                                         }
                                     });
}

}  // namespace

bool blit::x86::HasWideRows16() {
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
}

blit::RowsFn blit::x86::WideRows16(bool mirror) {
    return mirror ? WideRows<true> : WideRows<false>;
}
