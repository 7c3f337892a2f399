/*
 * Checks the way from a loaded bitmap to the picture in the strip, on pictures small enough to
 * work out by hand. greyImageOf reduces a bitmap to one byte per pixel, and renderZoomed scales
 * that picture by zoom level and passes it through a gamma table. The view position is stored in
 * unscaled pixels and converted with the same zoom levels. Most zoom tests use the identity table,
 * so that their expected values come from the scaling alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "imagestrip/strip_picture.h"

namespace vurn {
namespace {

// Fills the pixels row by row from the top, x running fastest. Values must stay within 0 to 255,
// as the cast keeps just the low byte.
GreyPicture pictureOf(int width, int height, const std::function<int(int, int)>& value) {
    GreyPicture g;
    g.width = width;
    g.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) g.pixels.push_back(static_cast<std::uint8_t>(value(x, y)));
    }
    return g;
}

GammaTable identity() { return gammaTable(50); }

// The labels fit 10^((slider - 50) / 100): 60 gives 10^0.1 = 1.26 and 100 gives 10^0.5 = 3.2.
TEST(Gamma, LabelShowsTheReciprocalExponent) {
    const std::pair<int, const char*> cases[] = {{50, "1.00"}, {100, "3.2"}, {1, "0.32"}, {60, "1.26"}, {80, "2.0"}};
    for (const auto& [slider, label] : cases) EXPECT_EQ(gammaLabel(slider), label) << slider;
}

TEST(Gamma, FiftyIsTheIdentityAndHigherLightens) {
    const GammaTable same = gammaTable(50);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(same[static_cast<std::size_t>(i)], i);
    EXPECT_GT(gammaTable(100)[128], 128);
    EXPECT_LT(gammaTable(1)[128], 128);
    // The ends of the scale stay put: darkening leaves white at 255, and lightening leaves black
    // at 0.
    EXPECT_EQ(gammaTable(1)[255], 255);
    EXPECT_EQ(gammaTable(100)[0], 0);
}

// Five pixels do not divide evenly: the quarter and the third round 5/4 and 5/3 up to 2, while the
// half rounds 5/2 down to 2.
TEST(Zoom, PictureFivePixelsWideGivesTwoColumnsAtTheReductions) {
    const GreyPicture g = pictureOf(5, 5, [](int x, int y) { return 10 * x + y; });
    for (int level : {1, 2, 3}) {
        const GreyPicture r = renderZoomed(g, level, identity());
        EXPECT_EQ(r.width, 2) << level;
    }
    const GreyPicture quarter = renderZoomed(g, 1, identity());
    // The quarter picks single pixels, four apart, so its second column is the source's last.
    EXPECT_EQ(quarter.at(1, 1), g.at(4, 4));
    const GreyPicture third = renderZoomed(g, 2, identity());
    EXPECT_EQ(third.at(1, 0), g.at(3, 0));
    const GreyPicture half = renderZoomed(g, 3, identity());
    // The half averages blocks of 2 by 2: (22 + 32 + 23 + 33) / 4 = 27, the fraction dropped.
    EXPECT_EQ(half.at(1, 1), (g.at(2, 2) + g.at(3, 2) + g.at(2, 3) + g.at(3, 3)) / 4);
}

TEST(Zoom, WhatTheHalvingLeavesIsWhite) {
    // All black, so a 255 in the result can only be a pixel that the halving did not compute.
    const GreyPicture g = pictureOf(4, 4, [](int, int) { return 0; });
    const GreyPicture r = renderZoomed(g, 3, identity());
    ASSERT_EQ(r.width, 2);
    EXPECT_EQ(r.at(0, 0), 0);
    EXPECT_EQ(r.at(1, 0), 255);  // (W - 1) / 2 = 1 column computed of W' = 2
    EXPECT_EQ(r.at(0, 1), 255);
}

TEST(Zoom, ThreeQuartersWeighsNeighbours) {
    const GreyPicture g = pictureOf(8, 8, [](int x, int y) { return 16 * x + y; });
    const GreyPicture r = renderZoomed(g, 4, identity());
    ASSERT_EQ(r.width, 6);
    ASSERT_EQ(r.height, 6);
    EXPECT_EQ(r.at(0, 0), g.at(0, 0));
    // output column 1 from columns 2 and 3 (3/4 and 1/4), row 2 from rows 4 and 3 (from 1: 3 mod 4)
    const int p = 1, q = 2, a = 3, b = 2;
    // In numbers: (9 * 19 + 3 * 18 + 3 * 35 + 34) / 16 = 364 / 16 = 22, the division done once at
    // the end.
    EXPECT_EQ(r.at(1, 2), (9 * g.at(p, a) + 3 * g.at(p, b) + 3 * g.at(q, a) + g.at(q, b)) / 16);
    // Four source columns make three, so output column 3 starts the next group at source column 4,
    // unmixed.
    EXPECT_EQ(r.at(3, 0), g.at(4, 0));
}

TEST(Zoom, LevelsOutsideTheTableRenderAtAQuarter) {
    const GreyPicture g = pictureOf(8, 8, [](int, int) { return 9; });
    EXPECT_EQ(renderZoomed(g, 0, identity()).width, 2);
    EXPECT_EQ(zoomStep(9).label, std::string("25%"));
    EXPECT_EQ(zoomStep(4).label, std::string("75%"));
}

TEST(Zoom, GammaIsAppliedAtEveryLevel) {
    const GreyPicture g = pictureOf(8, 8, [](int, int) { return 128; });
    const GammaTable lighter = gammaTable(100);
    // On a flat picture averaging and weighing leave 128 as it is, so each level must give exactly
    // the table's entry for 128.
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(renderZoomed(g, level, lighter).at(0, 0), lighter[128]) << level;
}

TEST(ViewPosition, StoredPositionScalesWithTheZoomAndBack) {
    const ViewPosition stored = readPositionText("[400,80]", {});
    EXPECT_EQ(stored.x, 400);
    EXPECT_EQ(stored.y, 80);
    EXPECT_EQ(toZoomed(stored.x, 3), 200);
    EXPECT_EQ(toZoomed(stored.y, 3), 40);
    EXPECT_EQ(positionText({toUnscaled(300, 3), toUnscaled(100, 3)}), "[600,200]");
    // Level 4 shows three quarters, so 300 on screen is 300 * 4 / 3 = 400 in the scan.
    EXPECT_EQ(toUnscaled(300, 4), 400);
    EXPECT_EQ(positionText(readPositionText("[12345,23456]", {})), "[12345,23456]");
}

// Text that does not open with a bracket gives 0,0, not the previous position. After a bracket
// each number stands alone: "[x,80]" keeps the old x and takes 80. "[400" lacks the rest and keeps
// both.
TEST(ViewPosition, UnreadableNumbersKeepThePreviousValue) {
    const ViewPosition previous{7, 9};
    const struct {
        const char* text;
        int x, y;
    } cases[] = {{"", 0, 0}, {"400,80", 0, 0}, {"[x,80]", 7, 80}, {"[400,y]", 400, 9}, {"[400", 7, 9}, {"[,]", 7, 9}};
    for (const auto& c : cases) {
        const ViewPosition p = readPositionText(c.text, previous);
        EXPECT_EQ(p.x, c.x) << c.text;
        EXPECT_EQ(p.y, c.y) << c.text;
    }
}

// Copies the bytes into a malloc block that the bitmap then owns. Nothing is checked here, so
// sizes that do not fit together can be built on purpose.
LoadedBitmap bitmapOf(int width, int height, int bits, std::size_t rowBytes, const std::vector<std::uint8_t>& bytes) {
    LoadedBitmap b;
    b.width = width;
    b.height = height;
    b.bitsPerPixel = bits;
    b.rowBytes = rowBytes;
    b.bytes.reset(static_cast<std::uint8_t*>(std::malloc(bytes.size())));
    std::memcpy(b.bytes.get(), bytes.data(), bytes.size());
    return b;
}

TEST(GreyImage, TiffTakesTheRedSampleAndTurnsTheRows) {
    // two rows, bottom first: red 1, 2 at the bottom; 3, 4 on top
    const LoadedBitmap b = bitmapOf(2, 2, 32, 8, {1, 9, 9, 255, 2, 9, 9, 255, 3, 9, 9, 255, 4, 9, 9, 255});
    const std::optional<GreyPicture> g = greyImageOf(b, PictureKind::Tiff);
    ASSERT_TRUE(g);
    // The top row comes first in the result though it was last in the bitmap; a 9 or 255 would
    // mean the wrong sample was read.
    EXPECT_EQ(g->pixels, (std::vector<std::uint8_t>{3, 4, 1, 2}));
}

// Rows are padded to a multiple of 4 bytes, the 99 being padding: one pixel of 24 bits fills 3 of
// 4. Unlike the TIFF rows, these keep their order.
TEST(GreyImage, JpegTakesTheFirstByteAndSkipsThePad) {
    const LoadedBitmap colour = bitmapOf(1, 2, 24, 4, {5, 6, 7, 99, 8, 6, 7, 99});
    const std::optional<GreyPicture> g = greyImageOf(colour, PictureKind::Jpeg);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pixels, (std::vector<std::uint8_t>{5, 8}));
    const LoadedBitmap grey = bitmapOf(3, 1, 8, 4, {1, 2, 3, 99});
    EXPECT_EQ(greyImageOf(grey, PictureKind::Jpeg)->pixels, (std::vector<std::uint8_t>{1, 2, 3}));
}

// Three grey pixels need a row of 4 bytes, not 3. The other two swap the depths: 24 bits is
// refused for a TIFF and 32 for a JPEG.
TEST(GreyImage, SizeThatDisagreesWithTheLayoutIsBadGeometry) {
    EXPECT_FALSE(greyImageOf(bitmapOf(3, 1, 8, 3, {1, 2, 3}), PictureKind::Jpeg));
    EXPECT_FALSE(greyImageOf(bitmapOf(1, 1, 24, 4, {1, 2, 3, 4}), PictureKind::Tiff));
    EXPECT_FALSE(greyImageOf(bitmapOf(1, 1, 32, 4, {1, 2, 3, 4}), PictureKind::Jpeg));
}

}  // namespace
}  // namespace vurn
