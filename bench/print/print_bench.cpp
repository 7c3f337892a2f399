// Printing to a PDF file through the QPrinter device: a table range of person records (the
// record printout with its fitting of every value) and a log of lines (the list printout).
// The record printout runs bare and under the progress window of printouts (shown from half a
// second on, the event loop run at every page end), each with its time per page ("s/page").
// Its floor (PersonsTableDrawnBare) puts the same texts in the same fonts at the same places on
// as many PDF pages straight through a QPainter, measured in the same run: what Qt's PDF output
// itself costs, with nothing measured or laid out.
// Runs Qt on the offscreen platform; the PDF goes to the temporary folder.
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "platform/platform_setup.h"
#include "median_table.h"
#include "window_bench_main.h"
#include "platform/progress_window.h"
#include "platform/qt_text.h"
#include "print/list_printouts.h"
#include "print/print_progress_window.h"
#include "print/qt_print_device.h"
#include "print/record_printout.h"

namespace vurn {
namespace {

const PrintFont kFont{"Liberation Serif", "10"};
constexpr std::array<double, 4> kMargins{2.0, 1.0, 1.0, 1.0};

std::unique_ptr<QPrinter> pdfPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(300);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer->setOutputFileName(QDir::temp().filePath(QStringLiteral("vurn_print_bench.pdf")));
    return printer;
}

std::unique_ptr<PrintDevice> pdfDevice() { return std::make_unique<QtPrintDevice>(pdfPrinter()); }

// What a printout drew: each text with its font and place, and where each new page began.
struct Drawn {
    struct Text {
        std::size_t font;  // index into fonts
        int x, y;
        std::string cp1252;
    };
    std::vector<DeviceFont> fonts;
    std::vector<Text> texts;
    std::vector<std::size_t> pageStarts;  // the index of the first text of each page after the first
};

// Passes everything on to the PDF device and notes what is drawn.
class NotingDevice : public PrintDevice {
public:
    NotingDevice(std::unique_ptr<PrintDevice> device, Drawn& drawn) : device_(std::move(device)), drawn_(drawn) {}
    DeviceGeometry geometry() const override { return device_->geometry(); }
    std::string destination() const override { return device_->destination(); }
    std::string pdfFile() const override { return device_->pdfFile(); }
    bool startDocument(const std::string& name) override { return device_->startDocument(name); }
    bool newPage() override {
        drawn_.pageStarts.push_back(drawn_.texts.size());
        return device_->newPage();
    }
    bool endDocument() override { return device_->endDocument(); }
    void abortDocument() override { device_->abortDocument(); }
    void setFont(const DeviceFont& font) override {
        const auto same = [&](const DeviceFont& f) {
            return f.face == font.face && f.characterHeight == font.characterHeight && f.weight == font.weight &&
                   f.italic == font.italic;
        };
        const auto it = std::find_if(drawn_.fonts.begin(), drawn_.fonts.end(), same);
        font_ = static_cast<std::size_t>(it - drawn_.fonts.begin());
        if (it == drawn_.fonts.end()) drawn_.fonts.push_back(font);
        device_->setFont(font);
    }
    int textWidth(std::string_view cp1252) const override { return device_->textWidth(cp1252); }
    void drawText(int x, int y, std::string_view cp1252) override {
        drawn_.texts.push_back({font_, x, y, std::string(cp1252)});
        device_->drawText(x, y, cp1252);
    }

private:
    std::unique_ptr<PrintDevice> device_;
    Drawn& drawn_;
    std::size_t font_ = 0;
};

// The persons of the bench: full ones (every field filled, a long remark) or the persons'
// table as the window tests' persons file holds it (place, household, name and age), some 16
// to a page.
class Persons : public RecordSource {
public:
    explicit Persons(bool full) : full_(full) {}
    bool record(int n, std::vector<std::string>& values, int& linkedCount) override {
        if (full_) {
            values = {std::to_string(n), "1801", "Ribe", std::to_string(n / 5 + 1), "12", "Person " + std::to_string(n), "M",
                      std::to_string(n % 90), "G", "Husbonde", "Gaardmand og sognefoged", "", "", "1. februar 1801", "",
                      std::string(300, 'b') + " en bem\xE6rkning med ord"};
        } else {
            values = {std::to_string(n), "1801", "Ribe", std::to_string(n / 5 + 1), "", "Person " + std::to_string(n), "",
                      std::to_string(n % 90)};
        }
        linkedCount = 0;
        return true;
    }
    bool linkedRecord(int, std::vector<std::string>&) override { return false; }
    int linkedRecordCount() override { return 0; }

private:
    bool full_;
};

// The persons' group, 16 fields a record, records 1..n.
RecordPrintout personsPrintout(int n) {
    RecordPrintout p;
    p.formTitle = "Folket\xE6lling";
    p.transcriptionNumber = "K1801";
    p.parish = "Ribe";
    p.groupTitle = "CEN-1801";
    const char* labels[] = {"L\xF8" "benr.", "T\xE6llings\xE5r", "Sted", "Husstandsnr.", "Kildeside", "Navn", "K\xF8n",
                            "Alder", "Civilstand", "Stilling i familien", "Erhverv", "Forrige persons navn",
                            "Forrige erhverv", "T\xE6llingsdato", "Billede", "Bem\xE6rkninger"};
    const char* names[] = {"Auto", "Kilde\xE5r", "Huskes:01", "Huskes", "Huskes", "Abc:02", "CMK", "", "C U G", "A:03",
                           "A:04", "Kopi:", "Kopi:", "Huskes,VTVB=0", "AOopslag", "Bem"};
    for (std::size_t f = 0; f < 16; ++f) p.fields.push_back({labels[f], names[f], false, true});
    p.first = 1;
    p.last = n;
    return p;
}

// Prints records 1..range(0) of the persons to PDF, under the printouts' progress window or
// bare, and counts the pages and the time per page.
void printPersons(benchmark::State& state, bool full, bool withProgressWindow) {
    const RecordPrintout p = personsPrintout(static_cast<int>(state.range(0)));
    Persons persons(full);
    int pages = 0;
    for (auto _ : state) {
        PrintPage page;
        startPrint(page, pdfDevice(), kMargins);
        std::optional<PrintProgressWindow> progress;
        if (withProgressWindow) progress.emplace(page);
        printRecords(page, p, persons, kFont);
        pages = page.pagesDone;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["pages"] = pages;
    state.counters["s/page"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RecordPrintoutToPdf(benchmark::State& state) { printPersons(state, true, false); }

void BM_PersonsTableToPdf(benchmark::State& state) { printPersons(state, false, false); }
void BM_PersonsTableToPdfWithProgress(benchmark::State& state) { printPersons(state, false, true); }
// The fastest of the repetitions: the one least disturbed by the machine's other work.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// The floor of the persons' table: what its printout drew, put on PDF pages straight through a
// QPainter in the same fonts at the same places.
void BM_PersonsTableDrawnBare(benchmark::State& state) {
    const RecordPrintout p = personsPrintout(static_cast<int>(state.range(0)));
    Persons persons(false);
    Drawn drawn;
    {
        PrintPage page;
        startPrint(page, std::make_unique<NotingDevice>(pdfDevice(), drawn), kMargins);
        printRecords(page, p, persons, kFont);
    }
    for (auto _ : state) {
        std::unique_ptr<QPrinter> printer = pdfPrinter();
        std::vector<QFont> fonts;
        std::vector<int> ascents;
        for (const DeviceFont& f : drawn.fonts) {
            QFont font(toQString(f.face));
            font.setPixelSize(f.characterHeight);
            font.setWeight(f.weight >= 700 ? QFont::Bold : QFont::Normal);
            font.setItalic(f.italic);
            fonts.push_back(font);
            ascents.push_back(QFontMetrics(font, printer.get()).ascent());
        }
        QPainter painter(printer.get());
        std::size_t nextPage = 0, font = drawn.fonts.size();
        for (std::size_t t = 0; t < drawn.texts.size(); ++t) {
            if (nextPage < drawn.pageStarts.size() && drawn.pageStarts[nextPage] == t) {
                printer->newPage();
                ++nextPage;
                font = drawn.fonts.size();
            }
            const Drawn::Text& text = drawn.texts[t];
            if (text.font != font) {
                painter.setFont(fonts[text.font]);
                font = text.font;
            }
            painter.drawText(text.x, text.y + ascents[text.font], toQString(text.cp1252));
        }
        painter.end();
    }
    const int pages = static_cast<int>(drawn.pageStarts.size()) + 1;
    state.counters["pages"] = pages;
    state.counters["s/page"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What the progress window costs where it is drawn: one update of its page text and bar and a
// turn of the event loop, which paints it. The printouts do this at most every 100 ms.
void BM_PrintProgressWindowUpdate(benchmark::State& state) {
    PROGRESS(0, 0);
    P_STATUS("Tryk Esc for at afbryde");
    int page = 0;
    for (auto _ : state) {
        ++page;
        P_MESSAGE("Side " + std::to_string(page) + " er udskrevet");
        PROGRESS(page % 1000 + 1, 1000);
        QCoreApplication::processEvents();
    }
    PROGRESS(-1, 0);
}
BENCHMARK(BM_PrintProgressWindowUpdate)->Unit(benchmark::kMicrosecond);

void BM_ListPrintoutToPdf(benchmark::State& state) {
    std::vector<std::string> lines{"Logfil"};
    for (int i = 1; i <= state.range(0); ++i) lines.push_back("12-03-2025 10:02 Gem post " + std::to_string(i) + " i K1801");
    int pages = 0;
    for (auto _ : state) {
        PrintPage page;
        startPrint(page, pdfDevice(), kMargins);
        printListEntries(page, lines, kFont);
        pages = page.pagesDone;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["pages"] = pages;
    state.counters["s/page"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListPrintoutToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);

}  // namespace
}  // namespace vurn

namespace vurn {
namespace {

constexpr int kSizes[] = {1000, 10000, 100000};

// The cases of the closing table, each size a case of its own ("PersonsTable/1000", the size its
// argument, as the table looks it up), each repetition one printout; the floor runs right after the
// printouts of the same size.
void registerCases() {
    const std::pair<const char*, void (*)(benchmark::State&)> cases[] = {
        {"RecordPrintout", BM_RecordPrintoutToPdf},
        {"PersonsTable", BM_PersonsTableToPdf},
        {"PersonsTableWithProgress", BM_PersonsTableToPdfWithProgress},
        {"PersonsTableDrawnBare", BM_PersonsTableDrawnBare},
    };
    for (int n : kSizes) {
        for (const auto& [name, run] : cases) {
            // The full records fill some 5,000 pages at 10,000: the per-page figure of 1,000 stands for all.
            if (run == BM_RecordPrintoutToPdf && n > 1000) continue;
            benchmark::RegisterBenchmark(name, run)
                ->Arg(n)->Iterations(1)->Repetitions(kTableRepetitions)->Unit(benchmark::kMillisecond)->UseRealTime()
                ->ComputeStatistics("min", fastest);
        }
    }
}

void printTable(const MedianTable& t) {
    const std::span<const int> sizes{kSizes};
    const auto perPage = [&](const char* name) {
        return [&t, name](int n) {
            const double s = t.counter(name, "s/page", n);
            return s < 0 ? -1 : s * 1000;
        };
    };
    MedianTable::printHeading(sizes);
    MedianTable::printRow("floor: the table's texts drawn bare (ms/page)", "", sizes, perPage("PersonsTableDrawnBare"));
    MedianTable::printRow("persons' table to PDF (ms/page)", "", sizes, perPage("PersonsTable"));
    MedianTable::printRow("the same under the progress window (ms/page)", "", sizes, perPage("PersonsTableWithProgress"));
    MedianTable::printRow("record printout to PDF (ms/page)", "", sizes, perPage("RecordPrintout"));
    MedianTable::printRow("persons' table / floor", "", sizes, [&](int n) {
        const double table = perPage("PersonsTable")(n), floor = perPage("PersonsTableDrawnBare")(n);
        return table < 0 || floor <= 0 ? -1 : table / floor;
    });
    MedianTable::printRow("under the progress window / floor", "", sizes, [&](int n) {
        const double table = perPage("PersonsTableWithProgress")(n), floor = perPage("PersonsTableDrawnBare")(n);
        return table < 0 || floor <= 0 ? -1 : table / floor;
    });
}

}  // namespace
}  // namespace vurn

int main(int argc, char** argv) {
    return vurn::runWindowBench(argc, argv, {vurn::registerCases, {}, vurn::printTable, nullptr});
}
