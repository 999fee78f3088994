// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InputScript.h"

#include "platform/Gamepad.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/MemoryLimit.h"
#include "support/TempFolder.h"

namespace {

using plat::ScriptEventType;

// Turns script text into header values and a list of input events ordered by frame, and checks the
// way back from event to line. ParseInputScript works on text in memory; LoadInputScript reads a
// file in pieces, must give the same events, and puts the path in front of its error. Both return
// false with a message that names the line where one is at fault. The pad's stick curve is checked
// here too, and the last test runs the loader under a memory limit to show that huge input is
// refused early.
TEST(InputScript, ParsesEveryEventAndKeepsFrameOrder) {
    const char* text =
        "seed 42   # fixed game\n"
        "\n"
        "10 move 400 300\n"
        "3 key ESCAPE down\n"
        "10 ldown\n"
        "11 lup\n"
        "12 rdown\n12 rup\n"
        "20 key LSHIFT up\n"
        "21 key LEFT repeat\n"
        "30 minimise\n31 restore\n32 lose-surfaces\n40 quit\n"
        "41 clock 2 59.7014923\n";
    plat::InputScript script;
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript(text, &script, &error)) << error;
    EXPECT_EQ(script.seed, 42u);
    ASSERT_EQ(script.events.size(), 13u);
    // The ESCAPE line is third among the events in the text but has the lowest frame, 3, so
    // sorting puts it first. The two events of frame 10 follow as numbers 1 and 2, in the order
    // they were written.
    EXPECT_EQ(script.events[0].frame, 3u);
    EXPECT_EQ(script.events[0].type, ScriptEventType::Key);
    EXPECT_EQ(script.events[0].key, 0x01);
    EXPECT_TRUE(script.events[0].down);
    EXPECT_EQ(script.events[1].type, ScriptEventType::Move);  // same frame: file order
    EXPECT_EQ(script.events[1].x, 400);
    EXPECT_EQ(script.events[2].type, ScriptEventType::LeftDown);
    EXPECT_EQ(script.events[7].type, ScriptEventType::KeyRepeat);
    EXPECT_EQ(script.events[7].key, 0xCB);
    EXPECT_EQ(script.events[11].type, ScriptEventType::Quit);
    EXPECT_EQ(script.events[12].type, ScriptEventType::Clock);
    EXPECT_EQ(script.events[12].ticks, 2u);
    // Compared exactly, not nearly: the parser must round the decimal text to the same float as
    // the compiler does for the literal.
    EXPECT_EQ(script.events[12].rate, 59.7014923f);
    // Formatting gives lines that parse back to the same events.
    std::string again;
    for (const auto& e : script.events)
        again += plat::FormatScriptEvent(e) + "\n";
    plat::InputScript reparsed;
    ASSERT_TRUE(plat::ParseInputScript(again, &reparsed, &error)) << error;
    ASSERT_EQ(reparsed.events.size(), script.events.size());
    for (size_t i = 0; i < script.events.size(); ++i) {
        // Comparing the printed lines covers whichever fields an event's type uses. The seed is
        // left out of the round trip, since only events are formatted.
        EXPECT_EQ(plat::FormatScriptEvent(reparsed.events[i]),
                  plat::FormatScriptEvent(script.events[i]));
    }
}

TEST(InputScript, ClockLinesAtTheBoundsAreTaken) {
    plat::InputScript script;
    std::string error;
    // Both ends of both ranges are included: 64 ticks at a rate of 400, and 0 ticks at 20. One
    // step outside, such as 65 or 19.99, is an error.
    ASSERT_TRUE(plat::ParseInputScript("1 clock 64 400\n2 clock 0 20\n", &script, &error)) << error;
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[0].ticks, 64u);
}

