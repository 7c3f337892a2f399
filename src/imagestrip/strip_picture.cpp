/*
 * Turns a loaded scan into a grey picture and renders that picture at one of five zoom levels
 * through a 256-entry brightness table. Control runs in two stages: loadGreyPicture yields the
 * grey pixels once, then renderZoomed picks a resampling routine by level and builds a new
 * picture, leaving its source unchanged. The renderers share one pattern: allocate a white target,
 * fill the part their rule covers, and pass each result through the table. Size and coordinate
 * conversions read the same zoom table, so they follow the same ratios as the rendering. The rest
 * converts slider and view positions to and from text.
 */
#include "imagestrip/strip_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::uint8_t kWhite = 255;
constexpr double kMaxExponent = 9.9;

// Indexed by level - 1, each row holding divisor, multiplier and label in that order; the divisors
// of the first two rows must match the sampling steps passed in renderZoomed.
constexpr std::array<ZoomStep, 5> kZoomTable{{
    {4, 1, "25%"},
    {3, 1, "33%"},
    {2, 1, "50%"},
    {4, 3, "75%"},
    {1, 1, "100%"},
}};

GreyPicture whitePicture(int width, int height) {
    GreyPicture picture;
    picture.width = std::max(width, 0);
    picture.height = std::max(height, 0);
    // Both factors are widened before multiplying, so a large scan's pixel count is not computed
    // in int.
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), kWhite);
    return picture;
}

// Rows count from 0 and are not range-checked; the pointer is valid only until the pixel vector is
// resized or replaced.
std::uint8_t* rowOf(GreyPicture& picture, int row) {
    return picture.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width);
}

const std::uint8_t* rowOf(const GreyPicture& picture, int row) {
    return picture.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width);
}

// Every n-th pixel of every n-th row, from the first: 25% and 33%.
GreyPicture sampled(const GreyPicture& g, int level, int n, const GammaTable& t) {
    // Rounds up, because pixel 0 is always taken: width 5 with n = 4 samples columns 0 and 4, so 2
    // columns, and the last index read, n * (columns - 1), stays below the width.
    const int columns = (g.width + n - 1) / n;
    const int rows = (g.height + n - 1) / n;
    GreyPicture r = whitePicture(std::max(columns, zoomedSize(g.width, level)), std::max(rows, zoomedSize(g.height, level)));
    for (int l = 0; l < rows; ++l) {
        const std::uint8_t* source = rowOf(g, n * l);
        std::uint8_t* target = rowOf(r, l);
        for (int k = 0; k < columns; ++k) target[k] = t[source[n * k]];
    }
    return r;
}

// The mean of each 2 x 2 block: 50%. The last column and row of an even size stay white.
GreyPicture halved(const GreyPicture& g, const GammaTable& t) {
    // Width 6 gives 2 computed columns in a target 3 wide, so column 2 keeps its white; width 7
    // gives 3 of 3. A width of 1 gives an empty picture.
    const int columns = std::max((g.width - 1) / 2, 0);
    const int rows = std::max((g.height - 1) / 2, 0);
    GreyPicture r = whitePicture(zoomedSize(g.width, 3), zoomedSize(g.height, 3));
    for (int l = 0; l < rows; ++l) {
        const std::uint8_t* upper = rowOf(g, 2 * l);
        const std::uint8_t* lower = rowOf(g, 2 * l + 1);
        std::uint8_t* target = rowOf(r, l);
        for (int k = 0; k < columns; ++k) {
            const int sum = upper[2 * k] + upper[2 * k + 1] + lower[2 * k] + lower[2 * k + 1];
            target[k] = t[sum / 4];
        }
    }
    return r;
}

// The source pairs (first from 0, second from 0) of the three-quarter resampling for a size:
// of each four source lines i (from 1, i mod 4 = 1, 2, 3) the pairs (i, i), (i, i+1), (i+1, i);
// line i mod 4 = 0 gives none, and the last line is never a first.
std::vector<std::pair<int, int>> threeQuarterPairs(int size) {
    // Size 5 runs i from 1 to 4 and gives (0,0), (1,2), (3,2): three pairs, the same as 5 x 3 / 4.
    // Stopping at size - 1 keeps index i, the highest one used, inside the source.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 1; i <= size - 1; ++i) {
        switch (i % 4) {
            case 1: pairs.emplace_back(i - 1, i - 1); break;
            case 2: pairs.emplace_back(i - 1, i); break;
            case 3: pairs.emplace_back(i, i - 1); break;
            default: break;
        }
    }
    return pairs;
}

