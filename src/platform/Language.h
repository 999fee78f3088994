// SPDX-License-Identifier: GPL-3.0-or-later
// The game's language index (0 german, 1 english, 2 us, 3 holland, 4 ungarn), chosen
// once at start: the settings, else the locale, else the build setting.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat {

inline constexpr int32_t kLanguageCount = 5;
// The language folders' names, which the settings file and --language use too.
inline constexpr const char* kLanguageNames[kLanguageCount] = {"german", "english", "us", "holland",
                                                               "ungarn"};

// -1 for a name that is none of kLanguageNames.
int32_t LanguageFromName(std::string_view name);
// The language of a POSIX locale name ("de_AT.UTF-8", "en_GB", "nl"); -1 for none of
// the game's (English other than British or American included).
int32_t LanguageFromLocale(std::string_view locale);
// The locale's language of messages as the C library would pick it: LC_ALL, then
// LC_MESSAGES, then LANG; -1 for none of the game's.
int32_t EnvironmentLanguage();

// The build setting until main sets the run's choice.
int32_t GameLanguage();
void SetGameLanguage(int32_t language);

}  // namespace plat
