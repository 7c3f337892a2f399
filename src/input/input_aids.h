#pragma once
// The entry aids the entry window calls: the names file of the current transcription, the sex
// of first names and the parish look-up (names_list.cpp, parish_lookup.cpp). They keep their
// tables in InputState and reach the windows above them only through the EntryAidsHost the
// program installs there at start-up (entry/entry_aids_link.h): the definition, the entry
// window's folders and transcription, the table view's columns, and the selection list in which
// the user chooses a parish. Messages go through the message boxes (core/message_boxes.h).
//
//   FIND_SEX(sex, fixedWidth("Maren", 100));      // 'K' when a word list or a learned name knows it
//   SET_SEX("Frode Christian", 'M');              // learns "Frode"; NamesChanged is set
#include <string>
#include <string_view>
#include <vector>

#include "core/form_definition.h"
#include "input/names_file.h"
#include "input/parish_list.h"

namespace vurn {

// What the entry aids read and keep of the layers above them.
class EntryAidsHost {
public:
    virtual ~EntryAidsHost() = default;
    virtual const FormDefinition& form() const = 0;
    virtual std::string dataFolder() const = 0;           // the transcriptions' folder, ends with its separator
    virtual std::string transcriptionNumber() const = 0;  // 8 characters: the current transcription
    virtual std::string parishListPath() const = 0;       // the parish list the project setup found
    // True when this program may write transcription `number`'s database file in `dataFolder`
    // (it holds it for writing, or nobody does): its names file lies beside it and belongs to it.
    virtual bool transcriptionWritable(std::string_view number, std::string_view dataFolder) = 0;
    // The table view's column widths and columns, which the names file keeps with the names.
    virtual ColumnWidthTable& columnWidths() = 0;
    virtual ColumnChoiceTable& columnChoice() = 0;
    // Lets the user choose one of the lines in the selection list (dialog 223); false when the
    // dialog is left any other way than with OK or a double-click on a line.
    virtual bool chooseParishLine(const std::vector<std::string>& lines, std::string& chosen) = 0;
};

// Reads the names file of the current transcription (data folder + number + ".nam") into the
// learned names, the remember lists and the table view's columns, and makes that transcription
// the owner of the tables. No file yet (a new transcription): empty names and lists, owned by
// the transcription all the same, so that what it learns is saved under its own number. A
// damaged file: what could be read, and a message saying what was damaged. A file that cannot
// be read: a message, and the tables belong to no transcription, so the file is never written
// over with less than it holds. A transcription this program only shows (another program holds
// its database, or it cannot be written): the tables are read, and never written back.
void LOAD_NAMESLIST();
// Writes the tables into the owner's names file, in the owner's data folder as it was when the
// file was read, through a temporary file and a rename, and clears NamesChanged; a failed write
// is reported and leaves the old file as it was. Nothing is written when the tables have no owner,
// nor when this program may not write the owner's database: the names file belongs to the
// program that holds it, and what was typed where nothing could be saved stays out of it. The
// tables are then only shown, until the next opening reads the file again.
void SAVE_NAMESLIST();
// The current transcription is now `number` with its files in `dataFolder`: when the tables in
// hand changed and belong to another transcription (another number, or the same number in
// another folder), they are written beside their own transcription's file at once
// (SAVE_NAMESLIST), so that nothing learned waits for an exit under a transcription the user
// has left. They stay in hand until the next transcription's names file is read.
void keepNamesOfTranscriptionLeft(std::string_view number, std::string_view dataFolder);
// True when the tables in hand were read for transcription `number` with its files in `dataFolder`
// and may be written back there (false for tables only shown).
bool namesFileInHand(std::string_view number, std::string_view dataFolder);

// The sex letter for the first names (given blank-padded to 100 characters), from the
// definition's word lists and the learned names; blank when nothing knows them.
void FIND_SEX(char& sex, std::string_view firstNames);
// Learns (or unlearns, with a blank letter) the sex of the first word of the first names;
// NamesChanged is set when the learned names change.
void SET_SEX(std::string_view firstNames, char sex);

// Looks the parish up in the parish list (ParishListPath) and fills n answers with the list's
// column names and the values of the row found. A quiet look-up takes a row that the parish
// code confirms without asking; otherwise the user chooses among the matching rows in the
// selection list (223). False, with blank values, when the list cannot be opened or lacks a
// required column (both reported), when nothing matches, or when the user cancels.
bool LOOKUPSOGN(std::string_view name, int n, std::vector<ParishAnswer>& answers, bool quiet);

}  // namespace vurn
