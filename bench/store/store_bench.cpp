// Speed and memory of the record store on real files (POSIX, in the system's temporary folder):
//   BM_Append/N       one more post appended to a part of N posts (each save ends with fsync);
//                     the post is deleted again, untimed, so the part keeps N posts
//   BM_AppendNoSync/N the same on a file system whose sync does nothing: the store's own cost
//   BM_InsertInTheMiddle/N  a post inserted before the middle one of N (the later half renumbered);
//                     deleted again, untimed; NoSync: on the file system whose sync does nothing
//   BM_DeleteInTheMiddle/N  DELETE_DATA of the middle post of N (the later half renumbered);
//                     inserted again, untimed
//   BM_SaveAfterInsert/N    a correction saved over its post half a second of typing after an insert in
//                     the middle, whose renumbering was left to the file's next sync; beside it
//                     BM_SaveACorrection/N, the same save on a quiet file
//   BM_RewriteLaterHalf/N   the floor of both: the later half of the file read and written back in
//                     1 MiB pieces, in the page cache; Synced: followed by one fsync
//   (Each timed command starts on a quiet file: whatever the round before left unsynced is
//   synced, untimed, as the seconds of typing between two commands let it reach the disk.)
//   BM_ReadBySeq      READ_DATA of a random post of a part of 100,000 posts
//   BM_Open           OPEN_BASE + CLOSE_BASE of a file of 100,000 posts; the counters give the
//                     memory the first open adds (resident set, after the heap gave back what
//                     the cases before freed) and the part index's share of it
//   BM_DataCheck      DATACHECK of a sound file of 100,000 posts (it opens, checks and closes);
//                     each round reads the file whole first, as BM_ReadWholeFile does, so that
//                     the counters give the check beside its floor timed side by side: floor_ms
//                     and x_floor, the check's multiple of it; cpu_ms and x_floor_cpu the same in
//                     the process's CPU time, the check's reading threads included
//   BM_DataCheckAfterInsertsAndDeletes  the same on the file as a long day of inserts and deletes
//                     leaves it: the posts in no block order, one block in eleven free
//   BM_FirstDataCheckInAProcess/N  the check a user meets, the first in a new process (at every
//                     start, at every opening of another transcription): each round runs this
//                     program anew on a sound file of N posts; the run reads the file whole (its
//                     floor) and then checks it, once. Counters: floor_ms and x_floor, the check's
//                     multiple of the floor in that process (aim: at most 2); faults, the minor
//                     page faults of the check; process_cpu_ms, the CPU time of the whole run less
//                     its floor (a process that only checks), beside cat_cpu_ms, `cat` of the same
//                     file run the same way, and x_cat_cpu (aim: at most 3)
//   BM_ReadEveryBlock the same file read once from start to end, one block at a time through
//                     the store's BlockFile: the yardstick of the check (aim: at most twice this)
//   BM_ReadWholeFile  the same file read once in 1 MiB pieces with read(2), for comparison
//   BM_ReadWholeFileAfterInsertsAndDeletes  the same for the file of inserts and deletes, which
//                     holds a tenth more blocks: the floor of its check
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cpu_time.h"
#include "folder_host.h"
#include "read_every_block.h"
#include "resident_memory.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "store/base_io.h"
#include "store/block_io.h"
#include "store/block_format.h"
#include "store/data_check.h"
#include "store/read_record.h"
#include "store/store_state.h"
#include "store/write_record.h"

