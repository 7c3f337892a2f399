#pragma once
// The documentation records of the transcriptions: posts of the documentation part of the
// project base, entered on the documentation page (the fields of the group tagged "-DOC-").
// The program knows the fields it needs by their keywords (project/documentation_record.h).
//
//   lookupDocumentation(store, "K1234")  the record of K1234 shown on the page and kept in
//                                        DocumentationRecord (LOOKUPDOC)
//   setupDocumentation(store)            the page prepared when the start page opens it (SETUP_DOC)
//   acceptDocumentation(store)           the page checked and saved, appended while it holds a
//                                        new record (ACCEPT_DOC)
//   updateDocumentationRemarks(store)    group 1's remarks and code written back into the record
//                                        (UPDATE_DOC)
//
// ACCEPT_DOC and LOOKUPDOC are one-line wrappers over the installed store, in the window half
// (entry/command_routines.h).
#include <string>

#include "entry/project/documentation_record.h"
#include "store/store_state.h"

namespace vurn {

void setupDocumentation(StoreState& store);
bool acceptDocumentation(StoreState& store);
// LOOKUPDOC: true when a documentation record with that number exists (the number's first character and
// each stored number's are compared upper-cased). Every call clears the current post and
// sequence number of every group; a non-blank number opens the project base and leaves it open.
// The project base is read through the store state given (a look-up typed in a data group reads
// it through a state of its own, while the transcription's file stays open in the program's).
bool lookupDocumentation(StoreState& store, const std::string& number);
// LOOKUPDOC without its last step, the focus to the documentation page's first field: for the
// road that leaves the page, whose start page keeps the focus it comes up with.
bool takeStoredDocumentation(StoreState& store, const std::string& number);
void updateDocumentationRemarks(StoreState& store);

// The data folder of a documentation record, from its "Sti" value: the folder it names, ending
// with its separator, or the start folder when it is blank ("" -> the start folder,
// "/data/K9" -> "/data/K9/"). Whatever road makes a transcription current (the start-up, the
// documentation page's browsing, "Tilbage" and "Gem", "Oversigt", an extract, an import), its
// data folder comes from here, through the documentation record chosen.
std::string documentationDataFolder(const StoreState& store, const std::string& stiValue);

// The documentation record just read by the documentation page's browsing (the values being
// edited) becomes the current transcription's, as LOOKUPDOC makes the record it finds current:
// the DocumentationRecord, the data folder, the proof-reading flag, the image root.
void takeBrowsedDocumentation(StoreState& store);

// Whether the project base holds a documentation of `number` (its first character compared
// upper-cased); the documentation of the current transcription stays the current one.
bool documentationExists(StoreState& store, const std::string& number);

// What the stored documentation of `number` says of its transcription's data, read without
// making it current; nothing when there is no such documentation.
DocumentedData storedDocumentedData(StoreState& store, const std::string& number);

// The stored documentation of `number` with its "Sti" field set to `folder`, written over its
// post; false when it cannot be found or written (the store told why).
bool storeDocumentationFolder(StoreState& store, const std::string& number, const std::string& folder);

// The documentation's transcription number, as ACCEPT_DOC stores it: the text (8 characters),
// its first character upper-cased.
std::string documentationNumber(const std::string& typed);

}  // namespace vurn
