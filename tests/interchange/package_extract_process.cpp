// The package import and the extract run as a process of their own on the real file system, so
// that a test can kill them at any moment. Both build a new database under a passing name and
// give it the transcription's name only when it is whole and synced. The window halves (the
// project base's documentation, the progress window) stay out; what touches the files is the
// programs' own code.
//
//   package_extract_process old <folder> <count>       K1234.vdb made new in <folder>: group 1
//                                                      and <count> baptisms "Gammel 1" ...
//   package_extract_process package <folder> <count>   K1234.zip exported into <folder>: <count>
//                                                      baptisms "Ny 1" ...
//   package_extract_process import <folder>            K1234.zip imported over K1234.vdb (the
//                                                      user lets it replace the transcription)
//   package_extract_process extract <folder> <count>   baptisms 1..<count> of K1234.vdb
//                                                      extracted into <folder>/K9/K9.vdb
//
// Lines on the standard output, each flushed at once:
//   BOX <text>       a message box shown (answered with its default; "\r" shown as " | ")
//   REFUSED <text>   the import's replacement of K1234.vdb failed: why
//   RESULT <0|1>     at the end: whether the run succeeded
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/system_path.h"
#include "interchange/child_program_support.h"
#include "interchange/extract_copy.h"
#include "interchange/package_fixture.h"
#include "interchange/package_import.h"
#include "store/database_replacement.h"
#include "store/store_fixture.h"
#include "store/sync_at_close.h"

namespace {

using namespace vurn;
namespace fs = std::filesystem;

constexpr int kBaptisms = 2;
const std::string kNumber = "K1234";
const std::string kExtractNumber = "K9";

// The register fixture as the import's edition check takes it: a church register of VURN_regA.
test::PackageFixture registerFixture() {
    test::PackageFixture fixture;
    FieldDefinition& kind = fixture.form.group(fixture.form.docGroup).fields.at(2);
    kind.columnName = "Kirkebog";
    kind.label = "Kirkebog";
    fixture.settings.documentation.at(4) = "1814-1835";
    return fixture;
}

bool makeOldTranscription(StoreState& store, int count) {
    SyncAtCloseFileSystem syncAtClose(*store.fileSystem);
    const FileSystemSwap swap(store, syncAtClose);
    if (test::createWithGroupOne(store, kNumber, kNumber) != NewTranscription::Created) return false;
    for (int k = 1; k <= count; ++k) {
        FieldValues values;
        values.at(1) = std::to_string(k);
        values.at(3) = "Gammel " + std::to_string(k);
        if (!appendToDatabaseBeingBuilt(store, kBaptisms, values, 3)) return false;
    }
    return closeBase(store);
}

bool makePackage(const fs::path& folder, int count) {
    test::PackageFixture fixture = registerFixture();
    fixture.records[kBaptisms].clear();
    for (int k = 1; k <= count; ++k) {
        fixture.records[kBaptisms].push_back({{1, std::to_string(k)}, {3, "Ny " + std::to_string(k)}});
    }
    return fixture.exportTo(folder / (kNumber + ".zip"), true).written;
}

// The program around the package import: the project base holds K1234, and the user lets the
// package replace it.
class ProcessImportHost : public PackageImportHost {
public:
    ProcessImportHost(StoreState& store, test::TestHost& host) : store_(store), host_(host) {}
    void openDocumentation() override {}
    bool documentationExists(const std::string& number) override { return number == kNumber; }
    bool mayReplace(const std::string&) override { return true; }
    std::vector<std::string> userIds() override { return {}; }
    bool userProfile(const std::string&, FieldValues&) override { return false; }
    NewTranscription createDatabase(const std::string& folder, const std::string& fileName, const std::string& number,
                                    const FieldValues&, std::string& period) override {
        host_.data = folder;
        period = "1814-1835";
        return test::createWithGroupOne(store_, fileName, number);
    }
    void progressStart() override {}
    void progressPhase(const std::string&, const std::string&) override {}
    void progressStep(std::int32_t, std::int32_t) override {}
    void progressEnd() override {}
    void log(const std::string&) override {}

private:
    StoreState& store_;
    test::TestHost& host_;
};

// The import as the program commits it: the passing database built and closed, the old
// transcription held and kept as its newest backup copy, the new one renamed over it.
bool importPackage(StoreState& store, test::TestHost& host, const std::string& folder) {
    PackageImportSettings settings;
    settings.form = &host.formDefinition;
    settings.store = &store;
    settings.programName = "VURN_regA";
    settings.partIds.at(kBaptisms) = "dab";
    ProcessImportHost program(store, host);
    ImportedPackage made;
    if (!readAndWritePackage(settings, program, PackageChoice{folder + kNumber + ".zip", true}, made)) return false;
    DatabaseReplacement replacement(store, made.finalPath());
    Status s = replacement.prepare();
    if (s.ok()) s = replacement.commit(made.passingPath());
    if (!s.ok()) std::cout << "REFUSED " << s.message() << std::endl;
    return s.ok();
}

class NoProgress : public ExtractProgress {
public:
    void step(std::int32_t, std::int32_t) override {}
    void childrenPass(std::int32_t) override {}
};

// The extract's writing step: the run copied into K9.extract.vdb, closed (synced), and linked
// to its own name, never over a file already there.
bool extractBaptisms(StoreState& store, test::TestHost& host, const std::string& folder, int count) {
    const std::string newFolder = folder + kExtractNumber + "/";
    const std::string passing = newFolder + kExtractNumber + ".extract.vdb";
    const std::string final = newFolder + kExtractNumber + ".vdb";
    std::error_code error;
    fs::create_directory(systemPath(newFolder), error);
    if (fs::exists(systemPath(final))) return false;
    fs::remove(systemPath(passing), error);
    std::unique_ptr<BlockFile> source;
    if (!store.fileSystem->open(folder + kNumber + ".vdb", OpenMode::ReadOnly, source).ok()) return false;
    host.data = newFolder;
    SyncAtCloseFileSystem syncAtClose(*store.fileSystem);
    {
        const FileSystemSwap swap(store, syncAtClose);
        if (test::createWithGroupOne(store, kExtractNumber + ".extract", kExtractNumber) != NewTranscription::Created) {
            return false;
        }
        if (!attachExtractFile(store, std::move(source)).ok()) return false;
        NoProgress progress;
        ExtractCopy copy;
        const Status copied = copyExtract(store, ExtractRun{kBaptisms, 1, count}, progress, copy);
        detachExtractFile(store).ignoreError();
        if (!copied.ok() || !closeBase(store)) return false;
    }
    bool passingLeft = false;
    return !giveExtractItsName(passing, final, passingLeft) && !passingLeft;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: package_extract_process old|package|extract <folder> <count> | import <folder>\n";
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path systemFolder = argv[2];                     // as the file system names it
    const std::string folder = pathFromSystem(argv[2]) + "/";  // as the program does
    const int count = argc > 3 ? std::atoi(argv[3]) : 0;
    test::ChildProgram program(registerFixture().form, folder, kNumber);
    bool done = false;
    if (mode == "old") done = makeOldTranscription(program.store, count);
    if (mode == "package") done = makePackage(systemFolder, count);
    if (mode == "import") done = importPackage(program.store, program.host, folder);
    if (mode == "extract") done = extractBaptisms(program.store, program.host, folder, count);
    test::ChildProgram::finish(done);
    return 0;
}