TEST(InputScript, PadLinesAndTheRecordingsHeader) {
    const char* text =
        "seed 1\nlanguage holland\nsensitivity 150\npadspeed 75\nvolume 0 35 100\nmute yes\n"
        "fullscreen no\n5 stick -32768 32767\n6 pad rt down\n7 pad start up\n";
    plat::InputScript script;
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript(text, &script, &error)) << error;
    // The language is stored as its position in the list german, english, us, holland, ungarn,
    // counted from 0.
    EXPECT_EQ(script.language, 3);
    EXPECT_EQ(script.mouseSensitivity, 150);
    EXPECT_EQ(script.gamepadSpeed, 75);
    EXPECT_EQ(script.volumes, (std::array<int, 3>{0, 35, 100}));
    EXPECT_EQ(script.mute, true);
    EXPECT_EQ(script.fullscreen, false);
    ASSERT_EQ(script.events.size(), 3u);
    EXPECT_EQ(script.events[0].type, ScriptEventType::PadStick);
    EXPECT_EQ(script.events[0].x, -32768);
    EXPECT_EQ(script.events[0].y, 32767);
    EXPECT_EQ(plat::FormatScriptEvent(script.events[0]), "5 stick -32768 32767");
    EXPECT_EQ(plat::FormatScriptEvent(script.events[1]), "6 pad rt down");
    EXPECT_EQ(plat::FormatScriptEvent(script.events[2]), "7 pad start up");
}

