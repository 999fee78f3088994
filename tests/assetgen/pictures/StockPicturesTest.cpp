// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures and fonts the build wrote into its data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "assetgen/pictures/PictureReaders.h"
#include "screens/HotAreas.h"
#include "support/StockData.h"

namespace {

const std::string kData = StockDataFolder();
const char* const kFolders[5] = {"german", "english", "us", "holland", "ungarn"};

testread::Pcx Load(const std::string& name) {
    return testread::ReadPcx(testread::ReadWholeFile(kData + "/" + name));
}

std::vector<std::string> LanguagePictures() {
    std::vector<std::string> names = {"start",     "loading", "levelcompleted",
                                      "levellost", "radio",   "orlavent"};
    char buf[32];
    for (int i = 0; i <= 10; ++i)
        std::snprintf(buf, sizeof buf, "about%03d", i), names.push_back(buf);
    for (int i = 1; i <= 4; ++i)
        std::snprintf(buf, sizeof buf, "howtoplay%03d", i), names.push_back(buf);
    for (int i = 1; i <= 5; ++i)
        std::snprintf(buf, sizeof buf, "history%d", i), names.push_back(buf);
    return names;
}

TEST(StockPictures, EveryScreenIsAWholeScreen) {
    std::vector<std::string> names = {"pic/map.pcx", "pic/win.pcx", "pic/lost.pcx",
                                      "pic/highscore.pcx"};
    for (const char* g : {"1", "2", "3"})
        for (const char* h : {"0", "25", "50", "75", "100"})
            names.push_back(std::string("pic/map_lev") + g + h + ".pcx");
    for (const char* folder : kFolders)
        for (const std::string& n : LanguagePictures())
            names.push_back(std::string("pic/") + folder + "/" + n + ".pcx");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        testread::Pcx p = Load(name);
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.width, 800);
        EXPECT_EQ(p.height, 600);
        // Stored plain: the screens are read in one go when they are entered.
        EXPECT_EQ(p.encoding, 0);
        EXPECT_EQ(p.bytesPerLine, 800);
    }
}

TEST(StockPictures, LevelsAreWideTrueColourViews) {
    for (const char* name : {"pic/level01.pcx", "pic/level02.pcx", "pic/level03.pcx"}) {
        SCOPED_TRACE(name);
        testread::Pcx p = Load(name);
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.planes, 3);
        EXPECT_EQ(p.width, 2400);
        EXPECT_EQ(p.height, 768);
    }
}

// A brass plate is warm and bright; the steel and the sky around it are not.
bool Brass(const testread::Pcx& p, int x, int y) {
    const uint8_t* c = &p.rgb[(size_t(y) * p.width + x) * 3];
    return c[0] > 120 && c[0] > c[2] + 50 && c[1] > c[2] + 20;
}

// Any part of a plate, its dark rim included; the grey steel and the shadows on it
// are not warm.
bool Warm(const testread::Pcx& p, int x, int y) {
    const uint8_t* c = &p.rgb[(size_t(y) * p.width + x) * 3];
    return c[0] > c[2] + 30;
}

using Area = HotArea;

// The plate fills the hot area: brass just inside each edge (the dither may spoil a pixel or
// two), not just outside the left one.
void ExpectPlate(const testread::Pcx& p, Area a) {
    int my = (a.y0 + a.y1) / 2;
    int brassy = 0;
    for (int x = a.x0 + 3; x < a.x0 + 12; ++x)
        brassy += Brass(p, x, a.y0 + 4);
    for (int x = a.x1 - 12; x < a.x1 - 3; ++x)
        brassy += Brass(p, x, a.y1 - 6);
    EXPECT_GE(brassy, 16) << "plate at " << a.x0 << "," << a.y0;
    if (a.x0 > 2) {
        EXPECT_FALSE(Brass(p, a.x0 - 3, my)) << "brass left of " << a.x0;
    }
}

