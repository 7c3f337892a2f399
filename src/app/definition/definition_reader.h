#pragma once
// READ_DEFS: reads the definition file (program name + "def.csv") into the FormDefinition, once,
// at start-up.
//
// The file, one record a line, items separated by ';', ',' or TAB (the first of them that line 1
// holds four of in a row):
//
//   VURN_cenA for folketællinger;Folketælling;;;;Definition 1.0 - 2025      line 1, the header
//   Skema;Nr;Ledetekst;Type;Længde;Obl;Tabel;Nøgleord;Layout;Kolonne;Alt.   the column headings
//   CEN-1845;1;Løbenr.;Tal;6;;Ja;Auto;...                                    field 1 of group 1
//   CEN-1845;2;Navn;;40;Ja;Ja;Abc;...                                        field 2 of group 1
//   Bruger;0;Brugere;-USER-                                                  group header line
//   -----;0;af von de;;;;;abc                                                list line (anywhere)
//
// Line 1 must begin with the program's own name and hold " for "; the heading line must begin
// "Skema;". A group's lines stand together, numbered 1, 2, 3 ... without gaps; a group whose
// first line has the number 0 is a special page (users, documentation, import documentation),
// and the first of them ends the transcription groups. At most 50 groups of 60 fields.
//
// Every problem is shown with WARN as it is met. A structural error stops the reading; the
// definition is then rejected, and so is a definition whose heading line does not begin
// "Skema;" (without a message of its own).
//
// After the reading the caller sets the table view's current group to 0 and blanks the
// transcription number, and the table view takes each group's defaultTableColumns as its
// starting columns; those belong to their own units of state.
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "core/status.h"

namespace vurn {

// Reads the definition from the file's bytes (cp1252) into definition, which it first clears
// and then fills as far as it gets. programName is the running program's name (VURN_cenA),
// which line 1 must begin with. Ok when the definition is accepted; otherwise the reason.
Status readDefinition(std::string_view bytes, std::string_view programName, FormDefinition& definition);

// The classic contract: reads the file at path (through file unit `unit`, which shows in I/O
// error reports) with readDefinition; true when the definition is accepted. A file that cannot
// be found or opened is reported with the program's folder and name.
bool READ_DEFS(int unit, const std::string& path, std::string_view programFolder, std::string_view programName,
               FormDefinition& definition);

}  // namespace vurn
