// Speed of the export on a real file (POSIX, in the system's temporary folder) of one
// household record and a part of 100,000 persons of ten fields, with the program's progress
// window shown (offscreen) as the start page's "Eksport" shows it:
//   BM_ExportZip          the whole package as one zip file: every post read through the store
//                         (READ_DATA's way, by sequence number), rendered and deflated, and
//                         every record a step of the progress window
//   BM_ExportSingleFiles  the same package as single files
//   BM_ReadEveryPost      every post of the part read through the store as the export reads it,
//                         nothing rendered or written: the store's share of the export
//   BM_ReadEveryBlock     the same database file read once from start to end, one block at a
//                         time: the yardstick (one sequential read of the file)
//   BM_ZipTheFiles        the floor: `zip -r` of a folder that holds the package's files as the
//                         export writes them (made once, untimed), measured in the same run
// cpu_ms: the CPU time of the export, and of zip for the floor (less disturbed by a busy machine).
// Each case runs five times; the table at the end gives the medians and the export over its
// floor, against the goal: the zip package within 5x `zip -r` of its files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <span>
#include <filesystem>
#include <fstream>

#include "core/installed_state.h"
#include "core/text.h"
#include "census_form.h"
#include "cpu_time.h"
#include "folder_host.h"
#include "read_every_block.h"
#include "interchange/export_progress_window.h"
#include "interchange/export_run.h"
#include "store/base_io.h"
#include "store/block_format.h"
#include "store/block_io.h"
#include "store/read_record.h"
#include "store/store_state.h"
#include "window_bench_main.h"

