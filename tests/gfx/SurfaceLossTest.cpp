// SPDX-License-Identifier: GPL-3.0-or-later
// A display loss on the headless backend: every surface reports it until restored,
// and qx_RestoreAnims brings the anims' frames and mirrored frames back.
#include <gtest/gtest.h>

#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "platform/Backend.h"
#include "platform/Platform.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

class NoMessages : public plat::MessageSink {
  public:
    void Post(uint32_t, plat::WPARAM, plat::LPARAM) override {}
};

TEST(SurfaceLoss, RestoreAnimsUploadsTheFramesAgain) {
    TempFolder folder;
    folder.Write("loss.script", "0 lose-surfaces\n");
    folder.Write("a.spr", fixture::ListFile({fixture::PatternFrame(12, 6, 2)}, {4}));
    plat::PortOptions options;
    options.backend = "headless";
    options.inputScript = folder.File("loss.script");
    std::string error;
    ASSERT_TRUE(plat::StartPlatform(options, &error)) << error;
    {
        GraphicsSystem g;
        ASSERT_TRUE(fixture::Open(g, fixture::AllModes()[1], 32, 16));
        ASSERT_EQ(g.qx_LoadAnim("a.spr", 0, 5), 0);
        const std::vector<uint32_t> frame = fixture::Pixels(g.anims[0].surfaces[0]);
        const std::vector<uint32_t> mirrored = fixture::Pixels(g.anims[0].flipSurfaces[0]);
        ASSERT_EQ(g.primarySurface->Flip(nullptr, 0), plat::DD_OK);

        NoMessages sink;
        plat::ActiveBackend()->PumpEvents(sink, plat::PresentedFrames());
        EXPECT_EQ(g.primarySurface->Flip(nullptr, 0), plat::DDERR_SURFACELOST);
        plat::DDSURFACEDESC2 d;
        EXPECT_EQ(g.anims[0].surfaces[0]->Lock(nullptr, &d, 0, nullptr), plat::DDERR_SURFACELOST);
        // Painting a lost anim draws nothing and says nothing.
        EXPECT_EQ(g.qx_PaintAnim(0, 0, 10, 5, 0), 1);
        EXPECT_TRUE(TakeErrors().empty());
        // Restoring the frames before the primary surface is fine; the order the
        // screens use is primary first.
        EXPECT_EQ(g.primarySurface->Restore(), plat::DD_OK);
        EXPECT_EQ(g.qx_RestoreAnims(), 1);
        EXPECT_EQ(fixture::Pixels(g.anims[0].surfaces[0]), frame);
        EXPECT_EQ(fixture::Pixels(g.anims[0].flipSurfaces[0]), mirrored);
        EXPECT_EQ(g.primarySurface->Flip(nullptr, 0), plat::DD_OK);
        EXPECT_EQ(g.VidMemInUse, 2u * 2 * 12 * 6);
        g.ReleaseDisplay();
    }
    plat::StopPlatform();
}

}  // namespace
