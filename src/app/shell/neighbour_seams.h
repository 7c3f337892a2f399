#pragma once
// Routines of neighbouring pieces of the program that the shell calls or wires but that are
// built beside it: the rolling backups of the record store (the BACKUP at exit and the backup
// list's two dialog callbacks), the relayout of the frame after a size change, the whole-file
// check the start page runs, and the names file and remember lists of the entry aids. Each is wired
// in one place, wiredNeighbourSeams(); until a piece is there its seam holds the honest
// stand-in: a callback that tells the user the command is not yet available, or no routine at
// all (nothing is called).
#include <functional>
#include <string>

#include "platform/dialog_layer.h"

namespace vurn {

struct NeighbourSeams {
    DialogCallback VURN_BACKUPLIST = nullptr;  // the start page's button 30018 "Sikkerhedskopier"
    DialogCallback VURN_BACKUPINIT = nullptr;  // INIT and DESTROY of the backup list, dialog 230
    // BACKUP(data folder, transcription number): the rolling backup of the transcription's
    // database file, made at a regular exit.
    std::function<void(const std::string& dataFolder, const std::string& transcriptionNumber)> BACKUP;
    // VURN_RESIZING: arms the relayout of the frame after a size change.
    std::function<void()> VURN_RESIZING;
};

// The seams as this build wires them.
NeighbourSeams wiredNeighbourSeams();

}  // namespace vurn