namespace vurn {
namespace {

constexpr int kFields = 10;

// One data group "Personer" of ten fields, transcription 12345678.
std::unique_ptr<FolderHost> personsHost(const std::string& folder) {
    auto host = std::make_unique<FolderHost>(folder, "12345678");
    GroupDefinition& group = host->form_.group(1);
    group.groupTitle = "Personer";
    group.fieldCount = kFields;
    for (int f = 1; f <= kFields; ++f) group.fields.at(f).columnName = "Felt" + decimal(f);
    host->form_.groupCount = 1;
    host->form_.dataGroupCount = 1;
    return host;
}

// A file system that opens real files but whose sync does nothing.
class NoSyncFileSystem : public BlockFileSystem {
    class File : public RunForwardingBlockFile {
    public:
        using RunForwardingBlockFile::RunForwardingBlockFile;
        Status sync() override { return Status::okStatus(); }
    };

public:
    Status fileSize(const std::string& path, std::int64_t& bytes) override {
        return posixFileSystem().fileSize(path, bytes);
    }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        std::unique_ptr<BlockFile> inner;
        Status s = posixFileSystem().open(path, mode, inner);
        if (s.ok()) file = std::make_unique<File>(std::move(inner));
        return s;
    }
};

std::string censusPost(std::int64_t k) {
    return packed({decimal(k), "Hansen", "Peter", "Husfader", "gift", "42", "Ribe", "Landmand", "Ribe Landsogn",
                   "Nr. " + decimal(k % 97)});
}

// How the posts of a bench's file lie: in blocks 3..n+2 in list order, as appends leave them;
// or as a long day of inserts and deletes leaves them, in no block order, with one block in
// eleven free (on the free list, in no order either).
enum class FileLayout { appended, afterInsertsAndDeletes };

// Writes a file of one part holding posts 1..n.
void writeFileOfPosts(const std::string& path, std::int32_t n, FileLayout layout = FileLayout::appended) {
    const std::int32_t freeCount = layout == FileLayout::appended ? 0 : n / 10;
    std::vector<std::int32_t> places(static_cast<std::size_t>(n + freeCount));  // posts', then free blocks'
    std::iota(places.begin(), places.end(), 3);
    if (layout == FileLayout::afterInsertsAndDeletes) std::shuffle(places.begin(), places.end(), std::mt19937(1845));
    auto place = [&](std::int32_t k) { return places[static_cast<std::size_t>(k)]; };
    std::vector<RecordBlock> blocks(places.size() + 2);
    RecordBlock& header = blocks[0];
    header.nParts() = 1;
    header.last() = n + freeCount + 2;
    header.free() = freeCount > 0 ? place(n) : 0;
    header.setText("12345678PER -   ---");
    RecordBlock& head = blocks[1];
    head.link() = n > 0 ? place(0) : 0;
    head.lkLast() = n > 0 ? place(n - 1) : 0;
    head.nSeq() = n;
    head.setText(std::string("PER - Felt1|Felt2|Felt3|Felt4|Felt5") + '\0');
    for (std::int32_t k = 0; k < n; ++k) {
        RecordBlock& post = blocks[static_cast<std::size_t>(place(k) - 1)];
        post.next() = k + 1 < n ? place(k + 1) : -2;
        post.prev() = k > 0 ? place(k - 1) : -2;
        post.seq() = k + 1;
        post.setText(censusPost(k + 1));
    }
    for (std::int32_t k = n; k < n + freeCount; ++k) {
        blocks[static_cast<std::size_t>(place(k) - 1)] = makeFreeBlock(k + 1 < n + freeCount ? place(k + 1) : 0);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const RecordBlock& block : blocks) putBlock(out, block);
}

// A StoreState on a fresh file of n posts in a temporary folder, installed while it lives.
class BenchStore {
public:
    explicit BenchStore(std::int32_t n, BlockFileSystem& files = posixFileSystem(),
                        FileLayout layout = FileLayout::appended) {
        char pattern[] = "/tmp/vurn-bench-XXXXXX";
        folder_ = std::string(mkdtemp(pattern)) + "/";
        host_ = personsHost(folder_);
        writeFileOfPosts(folder_ + "12345678.vdb", n, layout);
        store_.fileSystem = &files;
        store_.host = host_.get();
        previous_ = install<StoreState>(&store_);
    }
    ~BenchStore() {
        closeBase(store_);
        install<StoreState>(previous_);
        std::filesystem::remove_all(folder_);
    }
    bool open() { return openBase(store_, 3, "12345678", false, "O"); }
    StoreState& store() { return store_; }
    std::string path() const { return folder_ + "12345678.vdb"; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::unique_ptr<FolderHost> host_;
    StoreState store_;
    StoreState* previous_ = nullptr;
};

// Opens the bench's file; a run whose file cannot be opened is skipped with the reason.
bool opened(benchmark::State& state, BenchStore& bench) {
    if (bench.open()) return true;
    state.SkipWithError("open failed");
    return false;
}

void setPostValues(StoreState& store, std::int64_t k) {
    const std::string text = censusPost(k);
    std::size_t at = 0;
    for (int f = 1; f <= kFields; ++f) {
        const std::size_t nul = text.find('\0', at);
        store.values.current.at(f) = text.substr(at, nul - at);
        at = nul + 1;
    }
    store.values.currentCount = kFields;
}

// The save of the current values as a record of group 1 at its current post; 0 when saved.
std::int32_t saveInGroupOne(StoreState& store, SaveKind kind) {
    std::int32_t status = 0;
    const RecordSave save{1, kind, store.cursors.at(1).currentPost};
    saveRecordAndReport(store, status, save, store.values.current, store.values.currentCount, "Write_Data");
    return status;
}

void appendBenchmark(benchmark::State& state, BlockFileSystem& files) {
    BenchStore bench(static_cast<std::int32_t>(state.range(0)), files);
    if (!opened(state, bench)) return;
    std::int64_t k = state.range(0);
    for (auto _ : state) {
        setPostValues(bench.store(), ++k);
        const std::int32_t status = saveInGroupOne(bench.store(), SaveKind::append);
        state.PauseTiming();
        if (status != 0) state.SkipWithError("append failed");
        // The part keeps N posts: the new post goes again (its block is taken by the next one).
        if (!deleteRecordAndReport(bench.store(), bench.store().cursors.at(1).currentPost, 1)) state.SkipWithError("delete failed");
        state.ResumeTiming();
    }
    state.counters["posts_at_end"] = bench.store().database.index.at(1).posts.size();
}

// Makes the post at `seq` the group's current post, and the values those of census post k.
void prepareAt(benchmark::State& state, std::int32_t seq, BenchStore& bench, std::int64_t k) {
    std::int32_t status = 0;
    readDataAndReport(bench.store(), status, 1, seq);
    if (status != 0) state.SkipWithError("read failed");
    setPostValues(bench.store(), k);
}

// Saves the current values at the current post, as the kind of save says.
void save(benchmark::State& state, BenchStore& bench, SaveKind kind) {
    if (saveInGroupOne(bench.store(), kind) != 0) state.SkipWithError("save failed");
}

// Syncs what the untimed part of a round wrote: the next timed command starts on a quiet file.
void settle(benchmark::State& state, BenchStore& bench) {
    if (!syncDatabase(bench.store().database).ok()) state.SkipWithError("sync failed");
}

// The post the round added goes again, and the file settles.
void takeBack(benchmark::State& state, BenchStore& bench) {
    if (!deleteRecordAndReport(bench.store(), bench.store().cursors.at(1).currentPost, 1)) state.SkipWithError("delete failed");
    settle(state, bench);
}

// A post inserted before the middle one: every later post is renumbered. The post is
// deleted again, untimed, so the part keeps N posts.
void insertBenchmark(benchmark::State& state, BlockFileSystem& files) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    BenchStore bench(n, files);
    if (!opened(state, bench)) return;
    for (auto _ : state) {
        state.PauseTiming();
        prepareAt(state, n / 2, bench, n + 1);
        state.ResumeTiming();
        save(state, bench, SaveKind::insertBefore);
        state.PauseTiming();
        takeBack(state, bench);
        state.ResumeTiming();
    }
}

// DELETE_DATA of the middle post: every later post is renumbered. The post is inserted again,
// untimed, so the part keeps N posts.
void BM_DeleteInTheMiddle(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    BenchStore bench(n);
    if (!opened(state, bench)) return;
    for (auto _ : state) {
        if (!deleteDataAndReport(bench.store(), 1, n / 2)) state.SkipWithError("delete failed");
        state.PauseTiming();
        prepareAt(state, n / 2, bench, n / 2);
        save(state, bench, SaveKind::insertBefore);
        settle(state, bench);
        state.ResumeTiming();
    }
}

// A correction of the middle post saved over it; with `afterInsert` the post was inserted half a
// second before (as a user types it, the renumbering left to the next sync), else the file is
// quiet. An inserted post is deleted again, untimed.
void saveCorrectionBenchmark(benchmark::State& state, bool afterInsert) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    BenchStore bench(n);
    if (!opened(state, bench)) return;
    for (auto _ : state) {
        state.PauseTiming();
        prepareAt(state, n / 2, bench, n + 1);
        if (afterInsert) save(state, bench, SaveKind::insertBefore);
        ::usleep(500000);
        setPostValues(bench.store(), n + 2);
        state.ResumeTiming();
        save(state, bench, SaveKind::overwrite);
        state.PauseTiming();
        if (afterInsert) {
            takeBack(state, bench);
        } else {
            settle(state, bench);
        }
        state.ResumeTiming();
    }
}

