#pragma once
// The two image file loaders: a scanned source page on disk -> a bitmap in the layout its
// loader promises, or nothing. Neither shows a message; the strip tells the user (its
// "Error reading image file - error number: " box names the LoadFailure).
//
// load_tiff_bitmap: 32 bits a pixel, each pixel the bytes red, green, blue, alpha; rows of
//   4 x width bytes running from the BOTTOM of the picture upward (the file's orientation is
//   applied by the TIFF library).
// load_jpeg_bitmap: 8 bits a pixel for a grey JPEG, 24 for a colour one; rows running from the
//   top down, each (width x components + 1) rounded down to even bytes long, so an odd-length
//   row ends in one pad byte that is left as it is; colour pixels read blue, green, red.
//   A file that cannot be opened writes "can't open <path>\n" to the standard error stream.
//
//   LoadFailure why = LoadFailure::None;
//   std::optional<LoadedBitmap> page = load_jpeg_bitmap("/scan/data/b1/IMG0012.jpg", why);
//   if (!page) ... loadFailureText(why) ...
//
// Refused, with everything freed: a missing or unreadable file; a file of another kind; damaged
// or truncated data; a picture of 0 pixels or more than kMaxImagePixels; a JPEG whose decoded
// output is not 1 or 3 components (CMYK, YCCK).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vurn {

// The largest picture the strip takes: its grey image, its rendering and the loader's
// 4 bytes a pixel must fit a desktop's memory. 120 million pixels is a 10000 x 12000 scan.
inline constexpr std::uint64_t kMaxImagePixels = 120'000'000;

// Pixel memory from malloc: the JPEG decoder fills it where the library may leave by longjmp.
struct FreePixels {
    void operator()(std::uint8_t* bytes) const;
};
using PixelBytes = std::unique_ptr<std::uint8_t[], FreePixels>;

struct LoadedBitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;       // 32 (TIFF), 8 or 24 (JPEG)
    std::size_t rowBytes = 0;   // bytes of one row, padding included
    PixelBytes bytes;           // height x rowBytes

    std::size_t byteCount() const { return static_cast<std::size_t>(height) * rowBytes; }
};

enum class LoadFailure {
    None = 0,
    CannotOpen = 1,     // missing or unreadable
    NotThisKind = 2,    // the file holds no picture of the loader's kind (a .jpg that is a TIFF)
    Damaged = 3,        // the data cannot be decoded (truncated, corrupt, unsupported variant)
    NoPixels = 4,       // a width or height of 0, or no size at all
    TooLarge = 5,       // more than kMaxImagePixels
    Components = 6,     // a JPEG decoded to other than 1 or 3 components (CMYK, YCCK)
    NoMemory = 7,       // the pixels did not fit in memory
};

std::optional<LoadedBitmap> load_tiff_bitmap(const std::string& path, LoadFailure& failure);
std::optional<LoadedBitmap> load_jpeg_bitmap(const std::string& path, LoadFailure& failure);

// The common scan, a TIFF of 8-bit grey samples (black 0) in strips with its first row at the
// top, read straight into width x height bytes, top row first, without the 4-bytes-a-pixel
// raster: five times less memory and time for a 5000 x 7000 page. None with `failure` None when
// the file has another layout (load_tiff_bitmap reads every layout); none with a failure when
// the file cannot be read.
struct GreyRows {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};
std::optional<GreyRows> read_grey_tiff(const std::string& path, LoadFailure& failure);

// What went wrong, in the program's language (cp1252): LoadFailure::TooLarge ->
// "billedet er for stort (over 120 millioner punkter)".
std::string loadFailureText(LoadFailure failure);

// The row length of a JPEG bitmap: width x components + 1, the lowest bit cleared.
std::size_t jpegRowBytes(std::size_t width, std::size_t components);

}  // namespace vurn
