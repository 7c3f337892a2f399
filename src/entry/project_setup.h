#pragma once
// The project setup and the start page's texts for the current transcription.
//
// PROJECTSETUP (projectSetup on the installed store; at start-up, and after an import) finds
// the parish list and shows its version, checks the project base (EditionCode + "Projekt.vdb"
// in the start folder), makes the current transcription valid against the documentation
// records (the documentation group's current record, else the first record), sets the start
// page's texts and buttons and checks the current transcription's file. No group is current
// afterwards; the project base is the open database.
//
// The start leaves that last check until its page has been drawn: the page shows at once
// however large the transcription, and a warning about a damaged file comes over the drawn page.
//   PROJECTSETUP(TranscriptionCheck::AfterTheFirstDrawing);   // VURN_INIT
//   ...the frame is drawn...
//   checkTranscriptionLeftForLater(store);                   // the start's last step
#include <functional>
#include <string>

#include "store/store_state.h"

namespace vurn {

enum class TranscriptionCheck { Now, AfterTheFirstDrawing };

void projectSetup(StoreState& store, TranscriptionCheck check);
// The whole-file check PROJECTSETUP left for later, now, and the start page's status line back
// to the source form that VURN_INIT showed there; nothing when no check waits.
void checkTranscriptionLeftForLater(StoreState& store);

// True when some data group after the first holds records in the current transcription's file;
// counts the records of every part into PostCounts, through a handle of its own (statistics.cpp).
// A missing file gives the note "Databasen er tom og klar til indtastning" and false.
bool ANYDATA();
// True when the current transcription's database file exists and ANYDATA finds records in it; a
// missing file is no data, without ANYDATA's note.
bool transcriptionHoldsData();

// The start page's captions of "&Indtastning" (1016) and "&Korrektur" (1151) for the current
// transcription, and its status line 1092 "Nu kan du indtaste data til ...".
void showTranscriptionCaptions();
void showReadyStatus();

// The start page names the current transcription, as far as its documentation was found
// (DocFound): the status line, the captions of "&Indtastning" and "&Korrektur", the database
// line (the data folder and the number), "Eksport" offered when the file holds data, and the
// commands of the transcription enabled; without documentation the status asks for it and those
// commands are disabled, the database line is blank and the three captions name no number. The
// caption of "Eksport" of a found transcription is the caller's: its form differs by road.
void showCurrentTranscription();

// Looks up the current transcription's documentation, and when it has none (deleted, or a new
// record never saved) while the project base, which is open, holds documentation, the first
// record's transcription becomes the current one and is looked up: as a start chooses, so that
// the start page, the settings written at the exit and the next start name the same one. True
// when a documentation was found; false with no documentation at all.
bool documentCurrentOrFirstTranscription(StoreState& store, const std::function<bool(const std::string&)>& lookUp);

// The start page's commands on the current transcription's records follow them as a new start
// would show them: "Statistik" once its documentation is found, "Eksport" once it holds data
// (the first records typed in a run are counted and exported without a restart).
void offerTranscriptionRecords();

// The whole-file check of database `name` through the store given (DATACHECK in store/data_check.h).
bool checkWholeFile(StoreState& store, const std::string& name);

}  // namespace vurn