void BM_SaveAfterInsert(benchmark::State& state) { saveCorrectionBenchmark(state, true); }
void BM_SaveACorrection(benchmark::State& state) { saveCorrectionBenchmark(state, false); }

// The later half of the file (the blocks an insert or a delete in the middle renumbers) read and
// written back in 1 MiB pieces; with `synced`, then one fsync.
void rewriteLaterHalf(benchmark::State& state, bool synced) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    BenchStore bench(n);
    const int fd = ::open(bench.path().c_str(), O_RDWR | O_CLOEXEC);
    const off_t end = static_cast<off_t>(n + 2) * kBlockSize;
    const off_t start = static_cast<off_t>(n / 2 + 2) * kBlockSize;
    std::vector<char> piece(1 << 20);
    ::fsync(fd);
    for (auto _ : state) {
        for (off_t at = start; at < end; at += static_cast<off_t>(piece.size())) {
            const auto size = static_cast<std::size_t>(std::min<off_t>(end - at, static_cast<off_t>(piece.size())));
            if (::pread(fd, piece.data(), size, at) != static_cast<ssize_t>(size) ||
                ::pwrite(fd, piece.data(), size, at) != static_cast<ssize_t>(size)) {
                state.SkipWithError("rewrite failed");
            }
        }
        if (synced && ::fsync(fd) != 0) state.SkipWithError("fsync failed");
        state.PauseTiming();
        ::fsync(fd);
        state.ResumeTiming();
    }
    ::close(fd);
}

