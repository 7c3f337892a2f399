// The entry window's record commands on transcriptions of 1,000, 10,000 and 100,000 persons
// (CEN-1801), on real widgets, with the program in-process as the window tests run it:
//   SaveANewPersonAfterTheLast  "&Gem" in append mode (the write, the re-read, the next new
//                               record); the post is deleted again, untimed, so the count stays
//   SaveACorrection             "&Ret" + "&Gem" of the middle person
//   NextRecord, PreviousRecord, GoToTypedNumber, FirstRecord
//   InsertInTheMiddle           "Indsæt" + "&Gem" before the middle person (deleted again, untimed)
//   DeleteInTheMiddle           "Slet", answered "Ja", of the middle person (put back, untimed)
//   SaveRightAfterAnInsert      "&Ret" + "&Gem" of the person just inserted in the middle, at once
//                               after the insert (untimed), which left its writes for the save to
//                               flush; beside SaveACorrection, the same save on a quiet file
//   FirstOpeningOfTheGroupInARun  the once-a-run check of the group's chain, with its progress
//   FirstOpeningOfTheTable      the table button up to its shown rows, the list's rows made anew as
//                               at the first opening in a run; rss_KiB the memory it adds
//   ReopenTheTableOfTheGroup    the same with the rows of the opening before kept
//   TableWidenedToEveryRow      the table button up to its columns widened to the widest value of
//                               every row (measured on the event loop after the rows are shown)
//   StatisticsCounting          the counting of "Statistik" on its own read-only handle
//   WholeFileCheck              DATACHECK of the same file: the yardstick of the whole-part commands
//   SearchWithoutAHit           F3 for a text no person's name holds, over every person, one field
// Each command a user gives while typing should answer within one frame (16 ms); the whole-part
// commands should cost about what the whole-file check costs. Each case runs five times; the
// table at the end gives, for each size, the median of the five against those goals.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <unistd.h>

#include "median_table.h"
#include "resident_memory.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "entry/open_window.h"
#include "entry/project_setup.h"
#include "entry/table/list_view_control.h"
#include "entry/table/owner_data_list.h"
#include "entry/table/table_state.h"
#include "entry_program.h"
#include "input/input_state.h"
#include "input/search_replace.h"
#include "store/block_file.h"
#include "store/block_format.h"
#include "store/block_io.h"
#include "store/data_check.h"
#include "window_bench_main.h"

namespace vurn {
namespace {

constexpr int kPersons = 2;
constexpr int kNameField = 6, kAgeField = 8;

// The program with a transcription of `persons` persons open on their tab.
struct Transcription {
    int persons;
    test::EntryProgram program;

    explicit Transcription(int count) : persons(count) {
        if (!program.startWithPersons(persons)) throw std::runtime_error("the persons cannot be appended");
    }

    std::string path() const { return (program.startFolderPath() / "K1801.vdb").string(); }
    double fileKiB() const { return static_cast<double>(std::filesystem::file_size(path())) / 1024.0; }

