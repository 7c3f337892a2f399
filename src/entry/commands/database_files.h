#pragma once
// The database files the entry window works on. One is open at a time: the project base for the
// user and documentation groups, the transcription's own file for the data groups; opening the
// other closes the open one first. A file is created only when it does not exist; an existing
// file that cannot be opened is never replaced. A file or folder that cannot be written, or a
// file another program holds for writing, is said so once, naming the file and why; an
// existing file is then opened for reading, so that what it holds is shown.
#include <optional>
#include <string>

#include "store/store_state.h"

namespace vurn {

// The project base made the open database of the store (opened, or created when it does not
// exist); true when it is open afterwards.
bool openProjectBase(StoreState& store);
// The current transcription's file made the open database, in the same way; false (with a
// message) when its number cannot name a file in the data folder, or without one when no
// transcription is chosen or the file cannot be opened.
bool openTranscriptionFile(StoreState& store);
// True while the open database is open for reading only: held by another program, write-protected,
// or the copy the store kept aside when it gave way to another program. Nothing can be saved in
// it, so the entry offers no command that writes.
bool openDatabaseShownOnly(const StoreState& store);
// Closes the current transcription's database when it is open for reading only, so that the
// next opening reaches the file its path names: for writing once nobody else holds it, shown
// and told while another program does.
void letGoOfTranscriptionShownOnly(StoreState& store);
// True while the project base is the open database.
bool isProjectBaseOpen(const StoreState& store);
// The current transcription's database file path, when its number can name a file.
std::optional<std::string> transcriptionFile();
// The records of every part of a transcription's database file into PostCounts (all 0 first);
// false when the file cannot be read.
bool countTranscriptionPosts(const StoreState& store, const std::string& path);

}  // namespace vurn
