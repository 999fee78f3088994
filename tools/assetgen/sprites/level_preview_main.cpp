// SPDX-License-Identifier: GPL-3.0-or-later
// taldrin-level-preview DATA_DIR OUT_DIR: level views painted by the game's own engine
// from a data folder: the background when there is one, the gun at several aim indices
// with its shells and flashes placed from the gun tables, aircraft of every kind at
// several frames with their trails, the instruments, the heat bar and the crosshair.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/GraphicsSystem.h"
#include "platform/Files.h"
#include "platform/Frame.h"
#include "res/EngineObject.h"
#include "screens/HotAreas.h"
#include "sprites/FlightModel.h"

using namespace spritegen;

namespace {

// One sprite to load: its slot, its path and its load flags. main takes a returned slot other than
// nr as a failure, because the paint calls below name sprites by fixed slot number.
struct Anim {
    int nr;
    const char* file;
    int flags;
};

// The level's slots and flags.
const Anim kAnims[] = {
    {0, "spr\\cursor.spr", 1},   {11, "spr\\gundow.spr", 1},  {12, "spr\\gunup.spr", 1},
    {40, "spr\\ammoa.spr", 1},   {38, "spr\\g2d.spr", 1},     {39, "spr\\g2u.spr", 1},
    {13, "spr\\a3l.spr", 1},     {32, "spr\\a3r.spr", 1},     {14, "spr\\expla.spr", 1},
    {15, "spr\\explb.spr", 1},   {19, "spr\\zag.spr", 5},     {20, "spr\\zbg.spr", 5},
    {21, "spr\\zcg.spr", 5},     {22, "spr\\zdg.spr", 5},     {23, "spr\\zeg.spr", 5},
    {25, "spr\\tg.spr", 5},      {28, "spr\\wg.spr", 5},      {30, "spr\\anz.spr", 1},
    {31, "spr\\counter.spr", 1}, {35, "spr\\gunheat.spr", 1}, {37, "spr\\gunfire2.spr", 1},
    {41, "spr\\ZAGE.SPR", 5},    {42, "spr\\ZAGF.SPR", 5},    {43, "spr\\ZAGS.SPR", 5},
    {44, "spr\\ZBGE.SPR", 5},    {45, "spr\\ZBGF.SPR", 5},    {46, "spr\\ZBGS.SPR", 5},
    {47, "spr\\ZCGE.SPR", 5},    {48, "spr\\ZCGF.SPR", 5},    {49, "spr\\ZCGS.SPR", 5},
    {50, "spr\\ZDGE.SPR", 5},    {51, "spr\\ZDGF.SPR", 5},    {52, "spr\\ZDGS.SPR", 5},
    {53, "spr\\ZEGE.SPR", 5},    {54, "spr\\ZEGF.SPR", 5},    {55, "spr\\ZEGS.SPR", 5},
    {56, "spr\\TGE.SPR", 5},     {57, "spr\\TGF.SPR", 5},     {58, "spr\\TGS.SPR", 5},
    {59, "spr\\WGE.SPR", 5},     {60, "spr\\WGF.SPR", 5},     {61, "spr\\WGS.SPR", 5},
};

// Anim, heavy trail, damage trail and wreck slots of each kind, in kAllKinds order.
const int kKindSlots[7][4] = {{19, 42, 43, 41}, {20, 45, 46, 44}, {21, 48, 49, 47},
                              {22, 51, 52, 50}, {23, 54, 55, 53}, {28, 60, 61, 59},
                              {25, 57, 58, 56}};

// Filled straight from the data files, so sizes and order must match them: 41 thresholds take 41 *
// 4 = 164 bytes, and 41 rows of four take 656. In the flak tables a row holds two x, y pairs, one
// for each barrel; the mg code reads the first pair only.
struct Tables {
    int32_t mg[41], mgShell[41][4], mgFlash[41][4], flak[41], flakShell[41][4], flakFlash[41][4];
};

// Paints into the back buffer of the graphics system, which all views share, so a view must be
// finished and saved before the next is made.
class View {
  public:
    View(GraphicsSystem& g, IMG* background, int scrollX, int scrollY)
        : g_(g), scrollX_(scrollX), scrollY_(scrollY) {
        plat::DDBLTFX fx;
        fx.dwFillColor = g_.ColourToPixel(0x906050);
        // Null rectangles fill the whole buffer, so nothing of the previous view shows through
        // where no background is painted.
        g_.backBuffer->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL, &fx);
        if (background)
            g_.qx_CopyDataToSurface(background, scrollX, scrollY, 800, 440, 0, 80, g_.backBuffer);
    }
    // An object at a world position, as the display list paints it.
    void Object(int nr, int frame, int x, int y, int flags) {
        // Only the size lookup wraps the frame number; the paint call gets it as passed in. The
        // slot must be loaded, since a frame count of zero would divide by zero.
        const FrameInfo& f = g_.anims[nr].frameInfos[frame % g_.anims[nr].frameCount];
        g_.qx_PaintAnim3(nr, static_cast<uint32_t>(frame), x, y, 0, 0, static_cast<int>(f.width),
                         static_cast<int>(f.height), flags, 0, 80, scrollX_, scrollY_,
                         scrollX_ + 800, scrollY_ + 440, 2400, 100000);
    }
    // The order matters: the cursor comes first, so that the black bars cover any part of it
    // outside rows 80 to 519, and the instruments then go on top of the bars.
    void Finish(int seconds, int score, int health, int heat, int cursorX, int mouseY) {
        g_.qx_PaintAnim(0, 0, cursorX, mouseY, 0);
        plat::DDBLTFX black;
        plat::RECT top{0, 0, 800, 80}, bottom{0, 520, 800, 600};
        g_.backBuffer->Blt(&top, nullptr, nullptr, plat::DDBLT_COLORFILL, &black);
        g_.backBuffer->Blt(&bottom, nullptr, nullptr, plat::DDBLT_COLORFILL, &black);
        g_.qx_PaintAnim(30, 0, 7, 6, 0);
        g_.qx_PaintAnim(30, 1, 368, 5, 0);
        g_.qx_PaintAnim(30, 2, 711, 4, 0);
        // The digit cells are 30 pixels wide and start at column 60 in the order 1 to 9, then 0.
        // So 1 gives (1 + 9) % 10 = 0 and column 60, while 0 gives 9 and column 330.
        auto digit = [&](int d, int x) {
            g_.qx_PaintAnim(31, 0, x, 27, 60 + 30 * ((d + 9) % 10), 12, 30, 53, 0);
        };
        // 119 seconds give 11 % 6 = 5 and 9, with the minute 1 further left. Minutes keep their
        // last digit only, so ten minutes show as 0.
        digit((seconds / 10) % 6, 45);
        digit(seconds % 10, 70);
        g_.qx_PaintAnim(31, 0, 33, 20, 9, 12, 7, 53, 0);
        digit((seconds / 60) % 10, 10);
        // Positions run from right to left because the loop takes the lowest digit first. A score
        // of 1250 is painted 0, 5, 2, 1, 0 and reads 01250; digits above the fifth are dropped.
        const int xs[] = {441, 416, 391, 366, 341};
        for (int k = 0, v = score; k < 5; ++k, v /= 10)
            digit(v % 10, xs[k]);
        g_.qx_PaintAnim(31, 0, 775, 27, 28, 12, 23, 53, 0);
        digit(health % 10, 750);
        digit((health / 10) % 10, 725);
        digit((health / 100) % 10, 700);
        g_.qx_PaintAnim(35, 0, 619, 521, 0);
        // The marker travels 180 pixels for a heat of 0 to 270. Multiplying before the integer
        // division keeps the precision: 135 gives 24300 / 270 = 90, so x is 709.
        g_.qx_PaintAnim(35, 1, 619 + heat * 180 / 270, 521, 0);
    }
    bool Save(const std::string& path) { return g_.backBuffer->SaveAsPng(path.c_str()); }

