// The foreign import's own code as a process of its own on the real file system, so that a test
// can run it on a small disk that fills, or kill it at any moment.
//
//   foreign_import_process old <folder> <count>       K2000.vdb made new in <folder>: its group 1
//                                                     record and <count> persons "Old1", "Old2" ...
//   foreign_import_process import <folder> <source>   the semicolon file <source> (a header of
//                                                     four columns "Navn;Alder;Født;Erhverv")
//                                                     imported into K2000's persons, replacing
//                                                     K2000.vdb in <folder>
//
// Lines on the standard output, each flushed at once:
//   BOX <text>       a message box the import showed (answered with its default; a line break
//                    in the text is shown as " | ")
//   RESULT <0|1>     at the end: what the import returned
#include <iostream>
#include <optional>
#include <string>

#include "core/system_path.h"
#include "core/text.h"
#include "interchange/child_program_support.h"
#include "interchange/foreign_import.h"
#include "store/base_io.h"
#include "store/store_fixture.h"
#include "store/write_record.h"

namespace {

using namespace vurn;

constexpr int kPersons = 2;
const std::string kNumber = "K2000";

// Group 1 with the transcription number, and the persons.
FormDefinition personsForm() {
    return test::makeForm({{"Hoved", {{"Nummer", "ZRV ", "Nummer"}}},
                           {"Personer",
                            {{"Navn", "", "Navn"}, {"Alder", "", "Alder"}, {"F\xF8" "dt", "", "F\xF8" "dt"},
                             {"Erhverv", "", "Erhverv"}}}});
}

// The program around the import: the transcription's file in the data folder, no documentation,
// no progress window.
class ProcessHost : public ForeignImportHost {
public:
    ProcessHost(StoreState& store, std::string database) : store_(store), database_(std::move(database)) {}
    void phaseReached(int) override {}
    std::optional<std::string> transcriptionFile() override { return database_; }
    NewTranscription createDatabase(const std::string& fileName) override {
        return test::createWithGroupOne(store_, fileName, kNumber);
    }
    std::optional<std::int32_t> openDocumentation() override { return std::nullopt; }
    void writingRecords(bool) override {}
    void progressStart(const std::string&, int) override {}
    void progressStep(std::size_t, std::size_t) override {}
    void progressEnd() override {}
    void log(const std::string&) override {}

private:
    StoreState& store_;
    std::string database_;
};

bool makeOldTranscription(StoreState& store, int count) {
    if (!openBase(store, unit::kDatabase, kNumber, false, "N")) return false;
    store.values.current.fill(std::string());
    store.values.current.at(1) = kNumber;
    store.values.currentCount = 1;
    if (test::saveCurrentValues(store, 1, SaveKind::append) != 0) return false;
    for (int k = 1; k <= count; ++k) {
        store.values.current.fill(std::string());
        store.values.current.at(1) = "Old" + std::to_string(k);
        store.values.currentCount = 4;
        if (test::saveCurrentValues(store, kPersons, SaveKind::append) != 0) return false;
    }
    return closeBase(store);
}

bool importSource(StoreState& store, const test::TestHost& host, const std::string& source) {
    ForeignImport run;
    run.importFilePath = source;
    run.sourceDescription = source;
    ImportRuleSet rules;
    MemberBuffer bytes;
    if (!loadForeignSource(source, std::string(), bytes, nullptr).ok()) return false;
    if (!scanForeignFile(bytes, rules, 0, run.scan, {}).ok()) return false;
    rules.dataType = kPersons;
    rules.fieldsInUse = run.scan.columnCount + 1;
    for (int k = 1; k <= run.scan.columnCount; ++k) rules.fieldNames.at(k) = run.scan.columnNames[k - 1];
    for (int f = 1; f <= 4; ++f) rules.mapping.at(f) = f;
    const std::string database = databasePath(host, kNumber);
    run.replaceAgreed = database;
    ProcessHost program(store, database);
    const ForeignImportSettings settings{&host.formDefinition, &store, host.data, "VURN_cenA", kNumber};
    return runForeignImport(settings, program, run, rules);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: foreign_import_process old <folder> <count> | import <folder> <source>\n";
        return 2;
    }
    const std::string mode = argv[1];
    test::ChildProgram program(personsForm(), pathFromSystem(argv[2]) + "/", kNumber);
    test::ChildProgram::finish(mode == "old" ? makeOldTranscription(program.store, std::atoi(argv[3]))
                                             : importSource(program.store, program.host, pathFromSystem(argv[3])));
    return 0;
}