// The brass face of the plate found near `a`: the bounding box of brass pixels in the
// area grown by 4 (less than the gap between two buttons), so that a plate painted off
// its area shows as a box that does not fit it.
Area BrassOutline(const testread::Pcx& p, Area a) {
    Area box = {p.width, p.height, -1, -1};
    for (int y = std::max(0, a.y0 - 4); y < std::min(p.height, a.y1 + 4); ++y)
        for (int x = std::max(0, a.x0 - 4); x < std::min(p.width, a.x1 + 4); ++x)
            if (Brass(p, x, y))
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
                       std::max(box.y1, y + 1)};
    return box;
}

struct ScreenButtons {
    const char* file;  // in each language folder unless it starts with "pic/"
    std::vector<Area> areas;
};

// Every button of every menu picture, from the table the screens test clicks against.
std::vector<ScreenButtons> MenuButtons() {
    std::vector<Area> history(std::begin(kHistoryMenuButtons), std::end(kHistoryMenuButtons));
    history.push_back(kBackButton);
    return {{"start.pcx", {std::begin(kStartButtons), std::end(kStartButtons)}},
            {"howtoplay002.pcx", {kHowToPlayPrevious, kHowToPlayNext, kHowToPlayBack}},
            {"about000.pcx", history},
            {"about005.pcx", {kPagePrevious, kPageNext, kBackButton}},
            {"radio.pcx", {kBackButton}},
            {"orlavent.pcx", {kBackButton}},
            {"history3.pcx", {kBackButton}},
            {"pic/map.pcx", {kBackButton}},
            {"pic/highscore.pcx", {kBackButton}}};
}

TEST(StockPictures, ButtonsSitInTheirHotAreas) {
    for (const char* folder : kFolders) {
        SCOPED_TRACE(folder);
        for (const ScreenButtons& screen : MenuButtons()) {
            const bool shared = std::string(screen.file).rfind("pic/", 0) == 0;
            if (shared && folder != kFolders[0]) continue;
            SCOPED_TRACE(screen.file);
            testread::Pcx p =
                Load(shared ? screen.file : std::string("pic/") + folder + "/" + screen.file);
            ASSERT_EQ(p.error, "");
            for (Area a : screen.areas) {
                ExpectPlate(p, a);
                Area face = BrassOutline(p, a);
                // The face sits one pixel inside the rim; at the bottom the shadow and the
                // dither take up to three.
                SCOPED_TRACE(testing::Message() << "area " << a.x0 << "," << a.y0);
                EXPECT_LE(std::abs(face.x0 - a.x0 - 1), 1);
                EXPECT_LE(std::abs(face.y0 - a.y0 - 1), 1);
                EXPECT_LE(std::abs(a.x1 - face.x1 - 1), 1);
                EXPECT_GE(a.y1 - face.y1, 0);
                EXPECT_LE(a.y1 - face.y1, 3);
            }
        }
    }
}

TEST(StockPictures, RadioLabelsSitInsideTheirRowsAndHighlights) {
    // The screen lights a chosen row with a rectangle 25 pixels high, 108 wide in German
    // (its third row two pixels lower) and 200 wide elsewhere; its hot areas are
    // 200 wide and 26 or 27 high. A label that reached past either would show unlit.
    const Area* rows = kBroadcastButtons;
    for (const char* folder : kFolders) {
        SCOPED_TRACE(folder);
        const bool german = std::string(folder) == "german";
        testread::Pcx p = Load(std::string("pic/") + folder + "/radio.pcx");
        ASSERT_EQ(p.error, "");
        for (int i = 0; i < 3; ++i) {
            int y0 = german && i == 2 ? 360 : rows[i].y0;
            Area plate = {0, y0, german ? 108 : 200, std::min(y0 + 25, rows[i].y1)};
            SCOPED_TRACE(plate.y0);
            ExpectPlate(p, plate);
            for (int x : {plate.x0 + 20, plate.x1 / 2, plate.x1 - 20}) {
                EXPECT_FALSE(Warm(p, x, plate.y0 - 1)) << "plate above the row at " << x;
                EXPECT_FALSE(Warm(p, x, plate.y1)) << "plate below the row at " << x;
            }
            EXPECT_FALSE(Warm(p, plate.x1 + 3, (plate.y0 + plate.y1) / 2)) << "plate to the right";
        }
    }
}

