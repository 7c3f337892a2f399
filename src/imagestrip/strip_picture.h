#pragma once
// The strip's pictures, without windows: the grey image G made once per load from the loader's
// bitmap, and the rendered image R made from G at one of five zoom levels through a gamma table.
//
//   level  zoom   label    R(k, l) (columns and rows from 1)
//   1      1/4    "25%"    G(4k-3, 4l-3)                                for k <= (W+3)/4
//   2      1/3    "33%"    G(3k-2, 3l-2)                                for k <= (W+2)/3
//   3      1/2    "50%"    the mean of G(2k-1..2k, 2l-1..2l)            for k <= (W-1)/2
//   4      3/4    "75%"    each 4 source columns j..j+3 give 3: j, 3/4 j+1 + 1/4 j+2,
//                          1/4 j+2 + 3/4 j+3 (rows alike, the two weights multiplied)
//   5      1/1    "100%"   G(i, j)
// Every value goes through the gamma table; what the rule leaves uncomputed is white. The
// zoomed size is W x m / d ("W'"); R is at least that big (at 25% a picture 5 wide gives 2
// columns, W' = 1).
//
// The gamma slider s (1..100) gives the exponent e = 10^((50 - s)/100), at most 9.9:
// T[i] = 255 x (i/255)^e, truncated; s = 50 is the identity, more lightens. Its label shows
// 1/e: 50 -> "1.00", 100 -> "3.2", 1 -> "0.32".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imagestrip/image_loaders.h"

namespace vurn {

// W x H grey values 0..255, row by row from the top-left corner.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int column, int row) const {  // from 0
        return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
    }
};

enum class PictureKind { Tiff, Jpeg };

// G from a loader's bitmap: the red sample of a TIFF's pixels (rows turned top first), the first
// byte of a JPEG's pixels. None ("Bad geometri") when the bitmap's size disagrees with the
// layout its loader promises.
std::optional<GreyPicture> greyImageOf(const LoadedBitmap& bitmap, PictureKind kind);

// G straight from an image file of the kind: the grey TIFF of a scan without the detour through
// the loader's raster, every other file through its loader and greyImageOf. `picture` is none
// when the loader failed (`failure` says why) or when the bitmap's size disagreed with its
// layout (`badGeometry`).
struct LoadedPicture {
    std::optional<GreyPicture> picture;
    LoadFailure failure = LoadFailure::None;
    bool badGeometry = false;
};
LoadedPicture loadGreyPicture(const std::string& path, PictureKind kind);

struct ZoomStep {
    int divisor = 1;
    int multiplier = 1;
    const char* label = "";
};
// The zoom table's row of a level; levels outside 1..5 take level 1's row.
ZoomStep zoomStep(int level);
bool isZoomLevel(int level);
// size x m / d of the level: zoomedSize(5000, 4) == 3750.
int zoomedSize(int size, int level);
// An unscaled coordinate seen at the level (x m / d), and back (x d / m); integer division.
int toZoomed(int unscaled, int level);
int toUnscaled(int zoomed, int level);

using GammaTable = std::array<std::uint8_t, 256>;
GammaTable gammaTable(int slider);
std::string gammaLabel(int slider);

// R from G at the level through the table; levels outside 1..5 render as level 1.
GreyPicture renderZoomed(const GreyPicture& grey, int level, const GammaTable& table);

// The view position of a record's image, in unscaled pixels: "[400,80]".
struct ViewPosition {
    int x = 0;
    int y = 0;
};
// The stored position text read: x between "[" and the first ",", y between that "," and the
// first "]". A text that does not begin with "[" gives (0, 0); a number that does not read keeps
// the value of `previous`.
ViewPosition readPositionText(std::string_view text, ViewPosition previous);
std::string positionText(ViewPosition position);  // {600, 200} -> "[600,200]"

}  // namespace vurn
