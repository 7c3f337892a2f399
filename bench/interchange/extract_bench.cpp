// Speed of the extract's copy on real files (POSIX, in the system's temporary folder): every
// household of a transcription with three persons each copied into a new database, the links
// rebuilt; 5,000 households (20,000 records) and 12,500 households (50,000 records).
//   BM_ExtractSyncedAtClose  the new file as the extract builds it: under a passing name, made
//                            durable once when it is closed. Counters: cpu_ms, the process's CPU
//                            time; reads and writes, the calls that reached the two files (a
//                            run of blocks is one call)
//   BM_CopyAndSync           the floor: `cp` of the source file and `sync` of the copy, measured
//                            in the same run; cpu_ms, the CPU time of cp and sync
//   BM_ExtractSyncEachPost   the extract with a sync after every record the store appends (what
//                            the passing name spares), on 500 households
// Each case runs five times; the table at the end gives the medians and the extract over its
// floor, against the goal: within 8x `cp` + `sync` at 50,000 records.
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
#include "median_table.h"
#include "interchange/extract_copy.h"
#include "store/base_io.h"
#include "store/block_format.h"
#include "store/store_state.h"
#include "store/sync_at_close.h"

namespace vurn {
namespace {

constexpr int kHouseholds = 2;
constexpr int kPersons = 3;
constexpr int kPersonsPerHousehold = 3;

// Group 1, the households of 1845 and their persons; transcription K1845.
std::unique_ptr<FolderHost> householdsHost(const std::string& folder) {
    auto host = std::make_unique<FolderHost>(folder, "K1845   ");
    auto group = [&host](int g, const std::string& title, int link, int fields) {
        GroupDefinition& group = host->form_.group(g);
        group.groupTitle = fixedWidth(title, 60);
        group.groupLink = link;
        group.fieldCount = fields;
        for (int f = 1; f <= fields; ++f) group.fields.at(f) = benchField("Kolonne nummer " + decimal(f));
    };
    group(1, "Hovedvinduet", 0, 2);
    group(kHouseholds, "CEN-1845", kPersons, 6);
    group(kPersons, "CEN-1845-Personer", -kHouseholds, 10);
    host->form_.groupCount = 3;
    host->form_.dataGroupCount = 3;
    host->groupIds.at(kHouseholds) = "HUS";
    return host;
}

// Part 1 empty; households 1..h in blocks 5..h+4; the persons of household k in the three
// blocks after those of household k-1.
void writeSource(const StoreHost& host, const std::string& path, std::int32_t h) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::int32_t persons = h * kPersonsPerHousehold;
    const std::int32_t firstPerson = h + 5;
    RecordBlock header;
    header.nParts() = 3;
    header.last() = firstPerson + persons - 1;
    header.setText(transcriptionHeaderText(host));
    putBlock(out, header);
    RecordBlock main;
    main.setText(partHeadText(host, 1, false));
    putBlock(out, main);
    RecordBlock households;
    households.link() = 5;
    households.lkLast() = h + 4;
    households.nSeq() = h;
    households.setText(partHeadText(host, kHouseholds, false));
    putBlock(out, households);
    RecordBlock personHead;
    personHead.link() = firstPerson;
    personHead.lkLast() = firstPerson + persons - 1;
    personHead.nSeq() = persons;
    personHead.setText(partHeadText(host, kPersons, false));
    putBlock(out, personHead);
    for (std::int32_t k = 1; k <= h; ++k) {
        RecordBlock post;
        post.next() = k < h ? k + 5 : -(kHouseholds + 1);
        post.prev() = k > 1 ? k + 3 : -(kHouseholds + 1);
        post.seq() = k;
        post.lkX() = firstPerson + (k - 1) * kPersonsPerHousehold;
        post.nrX() = kPersonsPerHousehold;
        post.setText(packed({"1845", "Ribe", decimal(k), "12", "Storegade " + decimal(k), "-"}));
        putBlock(out, post);
    }
    for (std::int32_t k = 1; k <= persons; ++k) {
        const std::int32_t b = firstPerson + k - 1;
        RecordBlock post;
        post.next() = k < persons ? b + 1 : -(kPersons + 1);
        post.prev() = k > 1 ? b - 1 : -(kPersons + 1);
        post.seq() = k;
        post.lkX() = 5 + (k - 1) / kPersonsPerHousehold;
        post.nrX() = (k - 1) % kPersonsPerHousehold + 1;
        post.setText(packed({"Hansen", "Peter \"Lille\"", "Husfader", "gift", "42", "Ribe", "Landmand",
                             "Ribe Landsogn", "Nr. " + decimal(k % 97), "-"}));
        putBlock(out, post);
    }
}

// Files on disk whose reads and writes are counted: one call for a block, one for a run.
class CountingFileSystem : public BlockFileSystem {
    class File : public RunForwardingBlockFile {
    public:
        File(std::unique_ptr<BlockFile> inner, CountingFileSystem& counts)
            : RunForwardingBlockFile(std::move(inner)), counts_(counts) {}
        Status readBlock(std::int32_t n, BlockBytes& bytes) override {
            ++counts_.reads;
            return RunForwardingBlockFile::readBlock(n, bytes);
        }
        Status readBlocks(std::int32_t first, std::int32_t count, std::vector<unsigned char>& bytes) override {
            ++counts_.reads;
            return RunForwardingBlockFile::readBlocks(first, count, bytes);
        }
        Status writeBlock(std::int32_t n, const BlockBytes& bytes) override {
            ++counts_.writes;
            return RunForwardingBlockFile::writeBlock(n, bytes);
        }
        Status writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) override {
            ++counts_.writes;
            return RunForwardingBlockFile::writeBlocks(first, count, bytes);
        }

