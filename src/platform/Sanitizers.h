// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this build runs under AddressSanitizer: gcc says so with a macro, clang only
// through __has_feature. Its shadow memory and quarantine change what memory figures mean,
// and LeakSanitizer reports what unloaded libraries' globals still pointed at.
#pragma once

namespace plat {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace plat
