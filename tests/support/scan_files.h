#pragma once
// Scan files written for the tests, the bench and `make run`: TIFF and JPEG pages drawn here,
// through the same libraries the program reads them with.
//
//   writeTiff("page.tif", 40, 30, [](int x, int y) { return Rgb{x, y, 0}; });
//   writeJpeg("page.jpg", 41, 10, JpegColours::Rgb, flat(Rgb{10, 20, 30}));
//   writeSamplePage("IMG0001.jpg", 1200, 1600, 1);   // a census page, ruled and written on
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace vurn::test {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};
using PixelSource = std::function<Rgb(int x, int y)>;  // x, y from the top-left corner, from 0
PixelSource flat(Rgb colour);

enum class TiffLayout { Grey, Rgb };
// orientation: the TIFF Orientation tag (1: the first stored row is the top; 4: the bottom).
void writeTiff(const std::filesystem::path& path, int width, int height, const PixelSource& pixels,
               TiffLayout layout = TiffLayout::Rgb, int orientation = 1);
// A TIFF whose header claims the size but holds no pixel data (width x height may be huge).
void writeTiffHeaderOnly(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height);

enum class JpegColours { Grey, Rgb, Cmyk };
void writeJpeg(const std::filesystem::path& path, int width, int height, JpegColours colours, const PixelSource& pixels,
               int quality = 95);

// A page of a census list: paper, ruled columns and rows, lines of writing and the page number
// large in the top-left corner, so that pages tell apart at a glance.
PixelSource samplePage(int width, int height, int pageNumber);
void writeSamplePage(const std::filesystem::path& path, int width, int height, int pageNumber);

// The sample scans of `make run`, below the image root's data folder: four pages of a census
// list as JPEG in ft1845/IMG0001.jpg ... IMG0004.jpg and the same four as TIFF in
// ft1845tif/IMG0001.tif ... IMG0004.tif. One kind per folder, because "+" and "-" in "Billede"
// keep the extension. Pages already there are kept. Returns each folder's pages in order.
std::vector<std::vector<std::filesystem::path>> writeSampleScanSet(const std::filesystem::path& dataFolder);

}  // namespace vurn::test