GreyPicture threeQuarters(const GreyPicture& g, const GammaTable& t) {
    const std::vector<std::pair<int, int>> columns = threeQuarterPairs(g.width);
    const std::vector<std::pair<int, int>> rows = threeQuarterPairs(g.height);
    GreyPicture r = whitePicture(std::max(static_cast<int>(columns.size()), zoomedSize(g.width, 4)),
                                 std::max(static_cast<int>(rows.size()), zoomedSize(g.height, 4)));
    for (std::size_t l = 0; l < rows.size(); ++l) {
        const std::uint8_t* a = rowOf(g, rows[l].first);
        const std::uint8_t* b = rowOf(g, rows[l].second);
        std::uint8_t* target = rowOf(r, static_cast<int>(l));
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const auto [p, q] = columns[k];
            // The weights are 3/4 and 1/4 multiplied across both directions, and they add up to
            // 16, so the result stays within 0..255. With 100 in both p pixels and 200 in both q
            // pixels: (900 + 300 + 600 + 200) / 16 = 125.
            target[k] = t[(9 * a[p] + 3 * b[p] + 3 * a[q] + b[q]) / 16];
        }
    }
    return r;
}

GreyPicture fullSize(const GreyPicture& g, const GammaTable& t) {
    GreyPicture r;
    r.width = g.width;
    r.height = g.height;
    // The table's contents are compared, not a slider value, so any table equal to the identity
    // takes the short path.
    if (t == gammaTable(50)) {
        r.pixels = g.pixels;  // the identity: a copy is three times faster than the look-up
        return r;
    }
    r.pixels.resize(g.pixels.size());
    const std::uint8_t* source = g.pixels.data();
    std::uint8_t* target = r.pixels.data();
    for (std::size_t i = 0, n = g.pixels.size(); i < n; ++i) target[i] = t[source[i]];
    return r;
}

}  // namespace

std::optional<GreyPicture> greyImageOf(const LoadedBitmap& bitmap, PictureKind kind) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || !bitmap.bytes) return std::nullopt;
    const auto w = static_cast<std::size_t>(bitmap.width);
    const auto h = static_cast<std::size_t>(bitmap.height);
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bitmap.bitsPerPixel) / 8;
    if (kind == PictureKind::Tiff) {
        // The row length must match exactly, since the copy loop below steps through the buffer by
        // rowBytes and reads w whole pixels from each row.
        if (bitmap.bitsPerPixel != 32 || bitmap.rowBytes != w * 4) return std::nullopt;
    } else if ((bitmap.bitsPerPixel != 8 && bitmap.bitsPerPixel != 24) ||
               bitmap.rowBytes != jpegRowBytes(w, bytesPerPixel)) {
        return std::nullopt;
    }
    GreyPicture grey;
    grey.width = bitmap.width;
    grey.height = bitmap.height;
    grey.pixels.resize(w * h);
    for (std::size_t row = 0; row < h; ++row) {
        // the TIFF loader's rows run from the bottom up
        const std::size_t sourceRow = kind == PictureKind::Tiff ? h - 1 - row : row;
        const std::uint8_t* source = bitmap.bytes.get() + sourceRow * bitmap.rowBytes;
        std::uint8_t* target = grey.pixels.data() + row * w;
        if (bytesPerPixel == 1) {
            std::copy_n(source, w, target);
        } else {
            // Only the first byte of each pixel is kept; the others are skipped, not averaged in.
            for (std::size_t i = 0; i < w; ++i) target[i] = source[i * bytesPerPixel];
        }
    }
    return grey;
}

