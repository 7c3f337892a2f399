#pragma once
// I/O units and the one report of a failed I/O statement.
//
// Files are known by unit numbers that show in the reports: 1 the definition and help files,
// 3 the open database, 4 the log, 8 the second database of an extract, 9 the new file of a
// conversion, 10 the statistics' own reading. Whoever opens a file on a unit says so with
// connectUnit and disconnectUnit when it closes it, so the report can tell a failed statement
// on an open file from a statement on a unit that is not open.
//
//   IOSTAT_ERROR(3, -1, "ReadRecord")  ->  WARN "File 3 - IOSTAT error #-1 in ReadRecord"
//   IOSTAT_ERROR(8,  5, "Read_Data_x") ->  WARN "File 8 is not opened"   (unit 8 not connected)
//   IOSTAT_ERROR(3,  0, ...)           ->  nothing
#include <string>
#include <string_view>

namespace vurn {

namespace unit {
constexpr int kDefinition = 1;
constexpr int kDatabase = 3;
constexpr int kLog = 4;
constexpr int kExtractDatabase = 8;
constexpr int kConversionTarget = 9;
constexpr int kStatistics = 10;
}  // namespace unit

// The I/O status of a read that met the end of the file: the end of a text file, or a block of a
// database file that does not lie wholly inside it.
constexpr int kEndOfFileStatus = -1;

void connectUnit(int unitNumber);
void disconnectUnit(int unitNumber);
bool isUnitConnected(int unitNumber);

// The text IOSTAT_ERROR shows (empty for status 0).
std::string iostatErrorText(int unitNumber, int status, std::string_view routineName);
// Warns about a failed I/O statement; never changes the status and never stops the program.
void IOSTAT_ERROR(int unitNumber, int status, std::string_view routineName);

}  // namespace vurn
