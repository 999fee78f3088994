// SPDX-License-Identifier: GPL-3.0-or-later
#include "OnAir.h"

#include <cctype>

namespace onair {

// Holds the fixed catalogue of recordings and fills in a script's $ tokens from it. Both tables
// are built on the first call and handed out by const reference, so callers share one copy.
// ExpandScript matches the script's file name against them to decide which tokens it may use, then
// copies the text in one left-to-right pass; a substituted value is not scanned again for tokens.
const std::array<Broadcast, 3>& Broadcasts() {
    static const std::array<Broadcast, 3> kAll = {{
        {"cbs.wav", "cbs.txt", "Continental", "Continental Broadcasting Service"},
        {"nbc.wav", "nbc.txt", "North Bay", "North Bay Broadcasting Company"},
        {"bbc.wav", "bbc.txt", "Broadwater", "Broadwater Broadcasting Corporation"},
    }};
    return kAll;
}

const Address& TheAddress() {
    static const Address kAddress = {
        "orlavent.wav",
        "orlavent.txt",
        "Orlavent",
        "Governor Orlavent",
        "the Governor of the Kestrel Isles",
        "Government House",
        {"Before the sun had cleared the hills, every gun on the quay was firing, and the "
         "raiders were driven back.",
         "The days ahead will be hard.", "But Port Kestrel will not fall."},
    };
    return kAddress;
}

bool ExpandScript(const std::string& scriptName, const std::string& text, std::string& out,
                  std::string& error) {
    const Broadcast* own = nullptr;
    for (const Broadcast& b : Broadcasts())
        if (scriptName == b.script) own = &b;
    const bool isAddress = scriptName == TheAddress().script;
    out.clear();
    // Each branch moves i itself: by one for plain text, or to the end of a token.
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '$') {
            out += text[i++];
            continue;
        }
        // Only capitals extend a token: "$PLACE." gives PLACE and leaves the full stop as text,
        // while a lone "$" gives an empty token and fails.
        size_t end = i + 1;
        while (end < text.size() && std::isupper(static_cast<unsigned char>(text[end])))
            ++end;
        std::string token = text.substr(i + 1, end - i - 1);
        const Address& a = TheAddress();
        if (token == "STATION" && own) {
            out += own->station;
        } else if (token == "SPEAKER" && isAddress) {
            out += a.speaker;
        } else if (token == "OFFICE" && isAddress) {
            out += a.office;
        } else if (token == "PLACE" && isAddress) {
            out += a.place;
        } else if (token == "QUOTE" && isAddress) {
            for (size_t k = 0; k < a.quote.size(); ++k)
                out += (k ? "\n" : "") + std::string(a.quote[k]);
        } else {
            // On failure out still holds the text expanded so far.
            error = "unknown or misplaced $" + token;
            return false;
        }
        i = end;
    }
    return true;
}

}  // namespace onair