  private:
    GraphicsSystem& g_;
    int scrollX_, scrollY_;
};

// The gun for a crosshair at screen (cursorX, mouseY), firing: the aim, shell and flash
// steps of the level.
void Gun(View& v, const Tables& t, bool flak, int worldX, int mouseY, int scrollY) {
    // i ends as the number of leading thresholds at or below the aim, held within the table by the
    // loop limit.
    int i = 0;
    if (!flak) {
        // 248 is the 80 rows of the top bar plus 168, the same 168 that is added back to the
        // table's y values below. A crosshair at 230 with a scroll of 164 gives an aim of 146.
        int aim = mouseY + scrollY - 248;
        while (i < 40 && aim >= t.mg[i])
            ++i;
        // One index runs over two sprites: 0 to 20 take frames 20 down to 0 of slot 12, and 21 to
        // 40 take frames 0 to 19 of slot 11.
        v.Object(i <= 20 ? 12 : 11, i <= 20 ? 20 - i : i - 21, worldX + 33, 541, 0);
        v.Object(40, 2, t.mgShell[i][0] + worldX - 367, t.mgShell[i][1] + 168, 0);
        v.Object(37, 0, t.mgFlash[i][0] + worldX - 367, t.mgFlash[i][1] + 168, 0);
    } else {
        int aim = mouseY + scrollY - 80;
        // This gun stops at 39, one sooner than the other, as its two sprites share 40 positions:
        // 0 to 19 count down from frame 19, and 20 to 39 count up from 0.
        while (i < 39 && aim >= t.flak[i])
            ++i;
        v.Object(i <= 19 ? 39 : 38, i <= 19 ? 19 - i : i - 20, worldX, 848, 0);
        v.Object(13, 3, t.flakShell[i][0] + worldX - 400, t.flakShell[i][1], 0);
        // The right shell keeps the x of row 0 at every aim. Its y follows the left shell of the
        // current row, plus the fixed height difference between the two shells in row 0.
        v.Object(32, 3, t.flakShell[0][2] + worldX - 400,
                 t.flakShell[i][1] + t.flakShell[0][3] - t.flakShell[0][1], 0);
        v.Object(37, 0, t.flakFlash[i][0] + worldX - 400, t.flakFlash[i][1], 0);
        v.Object(37, 0, t.flakFlash[i][2] + worldX - 400, t.flakFlash[i][3], 0);
    }
}

