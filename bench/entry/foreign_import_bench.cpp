// The import panel's OK at the end of a foreign-file import, on files of 1,000, 10,000 and 100,000
// lines of ten comma-separated columns, in-process as the window tests run it (the shipped census
// edition, the persons of 1845, eight columns mapped onto their fields):
//   ForeignImportIntoDatabase  OK: every line read, mapped, checked and written into a new
//                              database (the scan the panel opened with is not timed)
//   PythonCsvReader            the floor: python3's csv.reader over the same file, timed inside
//                              python3 (its start-up left out), measured in the same run
// The table at the end gives the import beside its floor; it has no goal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <span>

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "dialogs/d160.h"
#include "entry/entry_state.h"
#include "entry_program.h"
#include "foreign_csv.h"
#include "interchange/foreign_import_state.h"
#include "interchange/import_rules_state.h"
#include "platform/dialog_layer.h"
#include "window_bench_main.h"

namespace vurn {
namespace {

namespace fs = std::filesystem;

constexpr int kPersons = 4;  // CEN-1845-Personer
constexpr int kImportSource = 22, kImportRemark = 23;
// Each column's field of the persons: age, name, census year, place, position, trade,
// birthplace, remarks; columns 8 and 9 are left out.
constexpr std::pair<int, int> kMapping[] = {{8, 1}, {6, 2}, {4, 3}, {5, 4}, {10, 5}, {11, 6}, {12, 7}, {15, 10}};

// Yes to every question, OK to every notice: the import runs to its end whatever it finds.
class AnswersYes : public Prompter {
public:
    AnswersYes() : previous_(setPrompter(this)) {}
    ~AnswersYes() override { setPrompter(previous_); }
    AnswersYes(const AnswersYes&) = delete;
    AnswersYes& operator=(const AnswersYes&) = delete;
    BoxAnswer show(BoxKind kind, const std::string&) override {
        return kind == BoxKind::Warn || kind == BoxKind::Tell ? BoxAnswer::Ok : BoxAnswer::Yes;
    }

private:
    Prompter* previous_;
};

// The program with the documentation of K2000 (the persons of 1845) and a foreign file of
// `lines` lines in its start folder.
struct ForeignFile {
    int lines;
    test::EntryProgram program;
    fs::path file;

    explicit ForeignFile(int count) : lines(count) {
        if (!program.start()) throw std::runtime_error("the program did not start");
        program.createUserAndDocumentation("k2000", "CEN-1845-Personer");
        program.boxes.clear();
        file = program.startFolderPath() / "folk.csv";
        test::writeFile(file, foreignFile(lines));
    }
    fs::path database() const { return program.startFolderPath() / "K2000.vdb"; }

    // The panel as its steps leave it: the file scanned, the columns mapped.
    void preparePanel() {
        std::error_code error;
        fs::remove(database(), error);
        ForeignImport& run = installed<ForeignImport>();
        run = ForeignImport{};
        run.importFilePath = file.string();
        run.sourceDescription = file.string();
        run.partName = "CEN-1845-Personer";
        run.worked = true;
        run.importSourceField = kImportSource;
        run.importRemarkField = kImportRemark;
        run.importRemark = "Import af CEN-1845-Personer fra: " + file.string();
        ImportRuleSet& rules = installed<ImportRulesState>().rules;
        rules = ImportRuleSet{};
        MemberBuffer bytes{test::readFile(file)};
        if (!scanForeignFile(bytes, rules, 0, run.scan, {}).ok() || run.scan.recordCount != lines) {
            throw std::runtime_error("the foreign file was not scanned");
        }
        rules.dataType = kPersons;
        rules.fieldsInUse = run.scan.columnCount + 1;
        for (int k = 1; k <= run.scan.columnCount; ++k) rules.fieldNames.at(k) = run.scan.columnNames[k - 1];
        for (const auto& [field, column] : kMapping) rules.mapping.at(field) = column;
        program.entry().ImportPhase = 5;
        showWindow(program.shell().dialogs.importPanel.window, true);
    }
};

OneFixtureAtATime<ForeignFile> fixtures;

ForeignFile& foreign(int lines) {
    return fixtures.of(lines);
}

void ForeignImportIntoDatabase(benchmark::State& state, int lines) {
    ForeignFile& f = foreign(lines);
    for (auto _ : state) {
        state.PauseTiming();
        f.preparePanel();
        AnswersYes answers;
        state.ResumeTiming();
        f.program.press(f.program.shell().dialogs.importPanel, dlg160::OK);
        state.PauseTiming();
        if (f.program.entry().ImportPhase != 7 || !fs::exists(f.database())) state.SkipWithError("the import did not end");
        state.ResumeTiming();
    }
    state.counters["database_KiB"] = static_cast<double>(fs::file_size(f.database())) / 1024.0;
}

void PythonCsvReader(benchmark::State& state, int lines) {
    const ForeignFile& f = foreign(lines);
    for (auto _ : state) {
        const double seconds = pythonCsvSeconds(f.file.string());
        if (seconds < 0) {
            state.SkipWithError("python3 did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

constexpr int kSizes[] = {1000, 10000, 100000};

void printTable(const MedianTable& t) {
    const std::span<const int> sizes{kSizes};
    MedianTable::printHeading(sizes);
    MedianTable::printRow("floor: python3's csv.reader (ms)", "", sizes, [&](int n) { return t.ms("PythonCsvReader", n); });
    MedianTable::printRow("import panel's OK into a database (ms)", "", sizes,
                          [&](int n) { return t.ms("ForeignImportIntoDatabase", n); });
    MedianTable::printRow("import / floor", "", sizes,
                          [&](int n) { return t.ratio("ForeignImportIntoDatabase", "PythonCsvReader", n); });
}

void registerCases() {
    for (int n : kSizes) {
        // The floor right after the import of the same file, so that the two meet the machine alike;
        // one import a repetition (at 100,000 lines it takes seconds).
        benchmark::RegisterBenchmark(("ForeignImportIntoDatabase/" + std::to_string(n)).c_str(), ForeignImportIntoDatabase, n)
            ->Iterations(1)->Repetitions(kTableRepetitions)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("PythonCsvReader/" + std::to_string(n)).c_str(), PythonCsvReader, n)
            ->Iterations(3)->Repetitions(kTableRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
}  // namespace vurn

namespace vurn::test {
void startModalWatchdog();
}

int main(int argc, char** argv) {
    return vurn::runWindowBench(argc, argv, {vurn::registerCases, [] { vurn::fixtures.release(); }, vurn::printTable,
                                             vurn::test::startModalWatchdog});
}
