// Printing to a PDF file through the QPrinter device: a table range of person records (the
// record printout with its fitting of every value) and a log of lines (the list printout).
// The record printout runs bare and under the progress window of printouts (shown from half a
// second on, the event loop run at every page end), each with its time per page ("s/page").
// Runs Qt on the offscreen platform; the PDF goes to the temporary folder.
#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <optional>

#include "platform/platform_setup.h"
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

std::unique_ptr<PrintDevice> pdfDevice() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(300);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer->setOutputFileName(QDir::temp().filePath(QStringLiteral("vurn_print_bench.pdf")));
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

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
BENCHMARK(BM_RecordPrintoutToPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PersonsTableToPdf(benchmark::State& state) { printPersons(state, false, false); }
void BM_PersonsTableToPdfWithProgress(benchmark::State& state) { printPersons(state, false, true); }
// The fastest of the repetitions: the one least disturbed by the machine's other work.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
BENCHMARK(BM_PersonsTableToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);
BENCHMARK(BM_PersonsTableToPdfWithProgress)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);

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

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    vurn::setUpPlatform();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