using Area = HotArea;

// The menus' hot areas, where the lit cursor must sit on a button.
struct Screen {
    const char* file;
    std::vector<Area> areas;
};

const std::vector<Screen>& MenuScreens() {
    static const std::vector<Screen> screens = {
        {"pic\\us\\start.pcx", {std::begin(kStartButtons), std::end(kStartButtons)}},
        {"pic\\us\\howtoplay002.pcx", {kHowToPlayPrevious, kHowToPlayNext, kHowToPlayBack}},
        {"pic\\us\\about000.pcx",
         {kHistoryMenuButtons[0], kHistoryMenuButtons[1], kHistoryMenuButtons[2],
          kHistoryMenuButtons[3], kBackButton}},
        {"pic\\us\\about005.pcx", {kPagePrevious, kPageNext, kBackButton}},
        {"pic\\us\\radio.pcx",
         {kBroadcastButtons[0], kBroadcastButtons[1], kBroadcastButtons[2], kBackButton}},
        {"pic\\map.pcx", {kBackButton}},
        {"pic\\highscore.pcx", {kBackButton}},
    };
    return screens;
}

// Each menu picture with the lit cursor at the centre of every hot area and the area's
// corners marked, so a label outside its area shows at a glance.
int PaintMenus(GraphicsSystem& g, const std::string& out) {
    int status = 0;
    for (const Screen& screen : MenuScreens()) {
        // A picture that is absent is skipped without an error, while one that exists but does not
        // load ends the run with 1.
        if (plat::GetFileAttributesA(screen.file) == plat::INVALID_FILE_ATTRIBUTES) continue;
        IMG* picture = g.LoadPicture(screen.file);
        if (!picture) return 1;
        // Without a background the view only clears the buffer. The menu picture then fills all
        // 800 by 600 pixels, so Finish with its bars is not called.
        View v(g, nullptr, 0, 0);
        g.qx_CopyDataToSurface(picture, 0, 0, 800, 600, 0, 0, g.backBuffer);
        for (const Area& a : screen.areas) {
            // Each 3 by 3 mark is centred on a corner pixel. For an area from 626 to 784 the marks
            // centre on columns 626 and 783, and the cursor goes to (626 + 784) / 2 = 705.
            for (int x : {a.x0, a.x1 - 1})
                for (int y : {a.y0, a.y1 - 1})
                    g.qx_MarkArea(g.backBuffer, x - 1, y - 1, 3, 3, 0x0000FF, 100);
            g.qx_PaintAnim(0, 1, (a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2, 0);
        }
        std::string name = screen.file;
        name = name.substr(name.rfind('\\') + 1);
        name = name.substr(0, name.size() - 4);
        if (!v.Save(out + "/menu-" + name + ".png")) status = 1;
        g.PoolFree(picture);
    }
    return status;
}

}  // namespace

