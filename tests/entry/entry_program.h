#pragma once
// VURN_cenA started in-process on the shipped census edition (or on another edition, under that
// edition's name) for the window tests of the start page and the entry window: a program folder
// with the edition's definition, help file and parish list as the build makes them beside the
// program, an empty start folder that is the current folder, and a settings folder of its own.
// The helpers press buttons and type into the field windows as a user does.
//
//   EntryProgram program;                 // EntryProgram program("VURN_regA"): the register
//   program.start();
//   program.press(program.startPage(), dlg142::Brugerdata);
//   program.type(userGroup, 2, "Anna Berg");
//   program.pressFrame(dlg101::Gem);
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/shell_state.h"
#include "app/shell/start_up.h"
#include "entry/entry_state.h"
#include "store/store_state.h"
#include "support/scripted_prompter.h"
#include "support/stored_posts.h"
#include "support/temp_folder.h"

namespace vurn::test {

// The documentation's "Datamappe" (keyword "Sti"): the folder of the transcription's files.
constexpr int kDocumentationDataFolder = 27;

// The fields typed into one record: (field number, text), the others left as the form shows them.
using RecordFields = std::vector<std::pair<int, std::string>>;

// A household and the persons typed below it.
struct HouseholdWithPersons {
    RecordFields household;
    std::vector<RecordFields> persons;
};

// A zip file written member by member (name, bytes), as a hostile package would be.
void writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& members);

class EntryProgram {
public:
    explicit EntryProgram(const std::string& edition = "VURN_cenA");
    ~EntryProgram();
    EntryProgram(const EntryProgram&) = delete;
    EntryProgram& operator=(const EntryProgram&) = delete;

    // The start-up; false when it failed.
    bool start();
    // The start to its drawn start page, the rest left to the message loop; false when it failed.
    bool showStartPage();
    // True once the whole start has run.
    bool started() const;
    // "Afslut programmet" and the end of the run (the settings written).
    void exit();
    // The program's own message loop (QApplication::exec with the input filters) until the exit
    // closes the frame; what the user does meanwhile comes from timers and modal answers.
    int messageLoop();
    // The end of the run once the exit has closed the frame: the log closed, the windows let go.
    void shutDown();

    ShellState& shell();
    EntryState& entry();
    StoreState& store();
    const FormDefinition& form();
    DialogRecord& startPage();
    DialogRecord& frame();

    // Presses a button as its click does (also one that is hidden or disabled, as a key would).
    void press(DialogRecord& dialog, int controlId);
    void pressFrame(int controlId) { press(frame(), controlId); }
    // Types a text into field f of group g, replacing what it showed, as the user does.
    void type(int group, int field, const std::string& cp1252);
    std::string text(int group, int field);
    // With the message loop running: clicks into field f of group g, types the text over what
    // it showed and leaves the field with Tab, all through the filters as the user does.
    void typeAndLeave(int group, int field, const std::string& cp1252);
    // With the message loop running: clicks into the multi-line field f of group g and types the
    // lines over what it showed, each further line after Shift+Return (Return alone goes on to
    // the next field).
    void typeLines(int group, int field, const std::vector<std::string>& lines);
    // With the message loop running: clicks a button of the frame with the mouse.
    void clickFrame(int controlId);
    // Whether the control of a dialog is enabled and its text (cp1252).
    bool enabled(DialogRecord& dialog, int controlId);
    std::string caption(DialogRecord& dialog, int controlId);

    // Sets up a user and a documentation record through the pages, as a first run does:
    // user "Anna Marie Berg Holm", transcription K1234 of the census part chosen (the persons
    // of 1845 bring their households along), parish Ribe.
    void createUserAndDocumentation(const std::string& number = "k1234", const std::string& part = "CEN-1845-Personer");
    // The same on a register edition: register `number` of Ribe with every part ("D\xE5b Vielser
    // Begravelser"); "Bogtype" typed when bookKind is not empty.
    void createUserAndRegister(const std::string& number, const std::string& bookKind = "");
    // The first start in an empty folder up to entry: a user, the documentation of transcription
    // `number` with `part`, opened for entry with the tab of `group` current; the boxes shown
    // on the way are cleared. False when the program did not start or the group is not current.
    bool startEntryInGroup(const std::string& number, const std::string& part, int group);
    // Transcription K1801 of CEN-1801 made by a first start (a user, the documentation, entry
    // opened and left) and `count` persons "Person k" appended to it without the program
    // (appendPersons), which has ended. False when the program did not start or the persons
    // were not written.
    bool writeTranscriptionWithPersons(int count);
    // That transcription opened for entry on the persons' tab by a new start; the boxes shown on
    // the way are cleared. False when the program did not start or the persons not written.
    bool startWithPersons(int count);
    // A further documentation record, made with "&Ny" on the documentation page; with a data
    // folder typed into its "Datamappe" when one is given (its files lie there), in the
    // programs' spelling (programPath).
    void addDocumentation(const std::string& number, const std::string& part, const std::string& dataFolder = "");
    // The program's message loop started (its filters see every key and click first) and the
    // frame made the active window, as on the user's screen. False when there is no frame.
    bool runMessageLoop();
    // "&Indtastning etc." on the start page.
    void openForEntry();
    // Selects the tab of group g as the user clicks it.
    void selectTab(int group);
    // Types values into fields (field number, text) of the current group and presses "&Gem".
    void saveRecord(const RecordFields& fields);
    // Selects the tab of childGroup and goes down the link from record seq of parentGroup.
    void goDownLink(int parentGroup, int childGroup, int seq);
    // With the households' tab current on a new record: saves the households in turn, "Tilbage",
    // and then below each household (the first, then "Næste" on the households' tab) saves its
    // persons and goes back up with "Tilbage".
    //
    //   program.typeHouseholdsWithPersons(3, 4, {{{{6, "41"}}, {{{6, "Hans"}}, {{6, "Maren"}}}},
    //                                            {{{6, "42"}}, {{{6, "Ole"}}}}});
    void typeHouseholdsWithPersons(int householdGroup, int personGroup,
                                   const std::vector<HouseholdWithPersons>& households);

    // The posts of part p of a database file of the start folder, read without the program.
    std::vector<StoredPost> storedPosts(const std::string& fileName, int part);
    // Value v (1-based) of each stored record of part p: {"Hans", "Maren", ...}.
    std::vector<std::string> storedColumn(const std::string& fileName, int part, int value);
    // The program's log file as it lies on disk.
    std::string logText();

    std::filesystem::path startFolderPath() const { return startFolder_.path(); }
    std::filesystem::path programFolderPath() const { return programFolder_.path(); }
    ScriptedPrompter boxes;

private:
    void fillDocumentation(const std::string& number, const std::string& part, const std::string& dataFolder = "");

    std::string edition_;  // the program's name, which chooses the edition
    TempFolder programFolder_;
    TempFolder startFolder_;
    TempFolder configFolder_;
    WorkingFolder startedIn_{startFolder_.path()};
    std::string configHomeBefore_;
    std::unique_ptr<ProgramRun> run_;
};

}  // namespace vurn::test