TEST(Gamepad, TheStickCurveAimsFinelyNearTheMiddle) {
    EXPECT_EQ(plat::StickSpeed(0), 0.0f);
    EXPECT_EQ(plat::StickSpeed(plat::kStickDeadZone), 0.0f);  // resting sticks drift
    // The negative side reaches one unit further than the positive; that unit must not make full
    // left faster than full right.
    EXPECT_EQ(plat::StickSpeed(-32768), -plat::StickSpeed(32767));
    EXPECT_FLOAT_EQ(plat::StickSpeed(32767), 14.0f);
    // A quarter of the way out moves less than a pixel a frame; speed only grows.
    EXPECT_LT(plat::StickSpeed(plat::kStickDeadZone + 6700), 1.0f);
    float last = 0;
    // The first value is the edge of the dead zone, where the speed is 0 and equals the starting
    // `last`; equal neighbours are allowed, a drop is not.
    for (int v = plat::kStickDeadZone; v <= 32767; v += 512) {
        EXPECT_GE(plat::StickSpeed(v), last);
        last = plat::StickSpeed(v);
    }
}

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Near misses get different messages. A tick count of -1 or a rate of 0 is not accepted as a
    // number at all, while 4294967295 and 19.99 are read and then found out of range. Header lines
    // may neither repeat nor follow an event, which is why the second line is blamed in "1
    // quit\nseed 3".
    const Case cases[] = {
        {"5 jump", "line 1: unknown event jump"},
        {"x ldown", "line 1: expected FRAME EVENT"},
        {"1 move 3", "line 1: move needs X and Y"},
        {"1 key F13 down", "line 1: unknown key F13"},
        {"1 key A sideways", "line 1: key needs down, up or repeat"},
        {"1 ldown now", "line 1: ldown takes no arguments"},
        {"1 quit\nseed 3", "line 2: seed must come first, once"},
        {"-1 quit", "line 1: expected FRAME EVENT"},
        {"1 clock 2", "line 1: clock needs TICKS and RATE"},
        {"1 clock 2 0", "line 1: clock needs TICKS and RATE"},
        {"1 clock -1 60", "line 1: clock needs TICKS and RATE"},
        // A count no frame may run (it froze the game) and rates no display has.
        {"200 clock 4294967295 60", "line 1: clock TICKS over 64"},
        {"1 clock 65 60", "line 1: clock TICKS over 64"},
        {"1 clock 2 19.99", "line 1: clock RATE outside 20 to 400"},
        {"1 clock 2 400.01", "line 1: clock RATE outside 20 to 400"},
        {"1 clock 2 inf", "line 1: clock RATE outside 20 to 400"},
        {"1 pad z down", "line 1: unknown pad button z"},
        {"1 pad a", "line 1: pad needs BUTTON and down or up"},
        {"1 pad a held", "line 1: pad needs down or up"},
        {"1 stick 40000 0", "line 1: stick needs X and Y from -32768 to 32767"},
        {"1 stick 0", "line 1: stick needs X and Y from -32768 to 32767"},
        {"language klingon", "line 1: language needs one of german english us holland ungarn"},
        {"1 quit\nlanguage us", "line 2: language must come first, once"},
        {"sensitivity 10", "line 1: sensitivity needs a percentage from 25 to 400"},
        {"padspeed 50\npadspeed 60", "line 2: padspeed must come first, once"},
        {"volume 100 100", "line 1: volume needs three percentages from 0 to 100"},
        {"volume 100 101 100", "line 1: volume needs three percentages from 0 to 100"},
        {"1 quit\nvolume 1 2 3", "line 2: volume must come first, once"},
        {"mute maybe", "line 1: mute needs yes or no"},
        {"fullscreen yes\nfullscreen no", "line 2: fullscreen must come first, once"},
    };
    for (const Case& c : cases) {
        plat::InputScript script;
        std::string error;
        EXPECT_FALSE(plat::ParseInputScript(c.text, &script, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, LongLinesAndNulsAreRefusedByLine) {
    struct Case {
        std::string text, error;
    };
    // The explicit length 8 keeps the NUL and the x after it; built from the bare literal, the
    // string would end at the NUL and be the valid line "5 quit".
    const Case cases[] = {
        {"1 quit\n" + std::string(1025, '#'), "line 2: longer than 1024 characters"},
        // Shown as "unknown event quit": the NUL ended the message there.
        {std::string("5 quit\0x", 8), "line 1: a NUL character"},
    };
    for (const Case& c : cases) {
        plat::InputScript script;
        std::string error;
        EXPECT_FALSE(plat::ParseInputScript(c.text, &script, &error));
        EXPECT_EQ(error, c.error);
    }
    plat::InputScript script;
    std::string error;
    // "1 quit # " has 9 characters, and 1015 more make exactly 1024, the longest line taken.
    // Comment characters count towards the length.
    EXPECT_TRUE(plat::ParseInputScript("1 quit # " + std::string(1015, '-'), &script, &error))
        << error;
}

// A file is read a piece at a time: lines across the pieces' joins read as the same
// text parsed whole does.
TEST(InputScript, AFileReadsAsItsTextParsedWhole) {
    std::string text = "seed 9\n";
    // Every seventh line carries a note, and the numbers grow in width, so the line lengths vary
    // and the joins between pieces fall at different places within lines.
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i) + " move " + std::to_string(i % 800) + " " +
                std::to_string(i % 600) + (i % 7 ? "\n" : "   # a note\n");
    text += "20000 quit";  // no newline at the end
    TempFolder folder;
    folder.Write("long.script", text);
    plat::InputScript loaded, parsed;
    std::string error;
    ASSERT_TRUE(plat::LoadInputScript(folder.File("long.script"), &loaded, &error)) << error;
    ASSERT_TRUE(plat::ParseInputScript(text, &parsed, &error)) << error;
    // 20000 moves and the final quit, which must be kept even though no newline ends it.
    ASSERT_EQ(loaded.events.size(), 20001u);
    EXPECT_EQ(loaded.seed, 9u);
    for (size_t i = 0; i < loaded.events.size(); ++i)
        ASSERT_EQ(plat::FormatScriptEvent(loaded.events[i]),
                  plat::FormatScriptEvent(parsed.events[i]));
}

// Scripts that used to be read whole into memory before a word of them was parsed:
// endless or huge input is refused after a little reading, in bounded memory.
TEST(InputScript, HugeFilesAreRefusedInBoundedMemory) {
    if (SanitizerBuild()) GTEST_SKIP() << "the sanitizers need more address space than the limit";
    TempFolder folder;
    // Three good lines, then 100 MB of NULs (a sparse file): it played the three.
    folder.Write("junk.script", "1 ldown\n2 lup\n3 quit\n");
    ASSERT_EQ(::truncate(folder.File("junk.script").c_str(), 100L << 20), 0);
    // A little over the bound in comment lines, each of them fine.
    std::string comments;
    // Each pass adds 1000 bytes, 999 signs and a newline. Because the loop also runs when n equals
    // the bound, the total always ends up above it.
    for (uint64_t n = 0; n <= plat::kMaxScriptBytes; n += 1000)
        comments += std::string(999, '#') + "\n";
    folder.Write("long.script", comments);
    comments = {};
    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: line 1: a NUL character"},
        {folder.File("junk.script"), folder.File("junk.script") + ": line 4: a NUL character"},
        {folder.File("long.script"), folder.File("long.script") + ": over 64 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The limit of 48 MB is below the size of either file, so holding one whole in memory
        // cannot succeed. Only a status comes back, so the lambda folds both conditions into it: 0
        // means the script was refused with exactly the expected message.
        const int status = RunUnderAddressLimit(48u << 20, [&] {
            plat::InputScript script;
            std::string error;
            return !plat::LoadInputScript(c.path, &script, &error) && error == c.error ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
