/*
 * Reads scanned TIFF and JPEG pages from disk into pixel memory and reports each refusal as a
 * LoadFailure. The picture's size is checked before any pixel buffer is allocated, and finished
 * pixels reach the caller in an object that owns them. JPEG decoding sits in a function of its own
 * because the library's errors leave by longjmp: it passes back a plain pointer, and only its
 * caller wraps that in an owner. The grey TIFF reader is a shortcut that declines other layouts
 * with failure None, which leaves the general TIFF loader to be tried next.
 */
#include "imagestrip/image_loaders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>

// The JPEG library's headers need FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>
#include <tiffio.h>

#include "core/system_path.h"

namespace vurn {
namespace {

enum class FileStart { Unreadable, Tiff, Other };

// Whether the file can be read, and whether it begins as a TIFF does ("II*\0" or "MM\0*"): a
// TIFF the library cannot open is damaged (a truncated one has lost its directory at the end),
// anything else is no TIFF at all.
FileStart fileStart(const std::string& path) {
    std::FILE* file = std::fopen(systemPath(path).c_str(), "rb");
    if (file == nullptr) return FileStart::Unreadable;
    char head[4] = {};
    // A file shorter than four bytes gives a shorter view, which equals neither signature, so an
    // empty file counts as Other.
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    const std::string_view start(head, n);
    return start == std::string_view("II*\0", 4) || start == std::string_view("MM\0*", 4) ? FileStart::Tiff : FileStart::Other;
}

// The size check both loaders make before they allocate: 0 pixels, or more than the strip takes.
LoadFailure sizeFailure(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return LoadFailure::NoPixels;
    // Each side is compared before the product, so the factors are at most 120,000,000 and the
    // product stays near 1.4e16, well inside 64 bits. The limit itself passes: 10000 x 12000 is
    // accepted, 10000 x 12001 is not.
    if (width > kMaxImagePixels || height > kMaxImagePixels || width * height > kMaxImagePixels) {
        return LoadFailure::TooLarge;
    }
    return LoadFailure::None;
}

// Uninitialised bytes (a 5000 x 7000 page is 140 MB: zeroing them first would cost as much as
// decoding); empty when they do not fit in memory.
PixelBytes pixelBuffer(std::size_t size) { return PixelBytes(static_cast<std::uint8_t*>(std::malloc(size))); }

// The JPEG library's standard error manager followed by the loader's recovery point, so that
// the error exit reaches the recovery point from the manager the library hands it. The loader
// also notes a file that ended early: the library only warns and pads the picture with grey.
struct JpegErrorRecord {
    // Must stay the first member: the library knows only the manager's address, and errorRecordOf
    // casts that address back to the whole record.
    jpeg_error_mgr manager;
    std::jmp_buf recovery;
    // The library's own emit_message, kept so that noteEarlyEnd can pass every message on after
    // looking at it.
    void (*standardEmit)(j_common_ptr, int) = nullptr;
    bool endedEarly = false;
};

JpegErrorRecord& errorRecordOf(j_common_ptr info) { return *reinterpret_cast<JpegErrorRecord*>(info->err); }

// Stands in for the standard error exit, which would end the process. The library does not expect
// this call to return, so it prints the message and jumps to the setjmp in decodeJpeg.
[[noreturn]] void jpeg_error_exit(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::longjmp(errorRecordOf(info).recovery, 1);
}

void noteEarlyEnd(j_common_ptr info, int level) {
    JpegErrorRecord& record = errorRecordOf(info);
    // A negative level marks a warning, which the library follows by carrying on; the flag is what
    // lets decodeJpeg refuse the file later.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) record.endedEarly = true;
    record.standardEmit(info, level);
}

// The decoded rows of one JPEG file, into a malloc'ed buffer: the library leaves through
// longjmp, so nothing here may own memory by destructor.
struct JpegRows {
    std::uint8_t* buffer = nullptr;
    std::size_t rowBytes = 0;
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    int components = 0;
};

// On success the caller owns rows.buffer and must free it. On failure `rows` is left untouched and
// the pixel memory has already been released. The file stays open either way; closing it is the
// caller's task.
LoadFailure decodeJpeg(std::FILE* file, JpegRows& rows) {
    jpeg_decompress_struct info;
    JpegErrorRecord error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpeg_error_exit;
    error.standardEmit = error.manager.emit_message;
    error.manager.emit_message = noteEarlyEnd;
    // The pointer is set after setjmp and read after longjmp. Without volatile its value would be
    // indeterminate there, and the recovery branch could free the wrong address.
    std::uint8_t* volatile buffer = nullptr;
    // setjmp gives 0 when it sets the recovery point and 1 when jpeg_error_exit jumps back. A
    // missing start marker or an empty file then means that this is no JPEG; other errors mean
    // damaged data.
    if (setjmp(error.recovery) != 0) {
        const int code = error.manager.msg_code;
        jpeg_destroy_decompress(&info);
        std::free(buffer);
        return code == JERR_NO_SOI || code == JERR_INPUT_EMPTY ? LoadFailure::NotThisKind : LoadFailure::Damaged;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    LoadFailure failure = sizeFailure(info.image_width, info.image_height);
    if (failure == LoadFailure::None) {
        // Starting the decoder makes the library allocate working memory, hence the size check on
        // the header first. The number of output components is settled by this call, so it can be
        // tested only afterwards.
        jpeg_start_decompress(&info);
        if (info.output_components != 1 && info.output_components != 3) failure = LoadFailure::Components;
    }
    if (failure != LoadFailure::None) {
        jpeg_destroy_decompress(&info);
        return failure;
    }
    const std::size_t components = static_cast<std::size_t>(info.output_components);
    const std::size_t stride = jpegRowBytes(info.output_width, components);
    buffer = static_cast<std::uint8_t*>(std::malloc(stride * info.output_height));
    if (buffer == nullptr) {
        jpeg_destroy_decompress(&info);
        return LoadFailure::NoMemory;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = buffer + static_cast<std::size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
        // The library delivers red, green, blue; exchanging the first and third byte of each pixel
        // gives the promised blue, green, red. Grey rows need no change.
        if (components == 3) {
            for (std::size_t p = 0; p < info.output_width; ++p) std::swap(row[3 * p], row[3 * p + 2]);
        }
        // The remaining rows would only be padding. The flag may be up before the first row, since
        // a progressive file is read to its end in jpeg_start_decompress.
        if (error.endedEarly) break;
    }
    if (error.endedEarly) {
        jpeg_destroy_decompress(&info);
        std::free(buffer);
        return LoadFailure::Damaged;
    }
    // Finishing can still fail and jump to the recovery point, which frees the buffer. `rows`
    // therefore gets the pointer only after this call, so the caller is not handed freed memory.
    jpeg_finish_decompress(&info);
    rows = {buffer, stride, info.output_width, info.output_height, info.output_components};
    jpeg_destroy_decompress(&info);
    return LoadFailure::None;
}

}  // namespace

void FreePixels::operator()(std::uint8_t* bytes) const { std::free(bytes); }

// For three components, 5 pixels make 15 bytes and a row of 16, while 4 pixels make 12 and stay at
// 12.
std::size_t jpegRowBytes(std::size_t width, std::size_t components) { return (width * components + 1) & ~std::size_t{1}; }

std::optional<LoadedBitmap> load_tiff_bitmap(const std::string& path, LoadFailure& failure) {
    failure = LoadFailure::None;
    const FileStart start = fileStart(path);
    if (start == FileStart::Unreadable) {
        failure = LoadFailure::CannotOpen;
        return std::nullopt;
    }
    TIFF* tif = TIFFOpen(systemPath(path).c_str(), "r");
    if (tif == nullptr) {
        failure = start == FileStart::Tiff ? LoadFailure::Damaged : LoadFailure::NotThisKind;
        return std::nullopt;
    }
    std::uint32_t width = 0;
    std::uint32_t length = 0;
    // A file without either size tag is treated as 0 x 0, which sizeFailure turns into NoPixels.
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) != 1 || TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length) != 1) {
        width = length = 0;
    }
    failure = sizeFailure(width, length);
    LoadedBitmap bitmap;
    if (failure == LoadFailure::None) {
        // sizeFailure has limited both sides to 120,000,000, so they fit an int.
        bitmap.width = static_cast<int>(width);
        bitmap.height = static_cast<int>(length);
        bitmap.bitsPerPixel = 32;
        bitmap.rowBytes = std::size_t{width} * 4;
        bitmap.bytes = pixelBuffer(bitmap.byteCount());
        if (!bitmap.bytes) failure = LoadFailure::NoMemory;
    }
    // Stop at the first read error: a truncated page is refused rather than shown half blank.
    if (failure == LoadFailure::None &&
        TIFFReadRGBAImage(tif, width, length, reinterpret_cast<std::uint32_t*>(bitmap.bytes.get()), 1) != 1) {
        failure = LoadFailure::Damaged;
    }
    TIFFClose(tif);
    if (failure != LoadFailure::None) return std::nullopt;
    return bitmap;
}