    private:
        CountingFileSystem& counts_;
    };

public:
    std::int64_t reads = 0;
    std::int64_t writes = 0;

    Status fileSize(const std::string& path, std::int64_t& bytes) override { return posixFileSystem().fileSize(path, bytes); }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        std::unique_ptr<BlockFile> opened;
        const Status s = posixFileSystem().open(path, mode, opened);
        if (s.ok()) file = std::make_unique<File>(std::move(opened), *this);
        return s;
    }
    Status pathIdentity(const std::string& path, FileIdentity& id) override { return posixFileSystem().pathIdentity(path, id); }
    std::string writerOf(const std::string& path) override { return posixFileSystem().writerOf(path); }
};

class NoProgress : public ExtractProgress {
public:
    void step(std::int32_t, std::int32_t) override {}
    void childrenPass(std::int32_t) override {}
};

class BenchExtract {
public:
    explicit BenchExtract(std::int32_t households) : households_(households) {
        char pattern[] = "/tmp/vurn-extract-bench-XXXXXX";
        folder_ = std::string(mkdtemp(pattern)) + "/";
        host_ = householdsHost(folder_);
        writeSource(*host_, folder_ + "K1845.vdb", households);
        store_.host = host_.get();
        previous_ = install<StoreState>(&store_);
    }
    ~BenchExtract() {
        install<StoreState>(previous_);
        std::filesystem::remove_all(folder_);
    }
    std::string sourcePath() const { return folder_ + "K1845.vdb"; }
    std::string folder() const { return folder_; }
    // One extract of every household; false when it failed.
    bool extract(bool syncAtClose) {
        SyncAtCloseFileSystem deferred(counted);
        store_.fileSystem = syncAtClose ? static_cast<BlockFileSystem*>(&deferred) : &counted;
        bool ok = openBase(store_, 3, "K9", false, "N");
        std::unique_ptr<BlockFile> source;
        ok = ok && counted.open(sourcePath(), OpenMode::ReadOnly, source).ok() &&
             attachExtractFile(store_, std::move(source)).ok();
        NoProgress progress;
        ExtractCopy copy;
        ok = ok && copyExtract(store_, ExtractRun{kHouseholds, 1, households_}, progress, copy).ok() &&
             copy.children == households_ * kPersonsPerHousehold;
        ok = detachExtractFile(store_).ok() && ok;
        ok = closeBase(store_) && ok;
        store_.fileSystem = &posixFileSystem();
        return ok;
    }

