// Writes the sample scans that `make run` points the census edition at: four pages of a census
// list, two as JPEG and two as TIFF, in <folder> (made when missing).
//
//   make_sample_scans workdir/scans/data/ft1845
#include <filesystem>
#include <iostream>

#include "support/scan_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample_scans <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const char* names[] = {"IMG0001.jpg", "IMG0002.jpg", "IMG0003.tif", "IMG0004.tif"};
    int page = 1;
    for (const char* name : names) {
        if (!std::filesystem::exists(folder / name)) vurn::test::writeSamplePage(folder / name, 1400, 1900, page);
        ++page;
    }
    return 0;
}
