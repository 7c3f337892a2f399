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

namespace vurn {

// True when a documentation record with that number exists (the number's first character and
// each stored number's are compared upper-cased). Every call clears the current post and
// sequence number of every group; a non-blank number opens the project base and leaves it open.
bool LOOKUPDOC(const std::string& number);
void SETUP_DOC();
bool ACCEPT_DOC();
void UPDATE_DOC();

// The documentation's transcription number, as ACCEPT_DOC stores it: the text (8 characters),
// its first character upper-cased.
std::string documentationNumber(const std::string& typed);

}  // namespace vurn
