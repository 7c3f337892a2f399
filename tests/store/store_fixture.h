#pragma once
// What the store's tests share: a form built in code, a StoreHost and a RecordShower that tests
// can steer and watch, a builder that writes small database files block by block, a reader that
// checks a whole file independently of the store, and a fixture with its own StoreState on an
// in-memory file system.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "store/memory_block_file.h"
#include "store/store_state.h"
#include "store/write_record.h"
#include "support/scripted_prompter.h"

namespace vurn::test {

struct FieldPlan {
    std::string columnName;
    std::string keyword;
    std::string label;
};

struct GroupPlan {
    std::string title;
    std::vector<FieldPlan> fields;
    int link = 0;  // groupLink: +k child group k, -k parent group k
};

// The data groups given, then the special groups "-DOC-" and "-USER-" with two fields each.
FormDefinition makeForm(const std::vector<GroupPlan>& dataGroups);
// A parent group "Hus" (1) and its child group "Person" (2) with every keyword whose value
// READ_DATA computes: Auto, X+nr, X+ref, X-ref, X-nr, Kopi: (from the parent, from the post
// before, with an unknown word, with a field number above 60), Version_VURN, Version_def.
std::vector<GroupPlan> householdGroups();
// n data groups of `fields` plain fields each (column names "Felt<g>_<f>").
FormDefinition plainForm(int dataGroups, int fields);

// The three-character id the tests give group g: "G01", "G02", ...
std::string groupIdFor(int group);

class TestHost : public StoreHost {
public:
    FormDefinition formDefinition = plainForm(3, 4);
    int group = 1;                              // the group the test reads and saves (the window's current group)
    std::vector<std::string> ids;               // group ids when given (else G01, G02, ...)
    std::string data = "/data/";
    std::string start = "/start/";
    std::string projectBase = "CENA_Projekt";
    std::string transcription = "12345678";
    std::string source = "CEN-1845";
    std::string version = "2.4-test";

    const FormDefinition& form() const override { return formDefinition; }
    std::string groupId(int g) const override;
    std::string dataFolder() const override { return data; }
    std::string startFolder() const override { return start; }
    std::string projectBaseName() const override { return projectBase; }
    std::string transcriptionNumber() const override { return transcription; }
    std::string sourceForm() const override { return source; }
    std::string programVersion() const override { return version; }
};

// Watches what READ_DATA hands to the entry window.
class ShowerSpy : public RecordShower {
public:
    bool showRecord(StoreState& store, int group, FieldValues& values, const ShownRecordLayout& layout) override;
    void readDataEnded(int group) override { ++ended; }