    // The file open on the persons' tab, as after any command (the whole-file check closes it).
    void ready() {
        if (!program.store().database.isOpen) openWindow(program.store(), kPersons);
    }
    void goToNumber(int n) {
        auto* box = qobject_cast<QLineEdit*>(dialogControl(program.frame(), dlg101::RecordNumber));
        box->setText(QString::number(n));
        QTest::keyClick(box, Qt::Key_Return);
    }
    void typePerson(const std::string& name, const std::string& age) {
        program.type(kPersons, kNameField, name);
        program.type(kPersons, kAgeField, age);
    }
    void deleteCurrent() {
        program.boxes.answer(BoxAnswer::Yes);
        program.pressFrame(dlg101::Slet);
    }
    void insertBeforeCurrent(const std::string& name) {
        program.pressFrame(dlg101::Indsaet);
        typePerson(name, "30");
        program.pressFrame(dlg101::Gem);
    }
    std::int32_t count() { return program.store().cursors.at(kPersons).recordCount; }
    // What the untimed command left unsynced reaches the disk, as the seconds of typing before
    // the next command let it: each timed command starts on a quiet file.
    void settle() {
        if (!syncDatabase(program.store().database).ok()) throw std::runtime_error("the file cannot be synced");
    }
};

OneFixtureAtATime<Transcription> fixtures;

Transcription& transcription(int persons) {
    Transcription& fixture = fixtures.of(persons);
    fixture.ready();
    return fixture;
}

using Case = void (*)(benchmark::State&, Transcription&);

void SaveANewPersonAfterTheLast(benchmark::State& state, Transcription& t) {
    t.goToNumber(t.persons);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.program.pressFrame(dlg101::Ny);
        t.typePerson("Ny person " + std::to_string(++n), "30");
        state.ResumeTiming();
        t.program.pressFrame(dlg101::Gem);
        state.PauseTiming();
        t.goToNumber(t.persons + 1);
        t.deleteCurrent();
        state.ResumeTiming();
    }
    state.counters["persons_at_end"] = t.count();
}

void SaveACorrection(benchmark::State& state, Transcription& t) {
    t.goToNumber(t.persons / 2);
    int n = 0;
    for (auto _ : state) {
        t.program.pressFrame(dlg101::Ret);
        state.PauseTiming();
        t.program.type(kPersons, kAgeField, std::to_string(++n % 90));
        state.ResumeTiming();
        t.program.pressFrame(dlg101::Gem);
    }
}

void NextRecord(benchmark::State& state, Transcription& t) {
    t.goToNumber(t.persons / 2);
    for (auto _ : state) t.program.pressFrame(dlg101::Next);
}

void PreviousRecord(benchmark::State& state, Transcription& t) {
    t.goToNumber(t.persons / 2);
    for (auto _ : state) t.program.pressFrame(dlg101::Previous);
}

void GoToTypedNumber(benchmark::State& state, Transcription& t) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(1, t.persons);
    for (auto _ : state) t.goToNumber(number(random));
}

void FirstRecord(benchmark::State& state, Transcription& t) {
    for (auto _ : state) {
        state.PauseTiming();
        t.goToNumber(t.persons);
        state.ResumeTiming();
        t.program.pressFrame(dlg101::First);
    }
}

void InsertInTheMiddle(benchmark::State& state, Transcription& t) {
    const int middle = t.persons / 2;
    for (auto _ : state) {
        state.PauseTiming();
        t.goToNumber(middle);
        state.ResumeTiming();
        t.program.pressFrame(dlg101::Indsaet);
        state.PauseTiming();
        t.typePerson("Indsat person", "30");
        state.ResumeTiming();
        t.program.pressFrame(dlg101::Gem);
        state.PauseTiming();
        t.goToNumber(middle);
        t.deleteCurrent();
        t.settle();
        state.ResumeTiming();
    }
    state.counters["persons_at_end"] = t.count();
}

void DeleteInTheMiddle(benchmark::State& state, Transcription& t) {
    const int middle = t.persons / 2;
    for (auto _ : state) {
        state.PauseTiming();
        t.goToNumber(middle);
        t.program.boxes.answer(BoxAnswer::Yes);
        state.ResumeTiming();
        t.program.pressFrame(dlg101::Slet);
        state.PauseTiming();
        t.goToNumber(middle);
        t.insertBeforeCurrent("Slettet person");
        t.settle();
        state.ResumeTiming();
    }
    state.counters["persons_at_end"] = t.count();
}

void SaveRightAfterAnInsert(benchmark::State& state, Transcription& t) {
    const int middle = t.persons / 2;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.goToNumber(middle);
        t.insertBeforeCurrent("Indsat person");
        t.program.pressFrame(dlg101::Ret);
        t.program.type(kPersons, kAgeField, std::to_string(++n % 90));
        state.ResumeTiming();
        t.program.pressFrame(dlg101::Gem);
        state.PauseTiming();
        t.goToNumber(middle);
        t.deleteCurrent();
        t.settle();
        state.ResumeTiming();
    }
    state.counters["persons_at_end"] = t.count();
}

// The first opening of the group in a run walks its whole chain once, with the progress window.
void FirstOpeningOfTheGroupInARun(benchmark::State& state, Transcription& t) {
    for (auto _ : state) {
        t.program.entry().GroupScanned.at(kPersons) = false;
        openWindow(t.program.store(), kPersons);
    }
}

