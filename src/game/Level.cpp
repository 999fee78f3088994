// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Level.h"

#include <algorithm>
#include <cstring>

#include "core/FramePacer.h"
#include "core/MenuCodes.h"
#include "core/Services.h"
#include "core/WindowState.h"
#include "game/Aircraft.h"
#include "game/GameObject.h"
#include "platform/Clock.h"
#include "platform/DirectSound.h"
#include "platform/KeyNames.h"
#include "platform/Language.h"
#include "platform/Random.h"
#include "platform/Window.h"

using namespace plat;

namespace {

// Runs one level from loading to the menu code it returns. RunLevel fills this single static state
// through SetUpLevel, then loops: each pass polls input, scrolls, draws the background, runs the
// ticks that are due, draws the objects and instruments, and presents the frame. Input and
// scrolling advance once per frame and the game rules once per tick, so all ticks of a frame share
// one mouse and world position. A level ends by storing a result and changing the phase; that
// frame is still shown, and the next pass goes through Leave, which frees everything.
LevelState gLevel;
// Set only after a successful set-up and cleared before the closing picture, so CurrentLevel gives
// null during both.
const LevelState* gRunning = nullptr;

struct LevelData {
    const char* background;
    const char* ambient;
};
constexpr LevelData kLevels[kLevelCount] = {
    {"pic\\level01.pcx", "sfx\\Beach1.wav"}, {"pic\\level01.pcx", "sfx\\Beach1.wav"},
    {"pic\\level02.pcx", "sfx\\Beach2.wav"}, {"pic\\level02.pcx", "sfx\\Beach2.wav"},
    {"pic\\level03.pcx", "sfx\\Beach2.wav"}, {"pic\\level03.pcx", "sfx\\Beach2.wav"},
};

// The three picture lists share one order, since ForLanguage picks from each with the same
// language index.
constexpr const char* kLoadingPictures[] = {
    "pic\\german\\loading.pcx",  "pic\\english\\loading.pcx", "pic\\us\\loading.pcx",
    "pic\\holland\\loading.pcx", "pic\\ungarn\\loading.pcx",
};
constexpr const char* kCompletedPictures[] = {
    "pic\\german\\levelcompleted.pcx", "pic\\english\\levelcompleted.pcx",
    "pic\\us\\levelcompleted.pcx",     "pic\\holland\\levelcompleted.pcx",
    "pic\\ungarn\\levelcompleted.pcx",
};
constexpr const char* kLostPictures[] = {
    "pic\\german\\levellost.pcx",  "pic\\english\\levellost.pcx", "pic\\us\\levellost.pcx",
    "pic\\holland\\levellost.pcx", "pic\\ungarn\\levellost.pcx",
};

// A language outside 0 to 4 falls back to entry 2, the us picture.
const char* ForLanguage(const char* const (&names)[5]) {
    const int32_t language = plat::GameLanguage();
    return names[(language >= 0 && language < 5) ? language : 2];
}

// nr is the slot by which the rest of the code names the anim: 11 and 12 are the machine gun's two
// halves, 30, 31 and 35 the instruments, and 0 the cursor.
struct AnimFile {
    int nr;
    const char* file;
    int flags;
};
constexpr AnimFile kAnims[] = {
    {0, "spr\\cursor.spr", 1},   {11, "spr\\gundow.spr", 1},  {12, "spr\\gunup.spr", 1},
    {40, "spr\\ammoa.spr", 1},   {38, "spr\\g2d.spr", 1},     {39, "spr\\g2u.spr", 1},
    {13, "spr\\a3l.spr", 1},     {32, "spr\\a3r.spr", 1},     {14, "spr\\expla.spr", 1},
    {15, "spr\\explb.spr", 1},   {17, "spr\\firea.spr", 1},   {18, "spr\\shota.spr", 1},
    {19, "spr\\zag.spr", 5},     {20, "spr\\zbg.spr", 5},     {21, "spr\\zcg.spr", 5},
    {22, "spr\\zdg.spr", 5},     {23, "spr\\zeg.spr", 5},     {25, "spr\\tg.spr", 5},
    {28, "spr\\wg.spr", 5},      {29, "spr\\shot.spr", 1},    {30, "spr\\anz.spr", 1},
    {31, "spr\\counter.spr", 1}, {35, "spr\\gunheat.spr", 1}, {37, "spr\\gunfire2.spr", 1},
    {56, "spr\\TGE.SPR", 5},     {57, "spr\\TGF.SPR", 5},     {58, "spr\\TGS.SPR", 5},
    {59, "spr\\WGE.SPR", 5},     {60, "spr\\WGF.SPR", 5},     {61, "spr\\WGS.SPR", 5},
    {41, "spr\\ZAGE.SPR", 5},    {42, "spr\\ZAGF.SPR", 5},    {43, "spr\\ZAGS.SPR", 5},
    {44, "spr\\ZBGE.SPR", 5},    {45, "spr\\ZBGF.SPR", 5},    {46, "spr\\ZBGS.SPR", 5},
    {47, "spr\\ZCGE.SPR", 5},    {48, "spr\\ZCGF.SPR", 5},    {49, "spr\\ZCGS.SPR", 5},
    {50, "spr\\ZDGE.SPR", 5},    {51, "spr\\ZDGF.SPR", 5},    {52, "spr\\ZDGS.SPR", 5},
    {53, "spr\\ZEGE.SPR", 5},    {54, "spr\\ZEGF.SPR", 5},    {55, "spr\\ZEGS.SPR", 5},
};

struct WaveFile {
    int nr;
    const char* file;
};
// After the two groups of six loaded in turns and the six blasts.
constexpr WaveFile kSingleWaves[] = {
    {12, "sfx\\mg1.wav"},    {25, "sfx\\Flak2_1.wav"}, {15, "sfx\\alarm2.wav"},
    {16, "sfx\\Plane1.wav"}, {17, "sfx\\dead2.wav"},   {24, "sfx\\nachladen.wav"},
};

constexpr int kSirenWave = 15;
constexpr int32_t kSirenVolume = -1000;

bool Failed(int slot) {
    return slot < 0;
}

// Fills slots 0 to 11 and 18 to 23 with copies of three sounds, then the single ones. It stops
// with 0 at the first failure; what is already loaded stays until the caller releases the level.
int LoadWaves() {
    for (int i = 0; i < 6; ++i) {
        if (Failed(gSound->qx_LoadWav("sfx\\explos1.wav", 6 + i))) return 0;
        if (Failed(gSound->qx_LoadWav("sfx\\plane4.wav", i))) return 0;
    }
    for (int i = 18; i <= 23; ++i)
        if (Failed(gSound->qx_LoadWav("sfx\\explos3.wav", i))) return 0;
    for (const WaveFile& w : kSingleWaves)
        if (Failed(gSound->qx_LoadWav(w.file, w.nr))) return 0;
    return 1;
}

// The column past the last full tile gets the remainder: a world 2000 wide has columns of 800, 800
// and 400. For an exact multiple such as 1600 that column is number 2, which lies beyond the last
// one and is not used.
int TileWidth(const LevelState& l, int column) {
    return column == l.worldWidth / kTileWidth ? l.worldWidth % kTileWidth : kTileWidth;
}
int TileHeight(const LevelState& l, int row) {
    return row == l.worldHeight / kTileHeight ? l.worldHeight % kTileHeight : kTileHeight;
}

// The background cut into its tiles, rows from the bottom up as a refill does it.
void FillTiles(LevelState& l, bool bottomRowsFirst) {
    for (int n = 0; n < l.tileRows; ++n) {
        const int row = bottomRowsFirst ? l.tileRows - 1 - n : n;
        for (int column = 0; column < l.tileColumns; ++column)
            gGraphics->qx_CopyDataToSurface(l.background, column * kTileWidth, row * kTileHeight,
                                            TileWidth(l, column), TileHeight(l, row), 0, 0,
                                            l.tiles[row * l.tileColumns + column]);
    }
}

// Goes over the whole array, not just the tiles in use. Entries that were never created are null
// and are skipped, and writing null back lets a second call find nothing to release.
void ReleaseTiles(LevelState& l) {
    for (IDirectDrawSurface7*& tile : l.tiles) {
        if (tile) tile->Release();
        tile = nullptr;
    }
}

// A picture over the whole screen, through tile 0 when it is 800 x 600 (a background of
// another size may have a smaller first tile: then straight into the back buffer).
void ShowPicture(LevelState& l, const IMG* picture, bool copy) {
    GraphicsSystem& g = *gGraphics;
    IDirectDrawSurface7* tile = l.tiles[0];
    // Tile 0 must exist by now, so this can run only between the tiles' creation and their
    // release.
    if (tile->Width() < 800 || tile->Height() < 600) {
        if (copy) g.qx_CopyDataToSurface(picture, 0, 0, 800, 600, 0, 0, g.backBuffer);
    } else {
        if (copy) g.qx_CopyDataToSurface(picture, 0, 0, 800, 600, 0, 0, tile);
        RECT whole{0, 0, 800, 600};
        g.backBuffer->BltFast(0, 0, tile, &whole, DDBLTFAST_WAIT);
    }
    g.primarySurface->Flip(nullptr, 0);
}

// The order matters: objects are unlinked before the anims they show are freed, and the tiles go
// last because the closing picture is drawn through tile 0.
int32_t Leave(LevelState& l) {
    GraphicsSystem& g = *gGraphics;
    ClipCursor(nullptr);
    gSound->StopStream();
    gSound->FreeAllWaves();
    g.PoolFree(l.font);
    l.font = nullptr;
    g.ClearDisplayList();
    g.FreeAllAnims();
    g.PoolFree(l.background);
    l.background = nullptr;
    gRunning = nullptr;
    const int32_t id = MenuScreenId(l.result);
    const char* name = id == kMenuLevelMap  ? ForLanguage(kCompletedPictures)
                       : id == kMenuWinLost ? ForLanguage(kLostPictures)
                                            : nullptr;
    // Only the won and lost codes have a picture. Leaving by Escape skips this, and a picture that
    // fails to load leaves the result unchanged.
    if (name) {
        if (IMG* picture = g.LoadPicture(name)) {
            // Both buffers show it.
            ShowPicture(l, picture, true);
            // The flip brought the other buffer to the back. A full-size tile 0 still holds the
            // picture and needs no second copy; with a smaller one the picture went straight to
            // the first buffer and must be copied again.
            ShowPicture(l, picture, l.tiles[0]->Width() < 800 || l.tiles[0]->Height() < 600);
            g.PoolFree(picture);
            plat::Sleep(3000);
        }
    }
    ReleaseTiles(l);
    return l.result;
}

// The display builds a keyed surface's opaque runs at its first keyed copy. One copy of
// a pixel from every frame surface now builds them all, so that no frame of the level
// allocates when it first shows a frame; the back buffer is drawn over before it is seen.
void PrepareKeyedCopies() {
    GraphicsSystem& g = *gGraphics;
    RECT pixel{0, 0, 1, 1};
    for (const AnimSlot& a : g.anims) {
        for (int k = 0; k < a.frameCount; ++k) {
            // Either set may be missing, and so may single surfaces within it.
            for (IDirectDrawSurface7** set : {a.surfaces, a.flipSurfaces})
                if (set && set[k])
                    g.backBuffer->BltFast(0, 0, set[k], &pixel,
                                          DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        }
    }
}

void PresentFrame(LevelState& l) {
    GraphicsSystem& g = *gGraphics;
    // Restoring a DirectDraw surface gives back its memory but not its pixels, so the tiles are
    // filled again from the background picture. That is why the picture is kept in memory for the
    // whole level.
    if (g.FlipOrRestore()) {
        for (int i = 0; i < l.tileColumns * l.tileRows; ++i)
            l.tiles[i]->Restore();
        FillTiles(l, true);
        g.qx_RestoreAnims();
        PrepareKeyedCopies();
    }
    PacerFrameEnd();
}

}  // namespace

int32_t LevelWonCode(int32_t score, int32_t baseHealth, int32_t level) {
    return MenuCode(kMenuLevelMap, LevelMapArgument(level, baseHealth, score));
}

int32_t LevelLostCode(int32_t score, int32_t level) {
    return MenuCode(kMenuWinLost, WinLostArgument(false, level, score));
}

// Returns 0 at the first failure and leaves the state half filled; the caller then calls
// ReleaseLevel. Clearing the state first makes that possible, as pointers not reached stay null. A
// level still holding resources must be released before this, or its pointers are lost. The level
// number in the argument must already be below kLevelCount.
int SetUpLevel(LevelState& l, int32_t argument, bool showLoading) {
    GraphicsSystem& g = *gGraphics;
    std::memset(&l, 0, sizeof l);
    // Gives 420 to 660 in steps of 60, which is 7 to 11 seconds at the 60 ticks per second the
    // clock display uses.
    l.flyoverTimer = (plat::rand() % 5 + 7) * 60;
    l.phase = LevelPhase::kStarting;
    l.result = 0;
    l.levelTimer = kLevelTicks;
    l.battle.baseHealth = 100;
    l.battle.shotPending = 0;
    l.warningTimer = 0;
    // The level sits in the low three bits and the score above them: 803 is level 3 with a score
    // of 100.
    l.battle.level = argument & 7;
    l.battle.score = argument >> 3;

    g.ClearScreen();
    g.VidMemInUse = 0;
    g.VidMemPeak = 0;
    // Null links mark every slot as free for AllocObject.
    std::memset(ObjectPool, 0, sizeof ObjectPool);

    GunSetup(&l.tables, l.battle.level);
    const char* backgroundName = kLevels[l.battle.level].background;
    l.background = g.LoadPicture(backgroundName);
    if (!l.background) return 0;
    l.worldWidth = l.background->width;
    l.worldHeight = l.background->height;
    // Rounds up so that a partial tile counts: 2000 gives 2799 / 800 = 3 columns, and 1600 gives
    // 2399 / 800 = 2.
    l.tileColumns = (l.worldWidth + kTileWidth - 1) / kTileWidth;
    l.tileRows = (l.worldHeight + kTileHeight - 1) / kTileHeight;
    // The view needs a picture at least as large as itself, and the tiles must fit.
    if (l.worldWidth < kViewWidth || l.worldHeight < kViewHeight ||
        l.worldWidth > kMaxTileColumns * kTileWidth || l.worldHeight > kMaxTileRows * kTileHeight) {
        LogError("RunLevel : %s is %d x %d, not 800 x 440 to 4000 x 1800", backgroundName,
                 l.worldWidth, l.worldHeight);
        return 0;
    }
    for (int row = 0; row < l.tileRows; ++row)
        for (int column = 0; column < l.tileColumns; ++column) {
            IDirectDrawSurface7** tile = &l.tiles[row * l.tileColumns + column];
            const HRESULT hr =
                g.CreateOffscreenSurface(TileWidth(l, column), TileHeight(l, row), tile);
            // The entry is set to null on failure so that ReleaseTiles does not release it.
            if (hr != DD_OK) {
                *tile = nullptr;
                LogError("%s", GraphicsSystem::DisplayErrorText(hr));
                return 0;
            }
        }

    if (showLoading) {
        IMG* loading = g.LoadPicture(ForLanguage(kLoadingPictures));
        if (!loading) return 0;
        ShowPicture(l, loading, true);
        g.PoolFree(loading);
    }
    // Has to follow the loading picture, which may have been drawn through tile 0 and overwritten
    // it.
    FillTiles(l, false);

    for (const AnimFile& a : kAnims)
        if (g.qx_LoadAnim(a.file, a.nr, a.flags) < 0) return 0;
    l.font = g.LoadFont("pic\\fontr.fnt");
    if (!l.font) return 0;
    PrepareKeyedCopies();

    LogError("Max VidMem Use : %d",
             static_cast<int>(g.VidMemPeak + static_cast<uint32_t>(l.worldWidth + 1600) * 1200));

    // Centres the view: a world 2000 wide starts at 600, with the cursor over 1000.
    l.scrollX = static_cast<float>(l.worldWidth / 2 - 400);
    l.scrollY = 0.0f;
    // Keeps the cursor inside the view. The bottom edge of a RECT is exclusive, so the lowest row
    // is 519.
    const RECT clip{0, kViewTop, 800, kViewTop + kViewHeight};
    ClipCursor(&clip);
    SetCursorPos(400, 300);

    ClearSoundChannels();
    if (!LoadWaves()) return 0;
    gSound->PlayStream(kLevels[l.battle.level].ambient, 0, 1);
    gSound->qx_SetVolume(kSirenWave, kSirenVolume);
    gSound->qx_PlayWav(kSirenWave, DSBPLAY_LOOPING);

    // Once linked, the slots of the gun and its flashes are passed over by AllocObject, so this
    // must come before the first effect is spawned.
    GunSetupObjects();
    return 1;
}

// Works after a set-up that stopped at any point, which is why the font and background are tested
// first. Unlike Leave it shows no picture.
void ReleaseLevel(LevelState& l) {
    ClipCursor(nullptr);
    gSound->StopStream();
    gSound->FreeAllWaves();
    if (l.font) gGraphics->PoolFree(l.font);
    l.font = nullptr;
    gGraphics->ClearDisplayList();
    gGraphics->FreeAllAnims();
    if (l.background) gGraphics->PoolFree(l.background);
    l.background = nullptr;
    ReleaseTiles(l);
    gRunning = nullptr;
}

const LevelState* CurrentLevel() {
    return gRunning;
}

// The two axes work differently. Vertically the view moves while the mouse is near the top or
// bottom edge; horizontally the cursor is held at the screen's middle and the world moves under
// it, until the view meets an end of the world and the cursor moves instead.
void ScrollView(LevelState& l, float frameRate) {
    const int32_t my = l.mouseY;
    float speed = 0.0f;
    // Speeds are pixels per second divided by the frame rate: at 60 frames a second the outer
    // zones move 8 pixels a frame and the inner ones 4. Where two tests hold, the later and faster
    // one wins.
    if (my < 100) speed = -240.0f / frameRate;
    if (my < 90) speed = -480.0f / frameRate;
    if (my >= 500) speed = 240.0f / frameRate;
    if (my >= 510) speed = 480.0f / frameRate;
    l.scrollSpeed = speed;

    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    const int32_t w = l.worldWidth;
    // Example with a world 2000 wide and scrollX 600: a cursor moved from 400 to 410 gives world
    // 1010, so scrollX becomes 610 and the cursor goes back to 400.
    int32_t world = static_cast<int32_t>(static_cast<float>(cursor.x) + l.scrollX);
    world = std::clamp(world, 0, w - 1);
    if (world < 400) {
        l.scrollX = 0.0f;
        l.cursorX = world;
    } else if (world <= w - 400) {
        l.scrollX = static_cast<float>(world - 400);
        l.cursorX = 400;
    } else {
        // The view stops at the right end: world 1900 in a width of 2000 gives scrollX 1200 and
        // cursorX 700.
        l.scrollX = static_cast<float>(w - 800);
        l.cursorX = world + 800 - w;
    }
    // Puts the real cursor where the new scroll expects it. Otherwise the same mouse movement
    // would be added again in the next frame.
    SetCursorPos(l.cursorX, cursor.y);
    l.scrollXInt = static_cast<int32_t>(l.scrollX + 0.5f);

    // Kept as a float so that fractions of a pixel add up between frames; only the rounded copy is
    // used for drawing and aiming.
    l.scrollY += speed;
    const float lowest = static_cast<float>(l.worldHeight - kViewHeight);
    if (l.scrollY < 0.0f) l.scrollY = 0.0f;
    if (l.scrollY > lowest) l.scrollY = lowest;
    l.scrollYInt = static_cast<int32_t>(l.scrollY + 0.5f);
}

// Covers the view with pieces of tiles, column by column. At scrollXInt 600 the first piece is the
// last 200 pixels of column 0, and column 1 supplies the other 600.
void DrawBackground(const LevelState& l) {
    GraphicsSystem& g = *gGraphics;
    int column = l.scrollXInt / kTileWidth;
    int offsetX = l.scrollXInt % kTileWidth;
    int destX = 0;
    int remainingWidth = kViewWidth;
    while (remainingWidth > 0) {
        const int pieceWidth = std::min(TileWidth(l, column) - offsetX, remainingWidth);
        // A piece without size would never reduce what remains, so the loop ends here.
        if (pieceWidth <= 0) break;
        int row = l.scrollYInt / kTileHeight;
        int offsetY = l.scrollYInt % kTileHeight;
        int destY = kViewTop;
        int remainingHeight = kViewHeight;
        while (remainingHeight > 0) {
            const int pieceHeight = std::min(TileHeight(l, row) - offsetY, remainingHeight);
            if (pieceHeight <= 0) break;
            RECT source{offsetX, offsetY, offsetX + pieceWidth, offsetY + pieceHeight};
            g.backBuffer->BltFast(destX, destY, l.tiles[row * l.tileColumns + column], &source,
                                  DDBLTFAST_WAIT);
            remainingHeight -= pieceHeight;
            destY += pieceHeight;
            // Only the first piece in each direction starts inside a tile; later ones start at its
            // edge.
            offsetY = 0;
            if (++row >= l.tileRows) row = 0;
        }
        remainingWidth -= pieceWidth;
        destX += pieceWidth;
        offsetX = 0;
        if (++column >= l.tileColumns) column = 0;
    }
}

// The order carries data. The switch comes before the aim, which reads the chosen gun's table, and
// the aim before the shot, which uses its index. Objects update while the shot is still pending;
// GunShotTick then clears it, so one request fires once even when several ticks are due.
void RunLevelTick(LevelState& l) {
    GunHeatTick(l);
    GunSwitchTick(l);
    GunAimTick(l);
    l.battle.aimX = l.worldX % l.worldWidth;
    // From screen to world height: mouseY 300 with scrollYInt 50 gives 270.
    l.battle.aimY = l.mouseY + l.scrollYInt - kViewTop;
    gGraphics->RunObjectUpdates();
    ArrivalTick(l);
    GunShotTick(l);
    if (l.battle.baseHealth < 100) BaseBlastTick(l);
    if (l.battle.baseHealth < 40) WarningTick(l);
    FlyoverTick(l);
}

void DrawLevelObjects(const LevelState& l) {
    GraphicsSystem& g = *gGraphics;
    g.DrawDisplayList(l.scrollXInt, l.scrollYInt, kViewWidth, kViewHeight, 0, kViewTop,
                      l.worldWidth, 100000);
    g.qx_PaintAnim(0, 0, l.cursorX, l.mouseY, 0);
    DDBLTFX fx;
    fx.dwFillColor = 0;
    // The black bands are drawn after the objects and cursor to cover whatever reaches outside the
    // view, and before the instruments, which lie on them.
    RECT upper{0, 0, 800, kViewTop};
    RECT lower{0, kViewTop + kViewHeight, 800, 600};
    g.backBuffer->Blt(&upper, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    g.backBuffer->Blt(&lower, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    DrawInstruments(l.levelTimer / 60, l.battle.score, l.battle.baseHealth);
    g.qx_PaintAnim(35, 0, 619, 521, 0);
    // The marker slides 180 pixels over the full heat range: heat 135 of 270 puts it at 619 + 90 =
    // 709.
    g.qx_PaintAnim(35, 1, 619 + l.gun.heat * 180 / kMaxHeat, 521, 0);
}

void DrawInstruments(int32_t seconds, int32_t score, int32_t health) {
    GraphicsSystem& g = *gGraphics;
    // The digits lie 30 apart in the order 1 to 9 and then 0, so 1 is found at 60 and 0 at 330.
    auto digit = [&g](int32_t d, int x) {
        g.qx_PaintAnim(31, 0, x, 27, 60 + 30 * ((d + 9) % 10), 12, 30, 53, 0);
    };
    g.qx_PaintAnim(30, 0, 7, 6, 0);
    g.qx_PaintAnim(30, 1, 368, 5, 0);
    g.qx_PaintAnim(30, 2, 711, 4, 0);

    // Clamped because the remainder of a negative number is negative and would give a wrong digit
    // position.
    const int32_t s = std::max(seconds, 0);
    // 119 seconds gives 11 % 6 = 5, then 9, and below 119 / 60 = 1, shown as 1, 5 and 9.
    digit((s / 10) % 6, 45);
    digit(s % 10, 70);
    g.qx_PaintAnim(31, 0, 33, 20, 9, 12, 7, 53, 0);
    digit((s / 60) % 10, 10);

    int32_t v = std::max(score, 0);
    static constexpr int kScoreX[5] = {441, 416, 391, 366, 341};
    // Written from the units leftwards with leading zeros; above 99999 only the last five digits
    // appear.
    for (int k = 0; k < 5; ++k, v /= 10)
        digit(v % 10, kScoreX[k]);

    const int32_t h = std::max(health, 0);
    g.qx_PaintAnim(31, 0, 775, 27, 28, 12, 23, 53, 0);
    digit(h % 10, 750);
    digit((h / 10) % 10, 725);
    digit((h / 100) % 10, 700);
}

// The lost test comes second, so a base that falls as the time runs out counts as lost. Either
// outcome also replaces the result of an Escape pressed in the same frame.
void CheckLevelEnd(LevelState& l) {
    const BattleState& b = l.battle;
    if (l.levelTimer <= 0) {
        l.result = LevelWonCode(b.score, b.baseHealth, b.level);
        l.phase = LevelPhase::kLeaving;
    }
    if (b.baseHealth <= 0) {
        l.result = LevelLostCode(b.score, b.level);
        l.phase = LevelPhase::kLeaving;
    }
}

int32_t RunLevel(int32_t argument) {
    const int32_t index = argument & 7;
    // Three bits can hold 6 and 7, which have no entry in the level table.
    if (index >= kLevelCount) {
        LogError("RunLevel : Level out of Range (%d)", index);
        return 0;
    }
    LevelState& l = gLevel;
    if (!SetUpLevel(l, argument, true)) {
        // The program ends after this; what the level holds is freed here all the same.
        ReleaseLevel(l);
        return 0;
    }
    gRunning = &l;
    gPacer.restartPacing = 1;
    for (;;) {
        gSound->UpdateStream();
        if (PumpMessages()) {
            l.result = kMenuWindowClosed;
            return Leave(l);
        }
        // An inactive window skips the whole frame, so the level stands still while the stream and
        // messages are still served.
        if (!windowActive) {
            gPacer.restartPacing = 1;
            continue;
        }
        PacerFrameStart();
        gInput->PollKeyboard();
        gInput->PollMouse();
        l.mouseFlags = gInput->mouseFlags;
        l.mouseY = gInput->mouseY;
        // Runs before the ticks so that a shot requested now is fired by this frame's first tick.
        GunFrameInput(l);
        if (l.phase == LevelPhase::kStarting) {
            l.phase = LevelPhase::kPlaying;
        } else if (l.phase == LevelPhase::kPlaying) {
            if (gInput->keyState[DIK_ESCAPE] & 0x80) {
                l.result = MenuCode(kMenuStart, 0);
                l.phase = LevelPhase::kLeaving;
            }
        } else {
            // Reached one pass after the result was set, when the last frame has already been
            // presented.
            return Leave(l);
        }
        ScrollView(l, gPacer.frameRate);
        DrawBackground(l);
        const uint32_t ticks = PacerTicksDue();
        if (ticks > 0) {
            // Takes off all due ticks at once, so the timer can drop below zero; CheckLevelEnd
            // therefore tests for zero or less.
            l.levelTimer -= static_cast<int32_t>(ticks);
            l.worldX = l.cursorX + l.scrollXInt;
            for (uint32_t t = 0; t < ticks; ++t)
                RunLevelTick(l);
        }
        // Counts frames, not ticks. Set to 4 in one frame, it reaches 0 at the end of the fourth,
        // so a held button requests a shot every fourth frame.
        if (l.gun.fireCooldown > 0) l.gun.fireCooldown -= 1;
        // In a frame without a due tick the request is dropped here and not carried over.
        l.battle.shotPending = 0;
        DrawLevelObjects(l);
        CheckLevelEnd(l);
        PacerWaitMinGap();
        PresentFrame(l);
    }
}
