#include "app/shell/neighbour_seams.h"

#include "app/backup/backup_window.h"
#include "store/backup.h"
#include "store/store_state.h"

namespace vurn {

NeighbourSeams wiredNeighbourSeams() {
    NeighbourSeams seams;
    seams.VURN_BACKUPLIST = VURN_BACKUPLIST;
    seams.VURN_BACKUPINIT = VURN_BACKUPINIT;
    seams.BACKUP = [](const std::string& dataFolder, const std::string& transcriptionNumber) {
        backupDatabaseAndReport(*storeState().fileOps, dataFolder, transcriptionNumber);
    };
    return seams;
}

}  // namespace vurn
