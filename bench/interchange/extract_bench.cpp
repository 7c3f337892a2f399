// Speed of the extract's copy on real files (POSIX, in the system's temporary folder): every
// household of a transcription with three persons each copied into a new database, the links
// rebuilt.
//   BM_ExtractSyncedAtClose  the new file as the extract builds it: under a passing name, made
//                            durable once when it is closed
//   BM_ExtractSyncEachPost   the same with a sync after every record the store appends (what
//                            the passing name spares)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/installed_state.h"
#include "core/text.h"
#include "census_form.h"
#include "folder_host.h"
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
    // One extract of every household; false when it failed.
    bool extract(bool syncAtClose) {
        SyncAtCloseFileSystem deferred(posixFileSystem());
        store_.fileSystem = syncAtClose ? static_cast<BlockFileSystem*>(&deferred) : &posixFileSystem();
        bool ok = OPEN_BASE(3, "K9", false, "N");
        std::unique_ptr<BlockFile> source;
        ok = ok && posixFileSystem().open(folder_ + "K1845.vdb", OpenMode::ReadOnly, source).ok() &&
             attachExtractFile(store_, std::move(source)).ok();
        NoProgress progress;
        ExtractCopy copy;
        ok = ok && copyExtract(store_, ExtractRun{kHouseholds, 1, households_}, progress, copy).ok() &&
             copy.children == households_ * kPersonsPerHousehold;
        ok = detachExtractFile(store_).ok() && ok;
        ok = CLOSE_BASE(3) && ok;
        store_.fileSystem = &posixFileSystem();
        return ok;
    }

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
    for (auto _ : state) {
        if (!bench.extract(syncAtClose)) state.SkipWithError("extract failed");
    }
    state.SetItemsProcessed(state.iterations() * households * (1 + kPersonsPerHousehold));
}

void BM_ExtractSyncedAtClose(benchmark::State& state) { runExtract(state, true); }
void BM_ExtractSyncEachPost(benchmark::State& state) { runExtract(state, false); }

BENCHMARK(BM_ExtractSyncedAtClose)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractSyncEachPost)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vurn

BENCHMARK_MAIN();
