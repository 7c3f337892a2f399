#pragma once
// The database of a transcription that an import makes: created new in the data folder, with
// its group 1 record, which repeats items of the transcription's documentation.
//
//   switch (createTranscriptionDatabase("K1845", "K1845", entryState().Doc)) {
//       case NewTranscription::Created: ...            // the database is open, group 1 current
//       case NewTranscription::NotCreated: ...         // nothing made; the caller tells why
//       case NewTranscription::GroupOneNotWritten: ... // the file exists, open, without its record
//   }
#include <string>

#include "core/form_definition.h"
#include "entry/project/documentation_record.h"
#include "interchange/package_import.h"
#include "store/store_state.h"

namespace vurn {

// The group 1 record of transcription `number`: every field whose keyword names an item of the
// documentation (groupOneItem) gets that item's text without trailing blanks, the "ZRV" field
// the number; the other fields are blank.
FieldValues groupOneValues(const GroupDefinition& groupOne, const DocumentationRecord& doc, const std::string& number);

// Closes the open database, creates `fileName` (without ".vdb") in the data folder, replacing a
// file of that name, and appends the group 1 record of `number`. Every group's cursor starts
// afresh. The caller asks before it lets an existing file be replaced.
NewTranscription createTranscriptionDatabase(StoreState& store, const std::string& fileName, const std::string& number,
                                             const DocumentationRecord& doc);

}  // namespace vurn
