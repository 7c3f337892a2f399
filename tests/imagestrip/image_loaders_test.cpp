/*
 * Writes small JPEG and TIFF files into a temporary folder and checks what the loaders make of
 * them. Good pictures are checked byte by byte for row padding, channel order and row order;
 * missing, cut, mislabelled or oversized files must give no bitmap and a LoadFailure that tells
 * why. Each test owns its folder and builds its pictures from a function of x and y, so an
 * expected byte can be worked out by hand. The last tests go through loadGreyPicture, whose
 * picture counts rows from the top, while the TIFF bitmap stores the bottom row first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "imagestrip/image_loaders.h"
#include "imagestrip/strip_picture.h"
#include "support/scan_files.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::JpegColours;
using test::Rgb;
using test::TempFolder;

// The file as the loaders are handed it: in the programs' spelling.
std::string path(const TempFolder& folder, const std::string& name) { return test::programPath(folder / name); }

// The offset counts bytes, not pixels, and rows are stepped by rowBytes so that the padding is
// included: row 5 of a bitmap with 124-byte rows, offset 120, is byte 740. The row is the stored
// one, which for a TIFF bitmap counts from the picture's bottom.
std::uint8_t byteAt(const LoadedBitmap& b, int row, std::size_t offset) {
    return b.bytes[static_cast<std::size_t>(row) * b.rowBytes + offset];
}

// JPEG coding is lossy, so a flat colour may come back a few steps off. The TIFF tests compare
// exactly.
void expectNear(int actual, int expected) { EXPECT_NEAR(actual, expected, 3); }

TEST(JpegLoader, OddWidthColourRowsArePaddedToEvenAndReadBlueGreenRed) {
    TempFolder folder;
    test::writeJpeg(folder / "odd.jpg", 41, 6, JpegColours::Rgb, test::flat(Rgb{10, 20, 30}), 100);
    LoadFailure failure = LoadFailure::None;
    const std::optional<LoadedBitmap> b = load_jpeg_bitmap(path(folder, "odd.jpg"), failure);
    ASSERT_TRUE(b);
    EXPECT_EQ(failure, LoadFailure::None);
    EXPECT_EQ(b->width, 41);
    EXPECT_EQ(b->bitsPerPixel, 24);
    // 41 pixels of three bytes make 123, and one padding byte brings the row to 124.
    EXPECT_EQ(b->rowBytes, 3u * 41 + 1);
    for (int row : {0, 5}) {
        // The first and the last pixel of the first and the last row: a wrong row step would show
        // in row 5, and pixel 40 takes bytes 120 to 122, right before the padding.
        for (std::size_t pixel : {0u, 40u}) {
            expectNear(byteAt(*b, row, 3 * pixel), 30);
            expectNear(byteAt(*b, row, 3 * pixel + 1), 20);
            expectNear(byteAt(*b, row, 3 * pixel + 2), 10);
        }
    }
}

TEST(JpegLoader, GreyRowsAreOneBytePerPixelPaddedToEven) {
    TempFolder folder;
    // The shade grows by 30 a column, so the last one, x = 6, is 180 and still fits a byte.
    test::writeJpeg(folder / "grey.jpg", 7, 3, JpegColours::Grey, [](int x, int) { return Rgb{x * 30, 0, 0}; }, 100);
    LoadFailure failure = LoadFailure::None;
    const std::optional<LoadedBitmap> b = load_jpeg_bitmap(path(folder, "grey.jpg"), failure);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bitsPerPixel, 8);
    EXPECT_EQ(b->rowBytes, 8u);
    expectNear(byteAt(*b, 2, 0), 0);
    expectNear(byteAt(*b, 2, 6), 180);
}

TEST(TiffLoader, RowsComeBottomFirstWhateverTheFileOrientation) {
    TempFolder folder;
    // Red alone tells the rows apart (0, 10, 20, 30, 40); the fixed 7 and 9 show up swapped
    // channels.
    const auto rowShade = [](int, int y) { return Rgb{y * 10, 7, 9}; };
    test::writeTiff(folder / "top.tif", 3, 5, rowShade, test::TiffLayout::Rgb, 1);
    // Orientation 1 stores the top row first and 4 the bottom row first. The same picture written
    // both ways must give identical bitmaps.
    test::writeTiff(folder / "bottom.tif", 3, 5, rowShade, test::TiffLayout::Rgb, 4);
    for (const char* name : {"top.tif", "bottom.tif"}) {
        SCOPED_TRACE(name);
        LoadFailure failure = LoadFailure::None;
        const std::optional<LoadedBitmap> b = load_tiff_bitmap(path(folder, name), failure);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->bitsPerPixel, 32);
        EXPECT_EQ(b->rowBytes, 12u);
        EXPECT_EQ(byteAt(*b, 0, 0), 40);   // the picture's bottom row (y = 4), red first
        EXPECT_EQ(byteAt(*b, 0, 1), 7);
        EXPECT_EQ(byteAt(*b, 0, 2), 9);
        EXPECT_EQ(byteAt(*b, 0, 3), 255);  // alpha
        EXPECT_EQ(byteAt(*b, 4, 0), 0);    // the top row last
    }
}

TEST(JpegLoader, MissingFileSaysSoOnTheErrorStream) {
    TempFolder folder;
    LoadFailure failure = LoadFailure::None;
    // The capture has to begin before the load and ends where its text is fetched, so the TIFF
    // load below runs outside it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load_jpeg_bitmap(path(folder, "none.jpg"), failure));
    // the error stream is the terminal's, which names the file as the file system does
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "can't open " + (folder / "none.jpg").string() + "\n");
    EXPECT_EQ(failure, LoadFailure::CannotOpen);
    EXPECT_FALSE(load_tiff_bitmap(path(folder, "none.tif"), failure));
    EXPECT_EQ(failure, LoadFailure::CannotOpen);
}

// A file made from a good one: cut short, or with bytes replaced.

std::string patchedJpegSize(const std::filesystem::path& good, int width, int height) {
    std::string bytes = test::readFile(good);
    // Finds the baseline frame header, searching past the two-byte start marker; the good file
    // must hold one. After the marker come two length bytes and one precision byte, so the height
    // lies at +5 and the width at +7, both high byte first: 65000 is written as FD E8.
    const std::size_t sof = bytes.find("\xFF\xC0", 2);
    bytes[sof + 5] = static_cast<char>(height >> 8);
    bytes[sof + 6] = static_cast<char>(height & 0xFF);
    bytes[sof + 7] = static_cast<char>(width >> 8);
    bytes[sof + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

// The loader is chosen by tiffLoader and not by the file's extension, which lets a case hand a
// loader the other kind of file.
struct HostileCase {
    const char* name;
    const char* file;
    bool tiffLoader;
    LoadFailure expected;
    std::function<void(const std::filesystem::path&)> make;  // writes the file
};

TEST(ImageLoaders, HostileFilesAreRefusedWithTheReason) {
    TempFolder folder;
    test::writeJpeg(folder / "good.jpg", 64, 64, JpegColours::Rgb, [](int x, int y) { return Rgb{x * 4, y * 4, 99}; });
    test::writeTiff(folder / "good.tif", 300, 300, [](int x, int y) { return Rgb{x, y, 5}; });
    // Gives back a function that reads the good file only when the case runs, so both good files
    // must exist by then. The path and the share are captured by value because that function
    // outlives this call.
    const auto cut = [](const std::filesystem::path& from, double part) {
        return [from, part](const std::filesystem::path& to) {
            const std::string bytes = test::readFile(from);
            test::writeFile(to, bytes.substr(0, static_cast<std::size_t>(bytes.size() * part)));
        };
    };
    const std::vector<HostileCase> cases = {
        {"truncated JPEG", "cut.jpg", false, LoadFailure::Damaged, cut(folder / "good.jpg", 0.6)},
        {"JPEG cut in its header", "head.jpg", false, LoadFailure::Damaged, cut(folder / "good.jpg", 0.05)},
        {"truncated TIFF", "cut.tif", true, LoadFailure::Damaged, cut(folder / "good.tif", 0.5)},
        {"TIFF of 70000 x 70000", "huge.tif", true, LoadFailure::TooLarge,
         [](const std::filesystem::path& to) { test::writeTiffHeaderOnly(to, 70000, 70000); }},
        {"TIFF of 4294967295 x 2", "wide.tif", true, LoadFailure::TooLarge,
         [](const std::filesystem::path& to) { test::writeTiffHeaderOnly(to, 0xFFFFFFFFu, 2); }},
        {"JPEG of 65000 x 65000", "huge.jpg", false, LoadFailure::TooLarge,
         [&folder](const std::filesystem::path& to) {
             // 65000 x 65000 is 4225000000 pixels, which still fits 32 bits, but at three bytes a
             // pixel it is 12675000000 bytes, which does not.
             test::writeFile(to, patchedJpegSize(folder / "good.jpg", 65000, 65000));
         }},
        {"JPEG of 0 x 0", "empty.jpg", false, LoadFailure::Damaged,
         [&folder](const std::filesystem::path& to) {
             test::writeFile(to, patchedJpegSize(folder / "good.jpg", 0, 0));
         }},
        {"CMYK JPEG", "cmyk.jpg", false, LoadFailure::Components,
         [](const std::filesystem::path& to) {
             test::writeJpeg(to, 33, 9, JpegColours::Cmyk, test::flat(Rgb{40, 50, 60}));
         }},
        {".jpg that is a TIFF", "tiff.jpg", false, LoadFailure::NotThisKind,
         [&folder](const std::filesystem::path& to) { test::writeFile(to, test::readFile(folder / "good.tif")); }},
        {".tif that is a JPEG", "jpeg.tif", true, LoadFailure::NotThisKind,
         [&folder](const std::filesystem::path& to) { test::writeFile(to, test::readFile(folder / "good.jpg")); }},
        {"empty .jpg", "nothing.jpg", false, LoadFailure::NotThisKind,
         [](const std::filesystem::path& to) { test::writeFile(to, ""); }},
        {"empty .tif", "nothing.tif", true, LoadFailure::NotThisKind,
         [](const std::filesystem::path& to) { test::writeFile(to, ""); }},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(folder / c.file);
        // Set afresh for each case, so a reason left by the previous file cannot pass for this
        // one's.
        LoadFailure failure = LoadFailure::None;
        testing::internal::CaptureStderr();  // the libraries say what they found there
        const std::optional<LoadedBitmap> b =
            c.tiffLoader ? load_tiff_bitmap(path(folder, c.file), failure) : load_jpeg_bitmap(path(folder, c.file), failure);
        // Fetching the text ends the capture, which must happen before the next case starts its
        // own; the text itself is not checked.
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(b);
        EXPECT_EQ(failure, c.expected) << loadFailureText(failure);
        EXPECT_FALSE(loadFailureText(failure).empty());
    }
}

TEST(ImageLoaders, ZeroSizedTiffIsRefused) {
    TempFolder folder;
    test::writeTiffHeaderOnly(folder / "zero.tif", 0, 0);
    LoadFailure failure = LoadFailure::None;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load_tiff_bitmap(path(folder, "zero.tif"), failure));
    testing::internal::GetCapturedStderr();
    // Only that some reason is given matters here; which one is left open.
    EXPECT_NE(failure, LoadFailure::None);
}

TEST(GreyPicture, EveryTiffLayoutGivesTheSamePictureTopRowFirst) {
    TempFolder folder;
    // Equal channels keep the shade the same when colour is turned to grey. Rows lie 10 apart, so
    // an upside-down picture would show 40 at (0, 0) instead of 0.
    const auto shade = [](int x, int y) { return Rgb{x + 10 * y, x + 10 * y, x + 10 * y}; };
    test::writeTiff(folder / "grey.tif", 7, 5, shade, test::TiffLayout::Grey, 1);      // read straight
    test::writeTiff(folder / "flipped.tif", 7, 5, shade, test::TiffLayout::Grey, 4);   // through the raster
    test::writeTiff(folder / "colour.tif", 7, 5, shade, test::TiffLayout::Rgb, 1);
    LoadFailure failure = LoadFailure::None;
    EXPECT_TRUE(read_grey_tiff(path(folder, "grey.tif"), failure));
    // An empty result with the failure still None means that the direct reader passes on this
    // layout, not that the file is bad; loadGreyPicture must still deliver it below.
    EXPECT_FALSE(read_grey_tiff(path(folder, "flipped.tif"), failure));
    EXPECT_EQ(failure, LoadFailure::None);
    for (const char* name : {"grey.tif", "flipped.tif", "colour.tif"}) {
        SCOPED_TRACE(name);
        const LoadedPicture loaded = loadGreyPicture(path(folder, name), PictureKind::Tiff);
        ASSERT_TRUE(loaded.picture);
        EXPECT_EQ(loaded.picture->width, 7);
        EXPECT_EQ(loaded.picture->at(0, 0), 0);
        // Column 6 of row 4 is 6 + 10 * 4 = 46.
        EXPECT_EQ(loaded.picture->at(6, 4), 46);
    }
}

TEST(GreyPicture, GreyScanWhosePixelsAreMissingIsDamaged) {
    TempFolder folder;
    // A modest 100 x 100, so the refusal comes from the absent pixel data and not from the size.
    test::writeTiffHeaderOnly(folder / "nopixels.tif", 100, 100);
    testing::internal::CaptureStderr();
    const LoadedPicture loaded = loadGreyPicture(path(folder, "nopixels.tif"), PictureKind::Tiff);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded.picture);
    EXPECT_EQ(loaded.failure, LoadFailure::Damaged);
    EXPECT_FALSE(loaded.badGeometry);
}

}  // namespace
}  // namespace vurn
