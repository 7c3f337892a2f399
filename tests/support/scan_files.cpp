#include "support/scan_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace vurn::test {
namespace {

std::uint8_t clampByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Seven-segment digits, so that a page's number can be drawn without a font.
bool onDigit(int digit, int x, int y, int size) {
    static const int segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const int t = std::max(size / 6, 2);
    const int w = size;
    const int h = 2 * size;
    if (x < 0 || x >= w || y < 0 || y >= h) return false;
    const int on = segments[digit];
    const bool top = y < t, middle = std::abs(y - h / 2) < t / 2 + 1, bottom = y >= h - t;
    const bool left = x < t, right = x >= w - t, upper = y < h / 2, lower = y >= h / 2;
    return ((on & 0x01) && top) || ((on & 0x02) && right && upper) || ((on & 0x04) && right && lower) ||
           ((on & 0x08) && bottom) || ((on & 0x10) && left && lower) || ((on & 0x20) && left && upper) ||
           ((on & 0x40) && middle);
}

}  // namespace

PixelSource flat(Rgb colour) {
    return [colour](int, int) { return colour; };
}

void writeTiff(const std::filesystem::path& path, int width, int height, const PixelSource& pixels, TiffLayout layout,
               int orientation) {
    TIFF* tif = TIFFOpen(path.string().c_str(), "w");
    if (tif == nullptr) throw std::runtime_error("cannot write " + path.string());
    const int samples = layout == TiffLayout::Grey ? 1 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout == TiffLayout::Grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width * samples));
    for (int stored = 0; stored < height; ++stored) {
        // orientation 4 stores the bottom row first
        const int y = orientation == 4 ? height - 1 - stored : stored;
        for (int x = 0; x < width; ++x) {
            const Rgb p = pixels(x, y);
            if (samples == 1) {
                row[static_cast<std::size_t>(x)] = clampByte(p.red);
            } else {
                row[static_cast<std::size_t>(3 * x)] = clampByte(p.red);
                row[static_cast<std::size_t>(3 * x + 1)] = clampByte(p.green);
                row[static_cast<std::size_t>(3 * x + 2)] = clampByte(p.blue);
            }
        }
        TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(stored), 0);
    }
    TIFFClose(tif);
}

void writeTiffHeaderOnly(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height) {
    // little-endian TIFF, one IFD of 7 entries at offset 8; the strip offset points past the end
    auto u16 = [](std::string& s, int v) { s += static_cast<char>(v & 0xFF); s += static_cast<char>((v >> 8) & 0xFF); };
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string bytes = "II";
    u16(bytes, 42);
    u32(bytes, 8);
    const std::uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},   {259, 3, 1},
                                        {262, 3, 1},     {273, 4, 4096},   {279, 4, 100}};
    u16(bytes, 7);
    for (const auto& e : entries) {
        u16(bytes, static_cast<int>(e[0]));
        u16(bytes, static_cast<int>(e[1]));
        u32(bytes, 1);
        if (e[1] == 3) {
            u16(bytes, static_cast<int>(e[2]));
            u16(bytes, 0);
        } else {
            u32(bytes, e[2]);
        }
    }
    u32(bytes, 0);
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void writeJpeg(const std::filesystem::path& path, int width, int height, JpegColours colours, const PixelSource& pixels,
               int quality) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = colours == JpegColours::Grey ? 1 : colours == JpegColours::Rgb ? 3 : 4;
    info.in_color_space = colours == JpegColours::Grey ? JCS_GRAYSCALE : colours == JpegColours::Rgb ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width * info.input_components));
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            const Rgb p = pixels(x, y);
            std::uint8_t* out = row.data() + static_cast<std::size_t>(x * info.input_components);
            out[0] = clampByte(p.red);
            if (info.input_components >= 3) {
                out[1] = clampByte(p.green);
                out[2] = clampByte(p.blue);
            }
            if (info.input_components == 4) out[3] = 0;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

PixelSource samplePage(int width, int height, int pageNumber) {
    return [width, height, pageNumber](int x, int y) {
        int v = 226 + ((x * 7 + y * 13) % 11);  // paper
        const int margin = width / 12;
        const int rowHeight = std::max(height / 30, 12);
        const int top = height / 6;
        const bool ruledRow = y > top && (y - top) % rowHeight < 2;
        const bool ruledColumn = y > top && (x == margin || x == margin + 1 || x == width / 3 || x == width / 2 ||
                                             x == 2 * width / 3);
        if (ruledRow || ruledColumn) v = 120;
        // lines of writing: waves of ink in each row, varying with the page
        if (y > top && x > margin + 8 && x < width - margin) {
            const int inRow = (y - top) % rowHeight;
            const double wave = std::sin((x + 37 * pageNumber + 11 * ((y - top) / rowHeight)) / 6.0) * rowHeight / 5.0;
            if (std::abs(inRow - rowHeight / 2 - wave) < 1.5 && ((x / 40 + (y - top) / rowHeight) % 5 != 0)) v = 40;
        }
        // the page number, large
        const int size = std::max(height / 16, 8);
        int digitX = margin;
        const std::string digits = std::to_string(pageNumber);
        for (char d : digits) {
            if (onDigit(d - '0', x - digitX, y - size / 2, size)) v = 20;
            digitX += size + size / 3;
        }
        return Rgb{v, v, v};
    };
}

void writeSamplePage(const std::filesystem::path& path, int width, int height, int pageNumber) {
    const std::string extension = path.extension().string();
    if (extension == ".tif" || extension == ".TIF" || extension == ".tiff") {
        writeTiff(path, width, height, samplePage(width, height, pageNumber), TiffLayout::Grey);
    } else {
        writeJpeg(path, width, height, JpegColours::Grey, samplePage(width, height, pageNumber), 85);
    }
}

std::vector<std::vector<std::filesystem::path>> writeSampleScanSet(const std::filesystem::path& dataFolder) {
    constexpr int kPages = 4;
    const std::pair<const char*, const char*> kinds[] = {{"ft1845", ".jpg"}, {"ft1845tif", ".tif"}};
    std::vector<std::vector<std::filesystem::path>> folders;
    for (const auto& [folderName, extension] : kinds) {
        const std::filesystem::path folder = dataFolder / folderName;
        std::filesystem::create_directories(folder);
        std::vector<std::filesystem::path>& pages = folders.emplace_back();
        for (int page = 1; page <= kPages; ++page) {
            const std::filesystem::path file = folder / ("IMG000" + std::to_string(page) + extension);
            if (!std::filesystem::exists(file)) writeSamplePage(file, 1400, 1900, page);
            pages.push_back(file);
        }
    }
    return folders;
}

}  // namespace vurn::test
