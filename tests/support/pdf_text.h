#pragma once
// A PDF file read back by poppler-utils: its text as pdftotext lays it out, and its fonts.
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace vurn::test {

// The whole text, its pages separated by form feeds; empty when the file cannot be read.
std::string pdfText(const std::filesystem::path& pdf);
// The pages that hold any text, in order.
std::vector<QString> pdfPages(const std::filesystem::path& pdf);
// One word as pdftotext -bbox places it: its page (1-based) and its box in points, y down.
struct PdfWord {
    int page;
    double yMin;
    double yMax;
    QString text;
};
std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf);
// The table of the fonts the file uses, as pdffonts prints it ("LiberationSans  TrueType ...").
std::string pdfFonts(const std::filesystem::path& pdf);

}  // namespace vurn::test
