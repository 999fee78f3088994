// SPDX-License-Identifier: GPL-3.0-or-later
#include "Radio.h"

#include <gtest/gtest.h>

namespace {

TEST(Radio, ParsesAScript) {
    // The script mixes the cases that decide where a segment ends: a plain line break joins lines,
    // an empty line starts a new paragraph, and a directive closes the text before it.
    const char* text =
        "# a comment\n"
        "@radio shortwave\n"
        "@ident northbay\n"
        "@voice en-us+m3 150 40\n"
        "First line\n"
        "  runs on.\n"
        "\n"
        "Second paragraph.\n"
        "@pause 0.5\n"
        "@battle\n"
        "@voice en-gb 120 30\n"
        "Last.\n";
    snd::Script s;
    std::string error;
    ASSERT_TRUE(snd::ParseScript(text, s, error)) << error;
    EXPECT_EQ(s.radio, "shortwave");
    // The six are the ident, two paragraphs, the pause, the battle and the last line. The comment,
    // @radio and both @voice lines add no segment of their own.
    ASSERT_EQ(s.segments.size(), 6u);
    EXPECT_EQ(s.segments[0].kind, snd::ScriptSegment::kIdent);
    EXPECT_EQ(s.segments[0].name, "northbay");
    EXPECT_EQ(s.segments[1].text, "First line runs on.");
    EXPECT_EQ(s.segments[1].name, "en-us+m3");
    // Voice, speed and pitch are stored in each speech segment, so a later @voice changes only the
    // text after it: this one keeps pitch 40 while the last has 30.
    EXPECT_EQ(s.segments[1].wordsPerMinute, 150);
    EXPECT_EQ(s.segments[1].pitch, 40);
    EXPECT_EQ(s.segments[2].text, "Second paragraph.");
    EXPECT_EQ(s.segments[3].kind, snd::ScriptSegment::kPause);
    EXPECT_DOUBLE_EQ(s.segments[3].seconds, 0.5);
    EXPECT_EQ(s.segments[4].kind, snd::ScriptSegment::kBattle);
    EXPECT_EQ(s.segments[5].name, "en-gb");
    EXPECT_EQ(s.segments[5].pitch, 30);
}

TEST(Radio, RefusesABadScriptNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"Hello.\n", "line 1: text before any @voice"},
        {"@voice en 150 40\n@shout loud\n", "line 2: unknown directive @shout"},
        {"@ident nowhere\n", "line 1: unknown ident \"nowhere\""},
        {"@radio television\n", "line 1: unknown radio \"television\""},
        {"@voice en 150\n", "line 1: @voice needs VOICE WPM(80-450) PITCH(0-99)"},
        {"@voice en 150 140\n", "line 1: @voice needs VOICE WPM(80-450) PITCH(0-99)"},
        {"@pause soon\n", "line 1: @pause needs SECONDS (0-10)"},
        {"# c\n@pause 1 2\n", "line 2: too many arguments"},
    };
    for (const Case& c : cases) {
        snd::Script s;
        std::string error;
        EXPECT_FALSE(snd::ParseScript(c.text, s, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(Radio, ReportsASpeechSynthesiserThatCannotRun) {
    // The values fill the struct in order: kind, name, words per minute, pitch, text and seconds.
    // Seconds is what @pause sets, so it stays 0 for speech.
    snd::ScriptSegment speech{snd::ScriptSegment::kSpeech, "en", 150, 40, "Hello.", 0};
    std::vector<float> out;
    std::string error;
    EXPECT_FALSE(snd::Speak("/nonexistent/espeak-ng", speech, out, error));
    EXPECT_NE(error.find("/nonexistent/espeak-ng"), std::string::npos);
}

TEST(Radio, SpeaksTheSameSamplesEveryTime) {
    snd::ScriptSegment speech{snd::ScriptSegment::kSpeech, "en-us+m3", 160, 45,
                              "Port Kestrel calling.",     0};
    std::vector<float> a, b;
    std::string error;
    ASSERT_TRUE(snd::Speak(TALDRIN_TEST_ESPEAK, speech, a, error)) << error;
    ASSERT_TRUE(snd::Speak(TALDRIN_TEST_ESPEAK, speech, b, error)) << error;
    // Requires more than 11025 samples, so that two empty or barely started results cannot pass
    // the comparison below as equal.
    EXPECT_GT(a.size(), 22050u / 2);
    // The floats are compared exactly, so any variation between two runs of the synthesiser fails
    // here.
    EXPECT_EQ(a, b);
}

}  // namespace