std::optional<GreyRows> read_grey_tiff(const std::string& path, LoadFailure& failure) {
    failure = LoadFailure::None;
    if (fileStart(path) != FileStart::Tiff) return std::nullopt;  // load_tiff_bitmap tells why
    TIFF* tif = TIFFOpen(systemPath(path).c_str(), "r");
    if (tif == nullptr) return std::nullopt;
    std::uint32_t width = 0, length = 0, rowsPerStrip = 0;
    std::uint16_t bits = 0, samples = 0, photometric = 0, orientation = ORIENTATION_TOPLEFT;
    // All these conditions must hold for the decoded strip bytes to be the picture as it stands:
    // one byte a pixel, black as 0, top row first, no tiles and no row padding (scanline size
    // equal to width). The test for rowsPerStrip above 0 also keeps the strip loop below
    // advancing.
    const bool plainGrey = TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
                           TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length) == 1 &&
                           TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits) == 1 && bits == 8 &&
                           TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) == 1 && samples == 1 &&
                           TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) == 1 && photometric == PHOTOMETRIC_MINISBLACK &&
                           TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation) == 1 &&
                           orientation == ORIENTATION_TOPLEFT && !TIFFIsTiled(tif) &&
                           TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) == 1 && rowsPerStrip > 0 &&
                           sizeFailure(width, length) == LoadFailure::None && TIFFScanlineSize64(tif) == width;
    std::optional<GreyRows> rows;
    if (plainGrey) {
        rows.emplace();
        rows->width = static_cast<int>(width);
        rows->height = static_cast<int>(length);
        try {
            rows->bytes.resize(std::size_t{width} * length);
        } catch (const std::bad_alloc&) {
            failure = LoadFailure::NoMemory;
        }
        for (std::uint32_t first = 0; failure == LoadFailure::None && first < length; first += rowsPerStrip) {
            // The last strip may be shorter: 7000 rows in strips of 64 give 109 full strips (6976
            // rows) and a last one of 24. A strip height above the picture's is cut to the
            // picture's.
            const std::uint32_t count = std::min(rowsPerStrip, length - first);
            const tmsize_t size = static_cast<tmsize_t>(std::size_t{count} * width);
            std::uint8_t* target = rows->bytes.data() + std::size_t{first} * width;
            // The call returns the number of bytes decoded, or -1 on error, so a short strip is
            // refused as well as an unreadable one.
            if (TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, first, 0), target, size) != size) failure = LoadFailure::Damaged;
        }
        if (failure != LoadFailure::None) rows.reset();
    }
    TIFFClose(tif);
    return rows;
}