void BM_RewriteLaterHalf(benchmark::State& state) { rewriteLaterHalf(state, false); }
void BM_RewriteLaterHalfSynced(benchmark::State& state) { rewriteLaterHalf(state, true); }

void BM_InsertInTheMiddle(benchmark::State& state) { insertBenchmark(state, posixFileSystem()); }
void BM_InsertInTheMiddleNoSync(benchmark::State& state) {
    NoSyncFileSystem files;
    insertBenchmark(state, files);
}

void BM_Append(benchmark::State& state) { appendBenchmark(state, posixFileSystem()); }
void BM_AppendNoSync(benchmark::State& state) {
    NoSyncFileSystem files;
    appendBenchmark(state, files);
}

void BM_ReadBySeq(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    BenchStore bench(n);
    if (!opened(state, bench)) return;
    std::mt19937 random(7);
    for (auto _ : state) {
        std::int32_t status = 0;
        readDataAndReport(bench.store(), status, 1, 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(n)));
        if (status != 0) state.SkipWithError("read failed");
    }
}

void BM_Open(benchmark::State& state) {
    BenchStore bench(static_cast<std::int32_t>(state.range(0)));
    // The first open, measured alone: later ones reuse the memory the first one took.
    const long before = residentKiB();
    if (!bench.open()) state.SkipWithError("open failed");
    const long after = residentKiB();
    const std::size_t indexBytes = bench.store().database.index.at(1).posts.capacity() * sizeof(std::int32_t);
    closeBase(bench.store());
    for (auto _ : state) {
        if (!bench.open()) state.SkipWithError("open failed");
        closeBase(bench.store());
    }
    state.counters["first_open_rss_KiB"] = static_cast<double>(after - before);
    state.counters["index_KiB"] = static_cast<double>(indexBytes) / 1024.0;
    state.counters["StoreState_KiB"] = static_cast<double>(sizeof(StoreState)) / 1024.0;
}

