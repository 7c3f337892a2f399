// The strip's cost when a record brings a new page: a 5000 x 7000 grey scan (TIFF, uncompressed,
// and JPEG) loaded, turned into the grey picture, rendered at 100 % and at 50 %, and the first
// page of the strip (1240 x 198 pixels, the strip on a 1280-wide screen) painted. The scans are
// drawn once into a temporary folder.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <filesystem>

#include "imagestrip/image_loaders.h"
#include "imagestrip/strip_picture.h"
#include "support/scan_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 5000;
constexpr int kHeight = 7000;

const fs::path& scanFolder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / "vurn-imagestrip-bench";
        fs::create_directories(f);
        if (!fs::exists(f / "page.tif")) vurn::test::writeSamplePage(f / "page.tif", kWidth, kHeight, 12);
        if (!fs::exists(f / "page.jpg")) vurn::test::writeSamplePage(f / "page.jpg", kWidth, kHeight, 12);
        return f;
    }();
    return folder;
}

// The first paint: the visible page of the rendered picture copied to the screen's image.
void paintFirstPage(const vurn::GreyPicture& rendered, QImage& screen) {
    QPainter painter(&screen);
    painter.fillRect(screen.rect(), Qt::darkGray);
    const QImage view(rendered.pixels.data(), std::min(rendered.width, screen.width()),
                      std::min(rendered.height, screen.height()), rendered.width, QImage::Format_Grayscale8);
    painter.drawImage(0, 0, view);
}

void loadAndPaint(benchmark::State& state, const char* file, vurn::PictureKind kind, int zoomLevel) {
    const std::string path = (scanFolder() / file).string();
    QImage screen(1240, 198, QImage::Format_RGB32);
    const vurn::GammaTable table = vurn::gammaTable(50);
    for (auto _ : state) {
        const vurn::LoadedPicture loaded = vurn::loadGreyPicture(path, kind);
        if (!loaded.picture) {
            state.SkipWithError("the scan did not load");
            return;
        }
        const vurn::GreyPicture rendered = vurn::renderZoomed(*loaded.picture, zoomLevel, table);
        paintFirstPage(rendered, screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}

void BM_TiffLoadAndFirstPaintAt100(benchmark::State& state) { loadAndPaint(state, "page.tif", vurn::PictureKind::Tiff, 5); }
void BM_TiffLoadAndFirstPaintAt50(benchmark::State& state) { loadAndPaint(state, "page.tif", vurn::PictureKind::Tiff, 3); }
void BM_JpegLoadAndFirstPaintAt100(benchmark::State& state) { loadAndPaint(state, "page.jpg", vurn::PictureKind::Jpeg, 5); }
BENCHMARK(BM_TiffLoadAndFirstPaintAt100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffLoadAndFirstPaintAt50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoadAndFirstPaintAt100)->Unit(benchmark::kMillisecond);

// Rendering alone, which every zoom and gamma change costs.
void BM_RenderAtLevel(benchmark::State& state) {
    vurn::GreyPicture grey;
    grey.width = kWidth;
    grey.height = kHeight;
    grey.pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, 200);
    const vurn::GammaTable table = vurn::gammaTable(60);
    for (auto _ : state) benchmark::DoNotOptimize(vurn::renderZoomed(grey, static_cast<int>(state.range(0)), table).pixels.data());
}
BENCHMARK(BM_RenderAtLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