    CountingFileSystem counted;  // the calls that reached the files, over every extract so far

private:
    std::int32_t households_;
    std::string folder_;
    std::unique_ptr<FolderHost> host_;
    StoreState store_;
    StoreState* previous_ = nullptr;
};

void runExtract(benchmark::State& state, bool syncAtClose) {
    const auto households = static_cast<std::int32_t>(state.range(0));
    BenchExtract bench(households);
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        if (!bench.extract(syncAtClose)) state.SkipWithError("extract failed");
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = (processCpuMs() - cpuBefore) / iterations;
    state.counters["reads"] = static_cast<double>(bench.counted.reads) / iterations;
    state.counters["writes"] = static_cast<double>(bench.counted.writes) / iterations;
    state.SetItemsProcessed(state.iterations() * households * (1 + kPersonsPerHousehold));
}

void BM_ExtractSyncedAtClose(benchmark::State& state) { runExtract(state, true); }
void BM_ExtractSyncEachPost(benchmark::State& state) { runExtract(state, false); }

void BM_CopyAndSync(benchmark::State& state) {
    BenchExtract bench(static_cast<std::int32_t>(state.range(0)));
    const std::string copy = bench.folder() + "copy.vdb";
    timeFloorCommand(state, "cp '" + bench.sourcePath() + "' '" + copy + "' && sync '" + copy + "'", copy);
}

// Households: 20,000 and 50,000 records with their persons.
constexpr int kSizes[] = {5000, 12500};

void atEachSize(benchmark::internal::Benchmark* b) {
    for (int households : kSizes) b->Arg(households);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(kTableRepetitions);
}

BENCHMARK(BM_ExtractSyncedAtClose)->Apply(atEachSize);
BENCHMARK(BM_CopyAndSync)->Apply(atEachSize);
BENCHMARK(BM_ExtractSyncEachPost)->Arg(500)->Unit(benchmark::kMillisecond);

void printTable(const MedianTable& t) {
    const std::span<const int> sizes{kSizes};
    std::printf("\n(households; each with three persons: 20,000 and 50,000 records)");
    MedianTable::printHeading(sizes);
    MedianTable::printRow("extract, synced at close (ms)", "", sizes, [&](int n) { return t.ms("BM_ExtractSyncedAtClose", n); });
    MedianTable::printRow("  its CPU time (ms)", "", sizes, [&](int n) { return t.counter("BM_ExtractSyncedAtClose", "cpu_ms", n); });
    MedianTable::printRow("  calls that read the files", "", sizes, [&](int n) { return t.counter("BM_ExtractSyncedAtClose", "reads", n); });
    MedianTable::printRow("  calls that wrote the files", "", sizes, [&](int n) { return t.counter("BM_ExtractSyncedAtClose", "writes", n); });
    MedianTable::printRow("floor: cp + sync of the source (ms)", "", sizes, [&](int n) { return t.ms("BM_CopyAndSync", n); });
    MedianTable::printRow("  its CPU time (ms)", "", sizes, [&](int n) { return t.counter("BM_CopyAndSync", "cpu_ms", n); });
    MedianTable::printRow("extract / floor", "<= 8 at 12,500", sizes, [&](int n) { return t.ratio("BM_ExtractSyncedAtClose", "BM_CopyAndSync", n); });
    MedianTable::printRow("extract / floor in CPU time", "", sizes, [&](int n) { return t.counterRatio("BM_ExtractSyncedAtClose", "BM_CopyAndSync", "cpu_ms", n); });
}

}  // namespace
}  // namespace vurn

int main(int argc, char** argv) { return vurn::runBenchWithTable(argc, argv, vurn::printTable); }
