#pragma once
// LOAD_HELP: reads the help file (program name + "hlp.csv") into the HelpStore at start-up,
// after the definition file, whose group titles name the help file's sections.
//
//   Hjælp til VURN_cenA;;;;Hjælpetekster 1.0          line 1: separator and version
//   Afsnit;Nr;Nøgle;Tekst                              heading line (after a line 1 "Hjælp...")
//   Generelt;1;Indtastning;Sådan bruges ...            general section, entries 1, 2, ...
//   Hovedvinduet;1;ZRV;Indtastningsnummeret ...        the section of group 1, one entry a field
//   ;2;Sogn;Sognet ...                                 blank column 1: the section goes on
//    ---------;;;                                      opens the reference section ...
//   Opslag;1;Sogn;Skriv sognets navn ...               ... whose entries field entries point to by key
//
// Until the first "*" section has been read, group sections must follow the definition's group
// order (order mode); the first word of the section name must stand in the next group's title.
// A "*" section is stored in every section; after it, sections are found by the group title they
// begin (search mode). Entries must be numbered 1, 2, 3 ... without gaps.
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "app/help/help_store.h"
#include "core/status.h"

namespace vurn {

// Reads the help file's bytes (cp1252) into store, using the group titles of definition.
// Ok when the file was read to its end; otherwise the reason the load failed (already shown
// with WARN, like every warning the load goes on after).
Status loadHelp(std::string_view bytes, const FormDefinition& definition, HelpStore& store);

// The classic contract: finds the help file beside the program or in the current folder,
// reads it with loadHelp and answers true when it was read to its end.
bool LOAD_HELP(std::string_view programFolder, std::string_view programName, const FormDefinition& definition,
               HelpStore& store);

}  // namespace vurn