    int shown = 0;               // records shown
    int ended = 0;               // READ_DATA calls ended
    int lastGroup = 0;
    FieldValues lastValues;
    ShownRecordLayout lastLayout;
    bool corrects = false;       // what showRecord answers
};

// The program's log as a list of lines.
class LogCollector : public StoreLog {
public:
    void writeLine(const std::string& line) override { lines.push_back(line); }
    std::string path() const override { return "/log/VURN_cenA.log"; }
    std::vector<std::string> lines;
};

// The start page's status text, every text shown in order.
class StatusSpy : public StatusLine {
public:
    void showStatus(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// A PostText: each value and a NUL, then one more NUL.
std::string postText(const std::vector<std::string>& values);

// Writes a small database file block by block.
//
//   StoreFileBuilder file(1);                         // header, head of part 1; last 2
//   file.list(1, {3, 4}, {postText({"A"}), postText({"B"})});
//   file.block(4).next() = 4;                          // damage: the last post points at itself
class StoreFileBuilder {
public:
    // Header (nParts, free 0, last nParts+1, text of transcription 12345678) and empty part
    // heads whose texts carry ids G01.. and a NUL at position 20 (format level 3).
    explicit StoreFileBuilder(int nParts);
    // Block n; a block past the end is added (blank, all words 0) and last grows to it.
    RecordBlock& block(std::int32_t n);
    RecordBlock& header() { return block(1); }
    RecordBlock& head(int part) { return block(part + 1); }
    // A sound list of part p at the blocks given, post k holding texts[k-1] (its first 488
    // characters; the rest goes to continuation blocks named in `continuations`, if any).
    StoreFileBuilder& list(int part, const std::vector<std::int32_t>& blocks, const std::vector<std::string>& texts);
    StoreFileBuilder& continuation(std::int32_t b, std::int32_t owner, std::int32_t next, const std::string& text);
    StoreFileBuilder& freeBlock(std::int32_t b, std::int32_t nextFree);
    std::string bytes() const;

private:
    std::vector<RecordBlock> blocks_;
};

// Two linked groups of one field each: "Hus" (1, "Adresse") and its child group "Personer i
// huset" (2, "Navn").
FormDefinition houseAndPersonForm();
// Their file: houses 4 (children 6, 7, 8) and 5 (child 9) in part 1, the children in part 2,
// with both sides of every cross link set.
StoreFileBuilder housesWithPersons();

// A file of two parts over several MiB, as a long day of inserts and deletes leaves it: part 1
// holds `posts` posts ("P1", "P2", ... in list order) in blocks 4.. in no block order (post k,
// from 0, in block 4 + k*37 % posts, so `posts` may not be a multiple of 37), part 2 three
// posts ("Q1".."Q3") in the blocks after them.
StoreFileBuilder largeFileOfScatteredPosts(std::int32_t posts);
// The list texts of such a file's part 1: "P1".."Pn".
std::vector<std::string> scatteredPostTexts(std::int32_t posts);

// Reading a whole file without the store, to check what the store left behind.
std::vector<RecordBlock> decodeFile(const std::string& bytes);
// The PostTexts (up to the NUL that ends them) of part p's posts in list order, following next
// links and continuation blocks; stops at the first thing that is not sound.
std::vector<std::string> partTexts(const std::string& bytes, int part);
// Everything that makes the file unsound ("" when it is sound): links, seq-#s, heads, the free
// list, continuation owners. Blocks that are neither in a list nor free are allowed only when
// allowUnused.
std::string fileProblems(const std::string& bytes, bool allowUnused = false);

// The cross references of a file whose part `parentPart` is the parent of part `childPart` ("" when
// sound): a continuation block of a list that holds a word other than its owner and next link
// ("continuation 47 word 5; "), a child whose parent link names no post of the parent part, a
// parent whose first-child link names no post of the child part.
std::string crossReferenceProblems(const std::string& bytes, int parentPart, int childPart);
// The children whose parent link the damage left as it was (`sound` and `damaged` hold the same
// link), that are still posts of the child part after the repair and whose parent is still a post
// of the parent part, yet whose link the repair changed ("" when none): "child 103 named 99, now 0; ".
std::string changedParentLinks(const std::string& sound, const std::string& damaged, const std::string& repaired,
                               int parentPart, int childPart);

// The two measures of where a repair shows the records that no damage touched (a record is
// untouched when every byte of its blocks, as the sound file holds them, is the same in the damaged
// file). Each gives the first blocks of the records it finds wrong, none when the repair kept them.
//   untouchedChildrenShownElsewhere: the untouched children that the sound file shows in a parent's
//   run (the posts from the parent's first-child link along next that name it, as many as its
//   count word says) and that the repaired file does not show in that parent's run, while the
//   parent is still a post of the parent part;
//   untouchedRecordsOutOfOrder: in each part, the fewest untouched records of the part that must
//   be taken out of the repaired list for the rest to stand in the sound file's order (records
//   moved to the end of their part, or from one place to another).
std::vector<std::int32_t> untouchedChildrenShownElsewhere(const std::string& sound, const std::string& damaged,
                                                          const std::string& repaired, int parentPart, int childPart);
std::vector<std::int32_t> untouchedRecordsOutOfOrder(const std::string& sound, const std::string& damaged,
                                                     const std::string& repaired);

// A test with its own StoreState on an in-memory file system, installed while it runs.
// Saves the store's current values as a record of group g at the group's current post, as `kind`
// says, and reports as the window's save does; the status word, 0 when saved.
std::int32_t saveCurrentValues(StoreState& store, int group, SaveKind kind);

class StoreTest : public ::testing::Test {
protected:
    StoreTest();
    ~StoreTest() override;

    std::string dataPath(const std::string& name = "12345678") const { return host.data + name + ".vdb"; }
    std::string fileBytes() const { return files.fileBytes(dataPath()); }
    // Puts a file for 12345678 and opens it in mode O.
    void openFile(const std::string& bytes, const std::string& mode = "O");
    // Creates 12345678 (mode N).
    void createFile();
    // Sets the current values of group g (count = its field count) and appends them.
    std::int32_t append(int group, const std::vector<std::string>& values);
    // saveCurrentValues for the group the host names.
    std::int32_t save(SaveKind kind) { return saveCurrentValues(store, host.group, kind); }
    // READ_DATA of post s in group g; the shown values 1..field count without trailing blanks.
    std::vector<std::string> readValues(int group, std::int32_t s);
    void setValues(int group, const std::vector<std::string>& values);
    // The current values 1..n without trailing blanks.
    std::vector<std::string> currentValues(int n) const;

    MemoryFileSystem files;
    TestHost host;
    ShowerSpy shower;
    StoreState store;
    ScriptedPrompter boxes;

private:
    StoreState* previous_;
};

}  // namespace vurn::test
