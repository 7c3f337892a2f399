#include "app/shell/neighbour_seams.h"

#include "app/shell/not_yet_available.h"

namespace vurn {

NeighbourSeams wiredNeighbourSeams() {
    NeighbourSeams seams;
    seams.VURN_BACKUPLIST = commandNotYetAvailable;
    seams.VURN_BACKUPINIT = commandNotYetAvailable;
    return seams;
}

}  // namespace vurn
