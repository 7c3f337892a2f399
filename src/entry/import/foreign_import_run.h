#pragma once
// The two last steps of a foreign-file import, run from the import panel's OK button: the
// window half of interchange/foreign_import.h, which gives the run the panel, the progress
// window, the log and the transcription's files.
//
// convertImportFile (phase 8) writes the import file, with the column names as a header and the
// import rules applied, to a new semicolon file beside it: liste.csv becomes liste[ny].csv.
//
// importForeignFile (phase 5) asks about unmapped obligatory fields, appends the set-up log,
// creates the transcription's new database with its group 1 record, imports every record of the
// import file into the target group and returns to the start page.
#include "platform/dialog_layer.h"

namespace vurn {

void convertImportFile(DialogRecord& panel);
void importForeignFile(DialogRecord& panel);

}  // namespace vurn
