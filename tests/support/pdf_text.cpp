#include "support/pdf_text.h"

#include <QRegularExpression>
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

std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf) {
    const QString boxes = QString::fromStdString(commandOutput("pdftotext -bbox -enc UTF-8 '" + pdf.string() + "' - 2>/dev/null"));
    static const QRegularExpression tag(QString::fromLatin1(
        R"re(<page |<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto match = tag.globalMatch(boxes); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return words;
}

std::vector<QString> pdfPages(const std::filesystem::path& pdf) {
    std::vector<QString> pages;
    for (const QString& page : QString::fromStdString(pdfText(pdf)).split(QLatin1Char('\f'))) {
        if (!page.trimmed().isEmpty()) pages.push_back(page);
    }
    return pages;
}

}  // namespace vurn::test
