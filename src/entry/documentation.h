#pragma once
// The documentation records of the transcriptions: posts of the documentation part of the
// project base, entered on the documentation page (the fields of the group tagged "-DOC-").
// The program knows the fields it needs by their keywords (project/documentation_record.h).
//
//   LOOKUPDOC("K1234")   the record of K1234 shown on the page and kept in DocumentationRecord
//   SETUP_DOC()          the page prepared when the start page opens it
//   ACCEPT_DOC()         the page checked and saved (appended while it holds a new record)
//   UPDATE_DOC()         group 1's remarks and code written back into the record
#include <string>

#include "store/store_state.h"

namespace vurn {

void SETUP_DOC();
bool ACCEPT_DOC();
// LOOKUPDOC reading the project base through the store state given (a look-up typed in a data
// group reads it through a state of its own, while the transcription's file stays open in the
// program's).
bool lookupDocumentation(StoreState& store, const std::string& number);
void UPDATE_DOC();

// The documentation's transcription number, as ACCEPT_DOC stores it: the text (8 characters),
// its first character upper-cased.
std::string documentationNumber(const std::string& typed);

}  // namespace vurn
