#include "core/io_status.h"

#include <set>

#include "core/message_boxes.h"
#include "core/text.h"

namespace vurn {
namespace {

std::set<int>& connectedUnits() {
    static std::set<int> units;
    return units;
}

}  // namespace

void connectUnit(int unitNumber) { connectedUnits().insert(unitNumber); }

void disconnectUnit(int unitNumber) { connectedUnits().erase(unitNumber); }

bool isUnitConnected(int unitNumber) { return connectedUnits().count(unitNumber) != 0; }

std::string iostatErrorText(int unitNumber, int status, std::string_view routineName) {
    if (status == 0) return {};
    if (!isUnitConnected(unitNumber)) return "File " + decimal(unitNumber) + " is not opened";
    return "File " + decimal(unitNumber) + " - IOSTAT error #" + decimal(status) + " in " +
           std::string(trimRight(routineName));
}

void IOSTAT_ERROR(int unitNumber, int status, std::string_view routineName) {
    const std::string text = iostatErrorText(unitNumber, status, routineName);
    if (!text.empty()) WARN(text);
}

}  // namespace vurn
