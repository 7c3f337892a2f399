#pragma once
// The foreign file of the benches and its floor: comma-separated lines of ten columns under a
// line of column names, and the seconds python3's csv.reader takes to read every row of it
// (timed inside python3, its start-up left out), measured in the same run as what it is the
// floor of.
//
//   std::ofstream(path, std::ios::binary) << foreignFile(100000);
//   const double seconds = pythonCsvSeconds(path);   // negative when python3 did not run
#include <cstdio>
#include <string>

#include "core/text.h"

namespace vurn {

inline constexpr int kForeignFileColumns = 10;

inline std::string foreignFile(int lines) {
    std::string text;
    for (int c = 1; c <= kForeignFileColumns; ++c) text += (c > 1 ? "," : "") + std::string("Kolonne") + decimal(c);
    text += "\r\n";
    for (int i = 1; i <= lines; ++i) {
        text += decimal(i) + ",\"S\xF8rensen, Anna\",1845,Ribe,ugift,datter,,,\"x\",sidst\r\n";
    }
    return text;
}

inline double pythonCsvSeconds(const std::string& path) {
    const std::string command =
        "python3 -c 'import csv, sys, time\n"
        "start = time.perf_counter()\n"
        "with open(sys.argv[1], newline=\"\", encoding=\"latin-1\") as f:\n"
        "    rows = sum(1 for _ in csv.reader(f))\n"
        "print(time.perf_counter() - start)' '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    return pclose(pipe) == 0 ? seconds : -1;
}

}  // namespace vurn