// The table button up to the shown rows (with the events the showing posts); then back, untimed.
// rss_KiB: the most memory one opening added.
void openTheTable(benchmark::State& state, Transcription& t, bool rowsMadeAnew) {
    long added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (rowsMadeAnew) LISTVIEW_DELETEALLITEMS(tableViewState().TableListView);
        QCoreApplication::processEvents();
        const long before = residentKiB();
        state.ResumeTiming();
        t.program.pressFrame(dlg101::TabelVisning);
        QCoreApplication::processEvents();
        state.PauseTiming();
        added = std::max(added, residentKiB() - before);
        t.program.press(t.program.shell().dialogs.tableView, dlg101::Tilbage);
        state.ResumeTiming();
    }
    state.counters["rss_KiB"] = static_cast<double>(added);
    state.counters["file_KiB"] = t.fileKiB();
}

// The first opening up to the end of the measure of every row, which widens the columns.
void TableWidenedToEveryRow(benchmark::State& state, Transcription& t) {
    for (auto _ : state) {
        state.PauseTiming();
        LISTVIEW_DELETEALLITEMS(tableViewState().TableListView);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        t.program.pressFrame(dlg101::TabelVisning);
        const OwnerDataList* rows = OwnerDataList::of(widgetOf(tableViewState().TableListView));
        do {
            QCoreApplication::processEvents();
        } while (rows->widening());
        state.PauseTiming();
        t.program.press(t.program.shell().dialogs.tableView, dlg101::Tilbage);
        state.ResumeTiming();
    }
}

// The list holds no rows before the table's first opening in a run: each opening here makes
// them, as that one does.
void FirstOpeningOfTheTable(benchmark::State& state, Transcription& t) { openTheTable(state, t, true); }

// The rows of the opening before are kept; only the cells in view are read.
void ReopenTheTableOfTheGroup(benchmark::State& state, Transcription& t) { openTheTable(state, t, false); }

// "Statistik" up to its list (without the window: the counting ANYDATA runs), on its own
// read-only handle.
void StatisticsCounting(benchmark::State& state, Transcription& t) {
    for (auto _ : state) benchmark::DoNotOptimize(ANYDATA());
    state.counters["persons"] = t.program.entry().PostCounts.at(kPersons);
}

// The check closes the file; the next case opens it again (Transcription::ready).
void WholeFileCheck(benchmark::State& state, Transcription& t) {
    for (auto _ : state) benchmark::DoNotOptimize(dataCheck(t.program.store(), "K1801   "));
    state.counters["file_KiB"] = t.fileKiB();
}

// F3 for a text no person's name holds: the step visits every other person of the group in turn
// and comes back to the first. items_per_second: persons searched per second.
void SearchWithoutAHit(benchmark::State& state, Transcription& t) {
    t.program.pressFrame(dlg101::First);
    tableViewState().RangeFrom = 0;
    tableViewState().RangeTo = 0;
    InputState& input = installed<InputState>();
    input.search.text = fixedWidth("ingen s\xE5" "dan", 2000);
    input.search.length = 10;
    input.search.oneFieldOnly = true;
    input.search.backward = false;
    input.search.fillMode = false;
    for (auto _ : state) {
        input.KeyField = kNameField;
        benchmark::DoNotOptimize(findNext(t.program.store()));
    }
    state.SetItemsProcessed(state.iterations() * (t.persons - 1));
}

struct Registered {
    const char* name;
    Case run;
    int iterations;  // 0: as many as the library chooses
};