// The verdict of the last check: a sound file must be approved, or the figure is a repair's.
class VerdictSpy : public StatusLine {
public:
    void showStatus(const std::string& text) override { verdict = text; }
    std::string verdict;
};

// The check timed (manual time) beside the floor read just before it in the same round: a
// machine whose pace drifts while the cases run moves both alike.
void checkSoundFile(benchmark::State& state, FileLayout layout) {
    BenchStore bench(static_cast<std::int32_t>(state.range(0)), posixFileSystem(), layout);
    VerdictSpy spy;
    bench.store().statusLine = &spy;
    std::vector<char> buffer(1 << 20);
    using Clock = std::chrono::steady_clock;
    Clock::duration floor{};
    Clock::duration check{};
    double floorCpuMs = 0;
    double checkCpuMs = 0;
    for (auto _ : state) {
        const double cpuAtStart = processCpuMs();
        const Clock::time_point start = Clock::now();
        readFileWholeOnce(state, bench.path(), buffer);
        const Clock::time_point read = Clock::now();
        const double cpuAtRead = processCpuMs();
        if (!dataCheck(bench.store(), "12345678")) state.SkipWithError("check failed");
        const Clock::time_point done = Clock::now();
        const double cpuAtDone = processCpuMs();
        floor += read - start;
        check += done - read;
        floorCpuMs += cpuAtRead - cpuAtStart;
        checkCpuMs += cpuAtDone - cpuAtRead;
        state.SetIterationTime(std::chrono::duration<double>(done - read).count());
    }
    if (spy.verdict != "Databasen 12345678 er godkendt") state.SkipWithError(spy.verdict.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(bench.path())));
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floor).count() / rounds;
    state.counters["x_floor"] = floor.count() > 0 ? static_cast<double>(check.count()) / static_cast<double>(floor.count()) : 0.0;
    state.counters["cpu_ms"] = checkCpuMs / rounds;
    state.counters["x_floor_cpu"] = floorCpuMs > 0 ? checkCpuMs / floorCpuMs : 0.0;
}

void BM_DataCheck(benchmark::State& state) { checkSoundFile(state, FileLayout::appended); }
void BM_DataCheckAfterInsertsAndDeletes(benchmark::State& state) {
    checkSoundFile(state, FileLayout::afterInsertsAndDeletes);
}

// The check of a file whose chain ends early: the middle post's next is 0, so the second half
// of the posts is rejoined through their prev links (damaged again, untimed, each round).
void BM_DataCheckBrokenChain(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    BenchStore bench(n);
    const std::int32_t middle = n / 2 + 2;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::fstream file(bench.path(), std::ios::binary | std::ios::in | std::ios::out);
            const std::int32_t zero = 0;
            file.seekp(static_cast<std::streamoff>(middle - 1) * kBlockSize);
            file.write(reinterpret_cast<const char*>(&zero), sizeof zero);
        }
        state.ResumeTiming();
        if (!dataCheck(bench.store(), "12345678")) state.SkipWithError("check failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(bench.path())));
}

// The argument that makes a run of this program the new process of BM_FirstDataCheckInAProcess.
constexpr std::string_view kCheckOnce = "--check-once";

double minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// The new process: the file in `folder` read whole, then checked, once; on its output
// "floor_ms check_ms floor_cpu_ms check_cpu_ms faults approved".
int checkOnceInThisProcess(const std::string& folder) {
    std::unique_ptr<FolderHost> host = personsHost(folder);
    StoreState store;
    store.host = host.get();
    VerdictSpy spy;
    store.statusLine = &spy;
    install<StoreState>(&store);
    using Clock = std::chrono::steady_clock;
    std::vector<char> buffer(1 << 20);
    const double cpuAtStart = processCpuMs();
    const Clock::time_point start = Clock::now();
    const int fd = ::open((folder + "12345678.vdb").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    while (::read(fd, buffer.data(), buffer.size()) > 0) benchmark::DoNotOptimize(buffer.data());
    ::close(fd);
    const Clock::time_point read = Clock::now();
    const double cpuAtRead = processCpuMs();
    const double faultsAtRead = minorFaults();
    const bool checked = dataCheck(store, "12345678");
    const Clock::time_point done = Clock::now();
    const double cpuAtDone = processCpuMs();
    const double faults = minorFaults() - faultsAtRead;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("%f %f %f %f %f %d\n", ms(read - start), ms(done - read), cpuAtRead - cpuAtStart, cpuAtDone - cpuAtRead,
                faults, checked && spy.verdict == "Databasen 12345678 er godkendt" ? 1 : 0);
    return 0;
}

// Runs the command (a program's path, then its arguments), its output read whole, or sent to
// /dev/null when `output` is null (as `cat file > /dev/null`); its CPU time in cpuMs. False when
// it could not be run or did not end well.
bool runProcess(const std::vector<std::string>& command, std::string* output, double& cpuMs) {
    int out[2];
    if (::pipe(out) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(output != nullptr ? out[1] : nowhere, STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char chunk[1 << 16];
    for (ssize_t got; (got = ::read(out[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (output != nullptr) output->append(chunk, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return false;
    cpuMs = cpuMsOf(usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_FirstDataCheckInAProcess(benchmark::State& state) {
    BenchStore bench(static_cast<std::int32_t>(state.range(0)));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    double floorMs = 0, checkMs = 0, processCpuMs = 0, catCpuMs = 0, faults = 0;
    for (auto _ : state) {
        std::string output;
        double runCpuMs = 0;
        if (!runProcess({self, std::string(kCheckOnce), bench.folder()}, &output, runCpuMs)) {
            state.SkipWithError("the check's process failed");
            break;
        }
        double floor = 0, check = 0, floorCpu = 0, checkCpu = 0, checkFaults = 0;
        int approved = 0;
        if (std::sscanf(output.c_str(), "%lf %lf %lf %lf %lf %d", &floor, &check, &floorCpu, &checkCpu, &checkFaults,
                        &approved) != 6 ||
            approved != 1) {
            state.SkipWithError("the check did not approve the file");
            break;
        }
        state.SetIterationTime(check / 1000.0);
        floorMs += floor;
        checkMs += check;
        faults += checkFaults;
        processCpuMs += runCpuMs - floorCpu;
        double catCpu = 0;
        if (!runProcess({"/bin/cat", bench.path()}, nullptr, catCpu)) state.SkipWithError("cat failed");
        catCpuMs += catCpu;
    }
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["floor_ms"] = floorMs / rounds;
    state.counters["x_floor"] = floorMs > 0 ? checkMs / floorMs : 0.0;
    state.counters["faults"] = faults / rounds;
    state.counters["process_cpu_ms"] = processCpuMs / rounds;
    state.counters["cat_cpu_ms"] = catCpuMs / rounds;
    state.counters["x_cat_cpu"] = catCpuMs > 0 ? processCpuMs / catCpuMs : 0.0;
}

void BM_ReadEveryBlock(benchmark::State& state) {
    BenchStore bench(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) readEveryBlockOnce(state, bench.path());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(bench.path())));
}

void readWholeFile(benchmark::State& state, FileLayout layout) {
    BenchStore bench(static_cast<std::int32_t>(state.range(0)), posixFileSystem(), layout);
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) readFileWholeOnce(state, bench.path(), buffer);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(bench.path())));
}

void BM_ReadWholeFile(benchmark::State& state) { readWholeFile(state, FileLayout::appended); }
void BM_ReadWholeFileAfterInsertsAndDeletes(benchmark::State& state) {
    readWholeFile(state, FileLayout::afterInsertsAndDeletes);
}

BENCHMARK(BM_Append)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendNoSync)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertInTheMiddle)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertInTheMiddleNoSync)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteInTheMiddle)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterInsert)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveACorrection)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteLaterHalf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteLaterHalfSynced)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBySeq)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCheck)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCheckAfterInsertsAndDeletes)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCheckBrokenChain)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstDataCheckInAProcess)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryBlock)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWholeFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWholeFileAfterInsertsAndDeletes)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vurn

// A run with --check-once and a folder is the new process of BM_FirstDataCheckInAProcess.
int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == vurn::kCheckOnce) return vurn::checkOnceInThisProcess(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
