// Writes the sample scans that `make run` points the census edition at, below the image root's
// data folder (made when missing): four pages of a census list as JPEG in ft1845/ and as TIFF
// in ft1845tif/.
//
//   make_sample_scans workdir/scans/data
#include <iostream>

#include "support/scan_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample_scans <data folder>\n";
        return 2;
    }
    vurn::test::writeSampleScanSet(argv[1]);
    return 0;
}
