#include "support/pdf_text.h"

#include <QStringList>
#include <cstdio>

namespace vurn::test {

namespace {

// What the command writes to standard output.
std::string commandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

}  // namespace

std::string pdfText(const std::filesystem::path& pdf) {
    return commandOutput("pdftotext -layout -enc UTF-8 '" + pdf.string() + "' - 2>/dev/null");
}

std::string pdfFonts(const std::filesystem::path& pdf) { return commandOutput("pdffonts '" + pdf.string() + "' 2>/dev/null"); }

std::vector<QString> pdfPages(const std::filesystem::path& pdf) {
    std::vector<QString> pages;
    for (const QString& page : QString::fromStdString(pdfText(pdf)).split(QLatin1Char('\f'))) {
        if (!page.trimmed().isEmpty()) pages.push_back(page);
    }
    return pages;
}

}  // namespace vurn::test