const Registered kCases[] = {
    {"SaveANewPersonAfterTheLast", SaveANewPersonAfterTheLast, 0},
    {"SaveACorrection", SaveACorrection, 0},
    {"NextRecord", NextRecord, 0},
    {"PreviousRecord", PreviousRecord, 0},
    {"GoToTypedNumber", GoToTypedNumber, 0},
    {"FirstRecord", FirstRecord, 0},
    {"InsertInTheMiddle", InsertInTheMiddle, 20},
    {"DeleteInTheMiddle", DeleteInTheMiddle, 20},
    {"SaveRightAfterAnInsert", SaveRightAfterAnInsert, 20},
    {"FirstOpeningOfTheGroupInARun", FirstOpeningOfTheGroupInARun, 5},
    {"FirstOpeningOfTheTable", FirstOpeningOfTheTable, 5},
    {"ReopenTheTableOfTheGroup", ReopenTheTableOfTheGroup, 5},
    {"TableWidenedToEveryRow", TableWidenedToEveryRow, 5},
    {"StatisticsCounting", StatisticsCounting, 0},
    {"WholeFileCheck", WholeFileCheck, 3},
    {"SearchWithoutAHit", SearchWithoutAHit, 2},
};

constexpr int kSizes[] = {1000, 10000, 100000};

// The closing table: each figure the median of the case's repetitions, against its goal.
void printTable(const MedianTable& t) {
    const std::span<const int> sizes{kSizes};
    MedianTable::printHeading(sizes);
    MedianTable::printRow("search without a hit / whole-file check", "<= 3", sizes,
                          [&](int n) { return t.ratio("SearchWithoutAHit", "WholeFileCheck", n); });
    MedianTable::printRow("table view, first opening, to its rows (ms)", "<= 16", sizes,
                          [&](int n) { return t.ms("FirstOpeningOfTheTable", n); });
    MedianTable::printRow("table view, reopening, to its rows (ms)", "<= 16", sizes,
                          [&](int n) { return t.ms("ReopenTheTableOfTheGroup", n); });
    MedianTable::printRow("table view, to its columns widened (ms)", "", sizes,
                          [&](int n) { return t.ms("TableWidenedToEveryRow", n); });
    MedianTable::printRow("table view memory / file", "<= 0.5", sizes, [&](int n) {
        const double added = t.counter("FirstOpeningOfTheTable", "rss_KiB", n);
        const double file = t.counter("FirstOpeningOfTheTable", "file_KiB", n);
        return added < 0 || file <= 0 ? -1 : added / file;
    });
    MedianTable::printRow("insert in the middle (ms)", "<= 16", sizes, [&](int n) { return t.ms("InsertInTheMiddle", n); });
    MedianTable::printRow("delete in the middle (ms)", "<= 16", sizes, [&](int n) { return t.ms("DeleteInTheMiddle", n); });
    MedianTable::printRow("first opening / whole-file check", "<= 2", sizes,
                          [&](int n) { return t.ratio("FirstOpeningOfTheGroupInARun", "WholeFileCheck", n); });
    MedianTable::printRow("whole-file check (ms)", "", sizes, [&](int n) { return t.ms("WholeFileCheck", n); });
    MedianTable::printRow("go to a typed number (ms)", "keep", sizes, [&](int n) { return t.ms("GoToTypedNumber", n); });
    MedianTable::printRow("next record (ms)", "keep", sizes, [&](int n) { return t.ms("NextRecord", n); });
    MedianTable::printRow("previous record (ms)", "keep", sizes, [&](int n) { return t.ms("PreviousRecord", n); });
    MedianTable::printRow("save a new person (ms)", "keep", sizes,
                          [&](int n) { return t.ms("SaveANewPersonAfterTheLast", n); });
    MedianTable::printRow("save a correction (ms)", "keep", sizes, [&](int n) { return t.ms("SaveACorrection", n); });
    MedianTable::printRow("save right after an insert (ms)", "", sizes, [&](int n) { return t.ms("SaveRightAfterAnInsert", n); });
    MedianTable::printRow("save right after an insert / a correction", "", sizes,
                          [&](int n) { return t.ratio("SaveRightAfterAnInsert", "SaveACorrection", n); });
}

void registerCases() {
    for (int n : kSizes) {
        for (const Registered& c : kCases) {
            auto* b = benchmark::RegisterBenchmark((std::string(c.name) + "/" + std::to_string(n)).c_str(),
                                                   [run = c.run, n](benchmark::State& state) { run(state, transcription(n)); });
            b->Unit(benchmark::kMillisecond)->Repetitions(kTableRepetitions);
            if (c.iterations > 0) b->Iterations(c.iterations);
        }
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
