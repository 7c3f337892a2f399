#pragma once
// A PDF file read back as text by pdftotext (poppler-utils), laid out as on the paper.
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace vurn::test {

// The whole text, its pages separated by form feeds; empty when the file cannot be read.
std::string pdfText(const std::filesystem::path& pdf);
// The pages that hold any text, in order.
std::vector<QString> pdfPages(const std::filesystem::path& pdf);

}  // namespace vurn::test