TEST(StockPictures, InactivePageButtonsAreNotLit) {
    // No brass where a button does nothing: previous on the first page, next on the last.
    struct Case {
        const char* file;
        Area area;
    } cases[] = {{"howtoplay001.pcx", kHowToPlayPrevious},
                 {"howtoplay004.pcx", kHowToPlayNext},
                 {"about010.pcx", kPageNext},
                 {"history1.pcx", kPagePrevious},
                 {"history5.pcx", kPageNext}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testread::Pcx p = Load(std::string("pic/english/") + c.file);
        ASSERT_EQ(p.error, "");
        EXPECT_FALSE(Brass(p, (c.area.x0 + c.area.x1) / 2, (c.area.y0 + c.area.y1) / 2));
    }
}

TEST(StockPictures, FontsCoverTheTableAndFitItsRows) {
    for (const char* name : {"pic/fontr.fnt", "pic/sfont.fnt"}) {
        SCOPED_TRACE(name);
        testread::Font f = testread::ReadFont(testread::ReadWholeFile(kData + "/" + name));
        ASSERT_EQ(f.error, "");
        EXPECT_EQ(f.type, 0u);
        // Rows of the table are 43 pixels apart.
        EXPECT_LE(f.height, 43u);
        EXPECT_GE(f.height, 14u);
        EXPECT_LT(f.baseline, f.height);
        std::string needed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        needed += "\xC4\xD6\xDC\xE4\xF6\xFC\xDF";
        for (unsigned char c : needed) {
            const testread::FontGlyph& g = f.glyphs[c - f.first];
            EXPECT_GT(g.width, 0) << "code " << int(c);
            EXPECT_GT(g.advance, 0) << "code " << int(c);
            int set = 0;
            for (uint8_t b : g.pixels)
                set += b;
            EXPECT_GT(set, 4) << "code " << int(c);
        }
        // Right-aligned numbers need digits of one width.
        for (char d = '1'; d <= '9'; ++d)
            EXPECT_EQ(f.glyphs[d - f.first].advance, f.glyphs['0' - f.first].advance);
        EXPECT_GT(f.glyphs[' ' - f.first].advance, 0);
    }
}

}  // namespace

namespace {

int Width(const testread::Font& f, const std::string& text) {
    int w = 0;
    for (unsigned char c : text)
        if (c >= f.first) w += f.glyphs[c - f.first].advance;
    return w;
}

TEST(StockPictures, TableTextStaysInsideItsColumns) {
    testread::Font rows = testread::ReadFont(testread::ReadWholeFile(kData + "/pic/fontr.fnt"));
    testread::Font titles = testread::ReadFont(testread::ReadWholeFile(kData + "/pic/sfont.fnt"));
    ASSERT_EQ(rows.error, "");
    ASSERT_EQ(titles.error, "");
    // Each column title ends before the next one starts.
    struct Title {
        const char* text;
        int x, next;
    } heads[] = {{"Rank", 186, 252},
                 {"Level", 252, 380},
                 {"Score", 380, 630},
                 {"Punkte", 380, 630},
                 {"Name", 630, 754}};
    for (const Title& t : heads)
        EXPECT_LT(t.x + Width(titles, t.text), t.next) << t.text;
    // Right-aligned numbers: the widest rank, level and score stay clear of their neighbours.
    EXPECT_GT(210 - Width(rows, "10"), 170);
    EXPECT_GT(280 - Width(rows, "8"), 210 + 8);
    EXPECT_GT(467 - Width(rows, "999999"), 280 + 8);
    // A name of seven wide letters stays on the board.
    EXPECT_LT(495 + Width(rows, "WWWWWWW"), 754);
    // The ten rows, 43 pixels apart, neither touch each other nor the titles above.
    EXPECT_LE(rows.height, 43u);
    EXPECT_GT(110 - int(rows.baseline), 70 + int(titles.height - titles.baseline));
}

}  // namespace
