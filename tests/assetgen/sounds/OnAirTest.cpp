// SPDX-License-Identifier: GPL-3.0-or-later
// The radio and speech pages against the recordings: both are written from one
// catalogue, and what a page names must be what is heard.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "OnAir.h"
#include "Radio.h"
#include "Texts.h"

namespace {

// Everything the voices say in a script, after the catalogue's words are put in.
std::string Spoken(const std::string& scriptName) {
    // A file that cannot be opened leaves text empty, since iterating a failed stream yields
    // nothing, so the check on emptiness is also what reports a wrong folder or script name.
    std::ifstream in(std::string(TALDRIN_TEST_SCRIPTS_DIR) + "/" + scriptName);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << scriptName;
    std::string expanded, error, said;
    // The checks in this helper are EXPECT and not ASSERT because gtest's fatal checks can only be
    // used in functions returning void. After a failure the helper carries on and returns whatever
    // it has collected.
    EXPECT_TRUE(onair::ExpandScript(scriptName, text, expanded, error)) << error;
    snd::Script script;
    EXPECT_TRUE(snd::ParseScript(expanded, script, error)) << scriptName << ": " << error;
    // Pauses, idents and battle noise carry no words and are passed over. The space put after each
    // segment keeps the last word of one from fusing with the first of the next, so a phrase split
    // over two paragraphs is still found.
    for (const snd::ScriptSegment& s : script.segments)
        if (s.kind == snd::ScriptSegment::kSpeech) said += s.text + " ";
    return said;
}

bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// The two checks form a chain: the label is part of the station's name, and the full name is in
// the speech, so the label is heard as well. A short label on the page thus cannot drift from the
// longer name in the recording.
TEST(OnAir, EveryRecordingSaysWhatItsPageNames) {
    for (const onair::Broadcast& b : onair::Broadcasts()) {
        std::string said = Spoken(b.script);
        EXPECT_TRUE(Contains(said, b.station)) << b.script;
        EXPECT_TRUE(Contains(b.station, b.label)) << b.script;
    }
    const onair::Address& a = onair::TheAddress();
    std::string said = Spoken(a.script);
    // Each phrase is searched for separately in the joined speech, so their order and distance
    // from each other are not tested.
    for (const char* words : {a.speaker, a.office, a.place})
        EXPECT_TRUE(Contains(said, words)) << words;
    for (const char* sentence : a.quote)
        EXPECT_TRUE(Contains(said, sentence)) << sentence;
}

// Whether a word is accepted depends on the script's name as well as on the word: $STATION is
// refused for orlavent.txt but expands for nbc.txt below.
TEST(OnAir, RefusesAWordThatIsNotInTheCatalogueOrNotOfThisScript) {
    struct Case {
        const char* script;
        const char* text;
        const char* error;
    } cases[] = {
        {"cbs.txt", "This is $NOWHERE.", "unknown or misplaced $NOWHERE"},
        {"cbs.txt", "$SPEAKER speaks.", "unknown or misplaced $SPEAKER"},
        {"orlavent.txt", "This is the $STATION.", "unknown or misplaced $STATION"},
        {"other.txt", "$STATION", "unknown or misplaced $STATION"},
        {"bbc.txt", "A lone $ sign", "unknown or misplaced $"},
    };
    // The error is compared whole, so its wording is part of what is tested. A dollar sign with no
    // name after it gives the same message with nothing after the sign.
    for (const Case& c : cases) {
        std::string out, error;
        EXPECT_FALSE(onair::ExpandScript(c.script, c.text, out, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string out, error;
    // The accepted case shows where a name ends: the full stop after $STATION is not taken as part
    // of it and stays in the output.
    ASSERT_TRUE(onair::ExpandScript("nbc.txt", "$STATION. Over.", out, error)) << error;
    EXPECT_EQ(out, "North Bay Broadcasting Company. Over.");
}

TEST(OnAir, EveryLanguagesPagesNameTheRecordingsAsTheyAre) {
    const onair::Address& a = onair::TheAddress();
    // Speaker and quotation are left out of this loop, because only the English pages, 1 and 2,
    // have to carry them word for word. Labels, the address's name and its place must match in all
    // five languages.
    for (int language = 0; language < 5; ++language) {
        const art::Texts& t = art::TextsFor(language);
        SCOPED_TRACE(t.folder);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.broadcasts[i], onair::Broadcasts()[i].label);
        EXPECT_TRUE(Contains(t.speech.body, a.name));
        EXPECT_TRUE(Contains(t.speech.body, a.place));
    }
    // The English pages quote the speech word for word.
    for (int language : {1, 2}) {
        const art::Texts& t = art::TextsFor(language);
        EXPECT_TRUE(Contains(t.speech.body, a.speaker)) << t.folder;
        for (const char* sentence : a.quote)
            EXPECT_TRUE(Contains(t.speech.body, sentence)) << t.folder << ": " << sentence;
    }
}

TEST(OnAir, EveryLanguageHasItsOwnPages) {
    // A page left in English in another language's folder is a fault a player sees.
    const art::Texts& english = art::TextsFor(1);
    // Language 2 is skipped because its pages are English too. The other lists are compared with
    // the English ones position by position, so english needs an entry for each index that t has.
    // One differing character is enough to pass.
    for (int language : {0, 3, 4}) {
        const art::Texts& t = art::TextsFor(language);
        SCOPED_TRACE(t.folder);
        for (size_t i = 0; i < t.howToPlay.size(); ++i)
            EXPECT_NE(t.howToPlay[i].body, english.howToPlay[i].body) << "how to play " << i;
        for (size_t i = 0; i < t.about.size(); ++i)
            EXPECT_NE(t.about[i].body, english.about[i].body) << "about " << i;
        for (size_t i = 0; i < t.history.size(); ++i)
            EXPECT_NE(t.history[i].body, english.history[i].body) << "history " << i;
        for (size_t i = 0; i < t.broadcastNotes.size(); ++i)
            EXPECT_NE(t.broadcastNotes[i], english.broadcastNotes[i]) << "note " << i;
        EXPECT_NE(t.radio.body, english.radio.body);
        EXPECT_NE(t.speech.body, english.speech.body);
        EXPECT_NE(t.speech.title, english.speech.title);
    }
}

}  // namespace