namespace vurn {
namespace {

constexpr int kFields = kCensusPersonFields;
constexpr int kPersons = kCensusPersons;
constexpr int kRecords = 100000;

// Group 1 and the persons of 1801, with the user and documentation groups; transcription K1234.
std::unique_ptr<FolderHost> censusHost(const std::string& folder) {
    auto host = std::make_unique<FolderHost>(folder, "K1234   ");
    FormDefinition& form = host->form_;
    addCensusGroups(form);
    setBenchGroup(form, 3, "Brugere", {benchField("UserID", "UserID"), benchField("Navn", "Navn")});
    setBenchGroup(form, 4, "Dokumentation", {benchField("Indtastningsnr", "DocID"), benchField("Sogn", "Sogn")});
    form.groupCount = 4;
    form.dataGroupCount = 2;
    form.userGroup = 3;
    form.docGroup = 4;
    return host;
}

// Part 1: one post in block 4; part 2: posts 1..n in blocks 5..n+4.
void writeTranscription(const StoreHost& host, const std::string& path, std::int32_t n) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    RecordBlock header;
    header.nParts() = 2;
    header.last() = n + 4;
    header.setText(transcriptionHeaderText(host));
    putBlock(out, header);
    RecordBlock households;
    households.link() = 4;
    households.lkLast() = 4;
    households.nSeq() = 1;
    households.setText(partHeadText(host, 1, false));
    putBlock(out, households);
    RecordBlock persons;
    persons.link() = n > 0 ? 5 : 0;
    persons.lkLast() = n > 0 ? n + 4 : 0;
    persons.nSeq() = n;
    persons.setText(partHeadText(host, kPersons, false));
    putBlock(out, persons);
    RecordBlock first;
    first.next() = -1;
    first.prev() = -1;
    first.seq() = 1;
    first.setText(packed({"k1234", "CEN-1801"}));
    putBlock(out, first);
    for (std::int32_t k = 1; k <= n; ++k) {
        RecordBlock post;
        post.next() = k < n ? k + 5 : -3;
        post.prev() = k > 1 ? k + 3 : -3;
        post.seq() = k;
        post.setText(packed({"Hansen", "Peter \"Lille\"", "Husfader", "gift", "42", "Ribe", "Landmand",
                             "Ribe Landsogn", "Nr. " + decimal(k % 97)}));
        putBlock(out, post);
    }
}

// The store's file read post by post, as the export reads it (one part after the other, in runs
// of blocks).
class StoreSource : public ExportSource {
public:
    explicit StoreSource(StoreState& store) : store_(store), reads_(store) {}
    bool userProfile(const std::string&, FieldValues&) override { return false; }
    std::int32_t recordCount(int group) override {
        RecordBlock head;
        return databaseBlocks(store_.database).read(group + 1, head).ok() ? head.nSeq() : 0;
    }
    Status readRecord(int group, std::int32_t seq, FieldValues& values, std::int32_t& crossLinkSeq) override {
        bool quiet = false;
        const Status s = reads_.readData(group, seq, quiet);
        values = store_.values.current;
        crossLinkSeq = 0;
        return s;
    }

private:
    StoreState& store_;
    ReadingInOrder reads_;
};

class BenchExport {
public:
    explicit BenchExport(std::int32_t n) {
        char pattern[] = "/tmp/vurn-export-bench-XXXXXX";
        folder_ = std::string(mkdtemp(pattern)) + "/";
        host_ = censusHost(folder_);
        writeTranscription(*host_, path(), n);
        store_.host = host_.get();
        previous_ = install<StoreState>(&store_);
        opened_ = openBase(store_, 3, "K1234", false, "O");
        settings_.form = &host_->form();
        settings_.number = "K1234";
        settings_.documentation.at(1) = "K1234";
        settings_.documentation.at(2) = "Ribe";
        settings_.censusEdition = true;
        settings_.currentYear = 2026;
        settings_.time = ExportTime{2026, 12, 12, 12, 0};
    }
    ~BenchExport() {
        closeBase(store_);
        install<StoreState>(previous_);
        std::filesystem::remove_all(folder_);
    }
    bool opened() const { return opened_; }
    std::string path() const { return folder_ + "K1234.vdb"; }
    std::string folder() const { return folder_; }
    // The package's files as single files in that folder, left there.
    bool exportFilesTo(const std::string& folder) {
        StoreSource source(store_);
        ExportProgressWindow progress;
        return exportPackage(settings_, source, progress, folder, false).written;
    }
    bool exportTo(const std::string& target, bool zip) {
        StoreSource source(store_);
        ExportProgressWindow progress;
        const ExportOutcome out = exportPackage(settings_, source, progress, target, zip);
        const bool written = out.written && std::filesystem::file_size(zip ? target : folder_ + "K1234.csv") > 100000;
        std::filesystem::remove(folder_ + "K1234.zip");
        std::filesystem::remove(folder_ + "K1234dok.csv");
        std::filesystem::remove(folder_ + "K1234.csv");
        return written;
    }

private:
    std::string folder_;
    std::unique_ptr<FolderHost> host_;
    StoreState store_;
    StoreState* previous_ = nullptr;
    bool opened_ = false;
    ExportSettings settings_;
};

void BM_ExportZip(benchmark::State& state) {
    BenchExport bench(static_cast<std::int32_t>(state.range(0)));
    if (!bench.opened()) state.SkipWithError("open failed");
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        if (!bench.exportTo(bench.folder() + "K1234.zip", true)) state.SkipWithError("export failed");
    }
    state.counters["cpu_ms"] = (processCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExportSingleFiles(benchmark::State& state) {
    BenchExport bench(static_cast<std::int32_t>(state.range(0)));
    if (!bench.opened()) state.SkipWithError("open failed");
    for (auto _ : state) {
        if (!bench.exportTo(bench.folder(), false)) state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadEveryPost(benchmark::State& state) {
    BenchExport bench(static_cast<std::int32_t>(state.range(0)));
    if (!bench.opened()) state.SkipWithError("open failed");
    StoreSource source(storeState());
    FieldValues values;
    for (auto _ : state) {
        const std::int32_t n = source.recordCount(kPersons);
        for (std::int32_t seq = 1; seq <= n; ++seq) {
            std::int32_t link = 0;
            if (!source.readRecord(kPersons, seq, values, link).ok()) state.SkipWithError("read failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadEveryBlock(benchmark::State& state) {
    BenchExport bench(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) readEveryBlockOnce(state, bench.path());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ZipTheFiles(benchmark::State& state) {
    BenchExport bench(static_cast<std::int32_t>(state.range(0)));
    const std::string files = bench.folder() + "files/";
    std::filesystem::create_directory(files);
    if (!bench.opened() || !bench.exportFilesTo(files)) state.SkipWithError("export failed");
    timeFloorCommand(state, "cd '" + bench.folder() + "' && zip -q -r floor.zip files", bench.folder() + "floor.zip");
}

constexpr int kSizes[] = {kRecords};

void setUp(benchmark::internal::Benchmark* b) {
    b->Arg(kRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kTableRepetitions);
}

BENCHMARK(BM_ExportZip)->Apply(setUp);
BENCHMARK(BM_ExportSingleFiles)->Apply(setUp);
BENCHMARK(BM_ReadEveryPost)->Apply(setUp);
BENCHMARK(BM_ReadEveryBlock)->Apply(setUp);
BENCHMARK(BM_ZipTheFiles)->Apply(setUp);

void printTable(const MedianTable& t) {
    const std::span<const int> sizes{kSizes};
    MedianTable::printHeading(sizes);
    MedianTable::printRow("export as a zip package (ms)", "", sizes, [&](int n) { return t.ms("BM_ExportZip", n); });
    MedianTable::printRow("floor: zip -r of its files (ms)", "", sizes, [&](int n) { return t.ms("BM_ZipTheFiles", n); });
    MedianTable::printRow("export / floor", "<= 5", sizes, [&](int n) { return t.ratio("BM_ExportZip", "BM_ZipTheFiles", n); });
    MedianTable::printRow("export's CPU time (ms)", "", sizes, [&](int n) { return t.counter("BM_ExportZip", "cpu_ms", n); });
    MedianTable::printRow("floor's CPU time: zip -r (ms)", "", sizes, [&](int n) { return t.counter("BM_ZipTheFiles", "cpu_ms", n); });
    MedianTable::printRow("export / floor in CPU time", "<= 5", sizes, [&](int n) { return t.counterRatio("BM_ExportZip", "BM_ZipTheFiles", "cpu_ms", n); });
    MedianTable::printRow("export as single files (ms)", "", sizes, [&](int n) { return t.ms("BM_ExportSingleFiles", n); });
    MedianTable::printRow("every post read as the export reads it (ms)", "", sizes, [&](int n) { return t.ms("BM_ReadEveryPost", n); });
    MedianTable::printRow("every block read one at a time (ms)", "", sizes, [&](int n) { return t.ms("BM_ReadEveryBlock", n); });
}

}  // namespace
}  // namespace vurn

int main(int argc, char** argv) { return vurn::runWindowBench(argc, argv, {nullptr, nullptr, vurn::printTable}); }
