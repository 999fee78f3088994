// SPDX-License-Identifier: GPL-3.0-or-later
#include "Score.h"

#include <gtest/gtest.h>

namespace {

// The octave belongs to the letter and the accidental is applied afterwards: Cb4 is 60 - 1 = 59,
// and B#3 is 59 + 1 = 60. An exclamation mark gives velocity 1.0, a question mark 0.4 and no mark
// 0.75. An x is stored as midi 60, while r moves time on without adding a note.
TEST(Score, ParsesPitchesLengthsMarksAndChords) {
    struct Case {
        const char* text;
        std::vector<snd::ScoreNote> notes;  // beat, beats, midi, velocity
        double end;
    } cases[] = {
        {"C4:1", {{0, 1, 60, 0.75}}, 1},
        {"A4:0.5 Bb3:1.5!", {{0, 0.5, 69, 0.75}, {0.5, 1.5, 58, 1.0}}, 2},
        {"F#5?:2", {{0, 2, 78, 0.4}}, 2},
        {"Cb4:1 B#3:1", {{0, 1, 59, 0.75}, {1, 1, 60, 0.75}}, 2},
        {"r:1 | x!:0.25", {{1, 0.25, 60, 1.0}}, 1.25},
        {"C4+E4+G4:2 D-1:1",
         {{0, 2, 60, 0.75}, {0, 2, 64, 0.75}, {0, 2, 67, 0.75}, {2, 1, 2, 0.75}},
         3},
        {"  \n", {}, 0},
    };
    for (const Case& c : cases) {
        // ParseNotes advances beat past what it reads. A chord moves it once: C4+E4+G4:2 puts
        // three notes at beat 0, the D follows at 2, and the end is 3.
        double beat = 0;
        std::vector<snd::ScoreNote> notes;
        std::string error;
        ASSERT_TRUE(snd::ParseNotes(c.text, beat, notes, error)) << c.text << ": " << error;
        EXPECT_DOUBLE_EQ(beat, c.end) << c.text;
        // Fatal, because the loop below indexes both lists by the length of one.
        ASSERT_EQ(notes.size(), c.notes.size()) << c.text;
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_DOUBLE_EQ(notes[i].beat, c.notes[i].beat) << c.text << " #" << i;
            EXPECT_DOUBLE_EQ(notes[i].beats, c.notes[i].beats) << c.text << " #" << i;
            EXPECT_DOUBLE_EQ(notes[i].midi, c.notes[i].midi) << c.text << " #" << i;
            EXPECT_DOUBLE_EQ(notes[i].velocity, c.notes[i].velocity) << c.text << " #" << i;
        }
    }
}

TEST(Score, NamesTheFirstMalformedNote) {
    for (const char* bad :
         {"H4:1", "C4", "C4:0", "C4:-1", "C4:x", "C:1", "C4:1.5.2", "C4+:1", "c4:1", "C4x:1"}) {
        double beat = 0;
        std::vector<snd::ScoreNote> notes;
        std::string error;
        // Valid notes stand on both sides, so the parser must get past the first and name the bad
        // one exactly as written.
        std::string text = std::string("D4:1 ") + bad + " E4:1";
        EXPECT_FALSE(snd::ParseNotes(text, beat, notes, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

TEST(Score, RendersALoopOfTheScoresLength) {
    snd::Score score;
    score.bpm = 120;
    score.beats = 4;
    double beat = 0;
    std::vector<snd::ScoreNote> notes;
    std::string error;
    ASSERT_TRUE(snd::ParseNotes("C5:1 E5:1 G5:1 C6:1", beat, notes, error));
    score.parts.push_back({snd::Instrument::kTrumpet, 0.2, 1.0, notes});
    snd::Sound a = snd::RenderScore(score, 22050, 7);
    // 4 beats at half a second are 2 s, or 44100 frames at 22050 Hz. The count is exact although
    // the last note lasts until beat 4, so no tail is added for it to ring out.
    EXPECT_EQ(a.frames(), 44100u);  // 4 beats at 120 a minute
    ASSERT_TRUE(a.stereo());
    double left = 0, right = 0;
    for (size_t i = 0; i < a.frames(); ++i)
        left += a.left[i] * a.left[i], right += a.right[i] * a.right[i];
    // The sums are of squares, so they compare energy: a factor of 2 is about 3 dB.
    EXPECT_GT(left, 2 * right);  // panned to the left
    snd::Sound b = snd::RenderScore(score, 22050, 7);
    EXPECT_EQ(a.left, b.left);  // the same seed plays the same
}

}  // namespace
