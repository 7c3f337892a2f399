// The one place where the store's upper-case routines reach the installed store: each is a
// one-line wrapper that hands storeState() to the lower-case function that does the work, which
// takes its store as an argument. Their contracts stand with their declarations (base_io.h,
// backup.h, convert_base.h, data_check.h, field_packing.h, read_record.h, write_record.h).
#include "store/backup.h"
#include "store/base_io.h"
#include "store/convert_base.h"
#include "store/data_check.h"
#include "store/field_packing.h"
#include "store/read_record.h"
#include "store/store_state.h"
#include "store/write_record.h"

namespace vurn {

// base_io.h
bool OPEN_BASE(int unitNumber, const std::string& name, bool projectBase, const std::string& mode) {
    return openBase(storeState(), unitNumber, name, projectBase, mode);
}
bool INIT_BASE(int, bool projectBase, const std::string&) { return initBaseAndIndex(storeState(), projectBase); }
bool LOAD_BASE(int, bool projectBase) { return loadBaseAndReport(storeState(), projectBase); }
bool CLOSE_BASE(int) { return closeBase(storeState()); }

// backup.h
void BACKUP(const std::string& folder, const std::string& name) {
    backupDatabaseAndReport(*storeState().fileOps, folder, name);
}

// convert_base.h
bool CONVERT_BASE(int, const std::string& name, const std::string& censusType) {
    return convertBaseAndReport(storeState(), name, censusType);
}

// data_check.h
bool DATACHECK(const std::string& name) { return dataCheck(storeState(), name); }

// field_packing.h
void PACKFIELDS(int group, std::string& text, std::int32_t& packedLength, bool keepAll) {
    packCurrentFields(storeState(), group, text, packedLength, keepAll);
}
void UNPACKFIELDS(int group, const std::string& text) { unpackCurrentFields(storeState(), group, text); }
void UNPACKFIELDS_X(int group, const std::string& text) { unpackSecondFields(storeState(), group, text); }

// read_record.h
void READRECORD_X(std::int32_t& status, int group, std::int32_t block) {
    readExtractRecordAndReport(storeState(), status, group, block);
}
void READ_DATA_X(std::int32_t& status, int group, std::int32_t seq) {
    readExtractDataAndReport(storeState(), status, group, seq);
}

// write_record.h
bool DELETE_RECORD(std::int32_t post, std::int32_t group) { return deleteRecordAndReport(storeState(), post, group); }
void FREE_RECORD(std::int32_t& status, std::int32_t block) { freeRecord(storeState(), status, block); }

}  // namespace vurn
