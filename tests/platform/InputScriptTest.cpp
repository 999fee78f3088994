#include "platform/InputScript.h"

#include <gtest/gtest.h>

namespace {

using plat::ScriptEventType;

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
        "30 minimise\n31 restore\n32 lose-surfaces\n40 quit\n"
        "41 clock 2 59.7014923\n";
    plat::InputScript script;
    std::string error;
    ASSERT_TRUE(plat::ParseInputScript(text, &script, &error)) << error;
    EXPECT_EQ(script.seed, 42u);
    ASSERT_EQ(script.events.size(), 12u);
    EXPECT_EQ(script.events[0].frame, 3u);
    EXPECT_EQ(script.events[0].type, ScriptEventType::Key);
    EXPECT_EQ(script.events[0].key, 0x01);
    EXPECT_TRUE(script.events[0].down);
    EXPECT_EQ(script.events[1].type, ScriptEventType::Move);  // same frame: file order
    EXPECT_EQ(script.events[1].x, 400);
    EXPECT_EQ(script.events[2].type, ScriptEventType::LeftDown);
    EXPECT_EQ(script.events[10].type, ScriptEventType::Quit);
    EXPECT_EQ(script.events[11].type, ScriptEventType::Clock);
    EXPECT_EQ(script.events[11].ticks, 2u);
    EXPECT_EQ(script.events[11].rate, 59.7014923f);
    // Formatting gives lines that parse back to the same events.
    std::string again;
    for (const auto& e : script.events)
        again += plat::FormatScriptEvent(e) + "\n";
    plat::InputScript reparsed;
    ASSERT_TRUE(plat::ParseInputScript(again, &reparsed, &error)) << error;
    ASSERT_EQ(reparsed.events.size(), script.events.size());
    for (size_t i = 0; i < script.events.size(); ++i) {
        EXPECT_EQ(plat::FormatScriptEvent(reparsed.events[i]),
                  plat::FormatScriptEvent(script.events[i]));
    }
}

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"5 jump", "line 1: unknown event jump"},
        {"x ldown", "line 1: expected FRAME EVENT"},
        {"1 move 3", "line 1: move needs X and Y"},
        {"1 key F13 down", "line 1: unknown key F13"},
        {"1 key A sideways", "line 1: key needs down or up"},
        {"1 ldown now", "line 1: ldown takes no arguments"},
        {"1 quit\nseed 3", "line 2: seed must come first, once"},
        {"-1 quit", "line 1: expected FRAME EVENT"},
        {"1 clock 2", "line 1: clock needs TICKS and RATE"},
        {"1 clock 2 0", "line 1: clock needs TICKS and RATE"},
        {"1 clock -1 60", "line 1: clock needs TICKS and RATE"},
    };
    for (const Case& c : cases) {
        plat::InputScript script;
        std::string error;
        EXPECT_FALSE(plat::ParseInputScript(c.text, &script, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