LoadedPicture loadGreyPicture(const std::string& path, PictureKind kind) {
    LoadedPicture loaded;
    if (kind == PictureKind::Tiff) {
        // Three outcomes: rows end the load here, a failure code ends it without a picture, and no
        // rows with no failure code falls through to the raster loader below.
        if (std::optional<GreyRows> rows = read_grey_tiff(path, loaded.failure)) {
            loaded.picture = GreyPicture{rows->width, rows->height, std::move(rows->bytes)};
            return loaded;
        }
        if (loaded.failure != LoadFailure::None) return loaded;
    }
    std::optional<LoadedBitmap> bitmap =
        kind == PictureKind::Tiff ? load_tiff_bitmap(path, loaded.failure) : load_jpeg_bitmap(path, loaded.failure);
    if (!bitmap) return loaded;
    loaded.picture = greyImageOf(*bitmap, kind);
    // Reached only when a bitmap was loaded, so badGeometry and a loader failure that returned no
    // bitmap stay distinguishable.
    loaded.badGeometry = !loaded.picture;
    return loaded;
}

bool isZoomLevel(int level) { return level >= 1 && level <= 5; }

ZoomStep zoomStep(int level) { return kZoomTable[static_cast<std::size_t>(isZoomLevel(level) ? level - 1 : 0)]; }

int zoomedSize(int size, int level) {
    const ZoomStep step = zoomStep(level);
    // Multiplies before dividing to lose less: 7 at level 4 gives 21 / 4 = 5, where dividing first
    // would give 3. The product is held in long long because three times a large int may not fit.
    return static_cast<int>(static_cast<long long>(size) * step.multiplier / step.divisor);
}

int toZoomed(int unscaled, int level) { return zoomedSize(unscaled, level); }

// Not an exact inverse of toZoomed, as both truncate: at level 1, 7 becomes 1 and comes back as 4.
int toUnscaled(int zoomed, int level) {
    const ZoomStep step = zoomStep(level);
    return static_cast<int>(static_cast<long long>(zoomed) * step.divisor / step.multiplier);
}

GammaTable gammaTable(int slider) {
    // The cap has no effect for sliders 1..100, where the exponent stays between about 0.32 and
    // 3.1. At slider 100, entry 64 becomes 164.
    const double exponent = std::min(std::pow(10.0, (50.0 - slider) / 100.0), kMaxExponent);
    GammaTable table{};
    for (int i = 0; i < 256; ++i) {
        // the small addend keeps 255 x (i/255)^1 from truncating to i - 1
        const double v = 255.0 * std::pow(i / 255.0, exponent) + 1e-9;
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
    }
    return table;
}

std::string gammaLabel(int slider) {
    const double g = std::min(std::pow(10.0, (slider - 50.0) / 100.0), kMaxExponent);
    char text[16];
    // Larger values get one decimal and smaller ones two: slider 75 shows "1.78", slider 78 shows
    // "1.9".
    if (g > 1.9) {
        std::snprintf(text, sizeof text, "%3.1f", g);
    } else {
        std::snprintf(text, sizeof text, "%4.2f", g);
    }
    return text;
}

GreyPicture renderZoomed(const GreyPicture& grey, int level, const GammaTable& table) {
    // Invalid levels are mapped to 1 first, so the default branch is reached by level 5 alone.
    switch (isZoomLevel(level) ? level : 1) {
        case 1: return sampled(grey, 1, 4, table);
        case 2: return sampled(grey, 2, 3, table);
        case 3: return halved(grey, table);
        case 4: return threeQuarters(grey, table);
        default: return fullSize(grey, table);
    }
}

ViewPosition readPositionText(std::string_view text, ViewPosition previous) {
    if (!startsWith(text, "[")) return {};
    ViewPosition position = previous;
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return position;
    // The blank test makes an empty part, as in "[,80]", keep the previous x whatever readInteger
    // returns for it.
    if (const std::optional<std::int32_t> x = readInteger(text.substr(1, comma - 1)); x && !isBlank(text.substr(1, comma - 1))) {
        position.x = *x;
    }
    const std::size_t close = text.find(']', comma);
    // By now x may already be replaced: "[600," with previous (400, 80) gives (600, 80).
    if (close == std::string_view::npos) return position;
    const std::string_view second = text.substr(comma + 1, close - comma - 1);
    if (const std::optional<std::int32_t> y = readInteger(second); y && !isBlank(second)) position.y = *y;
    return position;
}

std::string positionText(ViewPosition position) { return "[" + decimal(position.x) + "," + decimal(position.y) + "]"; }

}  // namespace vurn
