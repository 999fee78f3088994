// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Language.h"

#include <cstdlib>

#include "BuildConfig.h"

namespace plat {
namespace {

// Maps language names and locale strings to the game's index and holds the one in use. The lookups
// answer -1 for no match, which SetGameLanguage ignores, so a failed lookup passed on to it keeps
// the current choice.
int32_t gameLanguage = build::kLanguage;

}  // namespace

int32_t LanguageFromName(std::string_view name) {
    for (int32_t i = 0; i < kLanguageCount; ++i) {
        if (name == kLanguageNames[i]) return i;
    }
    return -1;
}

// "de_AT.UTF-8" is cut to "de_AT", then split into "de" and "AT", giving 0. Only English depends
// on the territory, so a bare "en" gives -1.
int32_t LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    const std::string_view language = locale.substr(0, locale.find('_'));
    const std::string_view territory =
        locale.find('_') == std::string_view::npos ? "" : locale.substr(locale.find('_') + 1);
    if (language == "de") return 0;
    if (language == "nl") return 3;
    if (language == "hu") return 4;
    if (language == "en" && territory == "GB") return 1;
    if (language == "en" && territory == "US") return 2;
    return -1;
}

int32_t EnvironmentLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. The first filled one decides even when it gives -1:
        // LC_ALL=fr_FR hides LANG=de_DE.
        if (value && *value) return LanguageFromLocale(value);
    }
    return -1;
}

int32_t GameLanguage() {
    return gameLanguage;
}

void SetGameLanguage(int32_t language) {
    if (language >= 0 && language < kLanguageCount) gameLanguage = language;
}

}  // namespace plat