// Returns 2 for wrong arguments, 1 when anything failed and 0 otherwise. Loading problems stop the
// run before the first view; a failed save only sets the status, so the remaining views are still
// written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: taldrin-level-preview DATA_DIR OUT_DIR\n");
        return 2;
    }
    std::string out = argv[2];
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made) {
        std::fprintf(stderr, "taldrin-level-preview: cannot make %s: %s\n", out.c_str(),
                     made.message().c_str());
        return 1;
    }
    // Must come before the first load, since the sprites, tables and pictures are all named
    // relative to the data folder.
    plat::SetFolders(argv[1], out);
    auto* g = new GraphicsSystem;
    if (g->InitDisplay(800, 600, 16, reinterpret_cast<plat::HWND>(1), nullptr) != 1) {
        std::fprintf(stderr, "taldrin-level-preview: no display\n");
        return 1;
    }
    int status = 0;
    // A failed load does not end the loop, so one run reports every sprite and table that is wrong
    // before giving up below.
    for (const Anim& a : kAnims)
        if (g->qx_LoadAnim(a.file, a.nr, a.flags) != a.nr) status = 1;
    Tables t{};
    status |= !g->ReadCryptFile("dat\\gun1pos.dat", t.mg, 164);
    status |= !g->ReadCryptFile("dat\\amo1pos.dat", t.mgShell, 656);
    status |= !g->ReadCryptFile("dat\\gun1fpos.dat", t.mgFlash, 656);
    status |= !g->ReadCryptFile("dat\\gun2pos.dat", t.flak, 164);
    status |= !g->ReadCryptFile("dat\\amo2pos.dat", t.flakShell, 656);
    status |= !g->ReadCryptFile("dat\\gun2fpos.dat", t.flakFlash, 656);
    // The background belongs to another generator; the views go without it when absent.
    IMG* background = plat::GetFileAttributesA("pic\\level01.pcx") != plat::INVALID_FILE_ATTRIBUTES
                          ? g->LoadPicture("pic\\level01.pcx")
                          : nullptr;
    if (status) {
        for (int i = 0; i < ErrorCount(); ++i)
            std::fputs(ErrorText(i), stderr);
        return 1;
    }
    // The guns: four crosshair heights side by side, at the top, middle and bottom of
    // the vertical scroll.
    for (bool flak : {false, true})
        for (int scrollY : {0, 164, 328}) {
            // The view starts at world column 800, so world positions carry that 800 while cursor
            // positions on the screen do not.
            View v(*g, background, 800, scrollY);
            int n = 0;
            for (int mouseY : {110, 230, 350, 480}) {
                // Gives the columns 100, 300, 500 and 700.
                int cursorX = 100 + 200 * n++;
                Gun(v, t, flak, 800 + cursorX, mouseY, scrollY);
                g->qx_PaintAnim(0, 0, cursorX, mouseY, 0);
            }
            v.Finish(119, 1250, 86, 135, 400, 300);
            std::string name = out + "/level-" + (flak ? "flak" : "mg") + "-scroll" +
                               std::to_string(scrollY) + ".png";
            if (!v.Save(name)) status = 1;
        }
    // The aircraft: each kind at three moments of its flight, with a damage trail, a
    // heavy trail and none, mirrored in the second view; a wreck and ground blasts.
    for (int page = 0; page < 2; ++page) {
        View v(*g, background, 800, 40);
        int k = 0;
        for (Kind kind : kAllKinds) {
            // k walks kKindSlots in step with kAllKinds, so a new kind needs a row at the same
            // place in both.
            const int* slots = kKindSlots[k];
            int frames = FrameCount(kind);
            for (int m = 0; m < 3; ++m) {
                // Frames at a quarter, a half and three quarters of the flight: 40 frames give 9,
                // 19 and 29. A kind needs at least four frames, or the first result is -1.
                int frame = frames * (m + 1) / 4 - 1;
                int x = 800 + 60 + 105 * k + (m % 2) * 30;
                int y = 40 + 90 + 120 * m;
                int flags = page;
                // The trail goes first so that the aircraft lies over it. The first moment has
                // none, the second takes the damage trail in column 2 and the third the heavy
                // trail in column 1.
                if (m > 0) v.Object(slots[m == 1 ? 2 : 1], frame, x, y, flags);
                v.Object(slots[0], frame, x, y, flags);
            }
            v.Object(slots[3], 4 + 3 * page, 800 + 60 + 105 * k, 40 + 440 - 30, page);
            ++k;
        }
        v.Object(14, 5 + page * 3, 800 + 400, 768, 0);
        v.Finish(45, 350, 57, 270 * page, 400, 300);
        if (!v.Save(out + "/level-aircraft-" + std::to_string(page) + ".png")) status = 1;
    }
    status |= PaintMenus(*g, out);
    // Errors noted while painting fail the run too, even when every PNG was saved.
    if (ErrorCount() > 0) {
        for (int i = 0; i < ErrorCount(); ++i)
            std::fputs(ErrorText(i), stderr);
        status = 1;
    }
    g->ReleaseDisplay();
    g->PoolFreeAll();
    delete g;
    return status;
}