std::optional<LoadedBitmap> load_jpeg_bitmap(const std::string& path, LoadFailure& failure) {
    std::FILE* file = std::fopen(systemPath(path).c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "can't open %s\n", systemPath(path).c_str());
        failure = LoadFailure::CannotOpen;
        return std::nullopt;
    }
    JpegRows rows;
    failure = decodeJpeg(file, rows);
    // Reached after a decoding error too, because the library's longjmp goes no further than
    // decodeJpeg.
    std::fclose(file);
    if (failure != LoadFailure::None) return std::nullopt;
    LoadedBitmap bitmap;
    bitmap.width = static_cast<int>(rows.width);
    bitmap.height = static_cast<int>(rows.height);
    bitmap.bitsPerPixel = 8 * rows.components;
    bitmap.rowBytes = rows.rowBytes;
    // Ownership passes here: from now on FreePixels releases the decoder's malloc'ed buffer.
    bitmap.bytes.reset(rows.buffer);
    return bitmap;
}

std::string loadFailureText(LoadFailure failure) {
    switch (failure) {
        case LoadFailure::None: return "";
        // The literal is split because "b" is a hex digit and would otherwise be read as part of
        // the \xE5 escape.
        case LoadFailure::CannotOpen: return "filen kan ikke \xE5" "bnes";
        case LoadFailure::NotThisKind: return "filen er ikke et billede af den type, filnavnet siger";
        case LoadFailure::Damaged: return "billedfilen er beskadiget eller afkortet";
        case LoadFailure::NoPixels: return "billedet har bredden eller h\xF8jden 0";
        // The number repeats kMaxImagePixels and has to be changed together with it.
        case LoadFailure::TooLarge: return "billedet er for stort (over 120 millioner punkter)";
        case LoadFailure::Components: return "billedets farver kan ikke vises (kun gr\xE5 og RGB, ikke CMYK)";
        case LoadFailure::NoMemory: return "der er ikke hukommelse nok til billedet";
    }
    return "";
}

}  // namespace vurn
