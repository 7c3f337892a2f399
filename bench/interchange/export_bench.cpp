// Speed of the export on a real file (POSIX, in the system's temporary folder) of one
// household record and a part of 100,000 persons of ten fields:
//   BM_ExportZip          the whole package as one zip file: every post read through the store
//                         (READ_DATA's way, by sequence number), rendered and deflated
//   BM_ExportSingleFiles  the same package as single files
//   BM_ReadEveryPost      every post of the part read through the store as the export reads it,
//                         nothing rendered or written: the store's share of the export
//   BM_ReadEveryBlock     the same database file read once from start to end, one block at a
//                         time: the yardstick (one sequential read of the file)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/installed_state.h"
#include "core/text.h"
#include "census_form.h"
#include "folder_host.h"
#include "read_every_block.h"
#include "interchange/export_run.h"
#include "store/base_io.h"
#include "store/block_format.h"
#include "store/block_io.h"
#include "store/read_record.h"
#include "store/store_state.h"

namespace vurn {
namespace {

constexpr int kFields = kCensusPersonFields;
constexpr int kPersons = kCensusPersons;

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

// The store's file read post by post, as the export reads it.
class StoreSource : public ExportSource, public ExportProgress {
public:
    explicit StoreSource(StoreState& store) : store_(store) {}
    bool userProfile(const std::string&, FieldValues&) override { return false; }
    std::int32_t recordCount(int group) override {
        RecordBlock head;
        return databaseBlocks(store_.database).read(group + 1, head).ok() ? head.nSeq() : 0;
    }
    Status readRecord(int group, std::int32_t seq, FieldValues& values, std::int32_t& crossLinkSeq) override {
        bool quiet = false;
        const Status s = readData(store_, databaseSource(store_), group, seq, quiet);
        values = store_.values.current;
        crossLinkSeq = 0;
        return s;
    }
    void start(const std::string&, const std::string&) override {}
    void status(const std::string&) override {}
    void step(std::int32_t, std::int32_t) override {}
    void end() override {}

private:
    StoreState& store_;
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
        opened_ = OPEN_BASE(3, "K1234", false, "O");
        settings_.form = &host_->form();
        settings_.number = "K1234";
        settings_.documentation.at(1) = "K1234";
        settings_.documentation.at(2) = "Ribe";
        settings_.censusEdition = true;
        settings_.currentYear = 2026;
        settings_.time = ExportTime{2026, 12, 12, 12, 0};
    }
    ~BenchExport() {
        CLOSE_BASE(3);
        install<StoreState>(previous_);
        std::filesystem::remove_all(folder_);
    }
    bool opened() const { return opened_; }
    std::string path() const { return folder_ + "K1234.vdb"; }
    std::string folder() const { return folder_; }
    bool exportTo(const std::string& target, bool zip) {
        StoreSource source(store_);
        const ExportOutcome out = exportPackage(settings_, source, source, target, zip);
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
    for (auto _ : state) {
        if (!bench.exportTo(bench.folder() + "K1234.zip", true)) state.SkipWithError("export failed");
    }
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

BENCHMARK(BM_ExportZip)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSingleFiles)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryPost)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryBlock)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vurn

BENCHMARK_MAIN();
