#pragma once
// The record store's own messages (cp1252). Damage found in a file is reported as
// "Problem i databasen - " + what was found + " (i " + routine + ")"; repairs made on the way
// collect as Notices that the upper-case routine shows when the call is over.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"

namespace vurn {

// Warnings about repairs made during a call, in the order they were made.
using Notices = std::vector<std::string>;

namespace message {
inline constexpr std::string_view kLoopingReadData = "Looping during Read_Data";
inline constexpr std::string_view kBrokenEndAppend =
    "Problem i databasen - fejl slutlink (i WriteRecord / Append) repareret";
inline constexpr std::string_view kBrokenEndInsert =
    "Problem i databasen - fejl slutlink (i WriteRecord / Insert) repareret";
inline constexpr std::string_view kIllegalAccess = "Illegal database access: ";
inline constexpr std::string_view kConverting = "Databasen konverteres";
inline constexpr std::string_view kConverted = "Databasen er konverteret";
inline constexpr std::string_view kCannotConvert = "Databasen passer ikke til skemaet og kan ikke konverteres her";
inline constexpr std::string_view kDamagePrefix = "Problem i databasen - ";
inline constexpr std::string_view kFreeListDropped =
    "Problem i databasen - listen over frie blokke er \xF8" "delagt; nye blokke tages fra filens ende";
// Backups and restore.
inline constexpr std::string_view kBackupOldestKept =
    "Problemer med sikkerhedskopien - den \xE6ldste kan ikke slettes - fjern skrivebeskyttelsen";
inline constexpr std::string_view kRestoreQuestion = "Skal jeg genskabe databasen fra backup: ";
inline constexpr std::string_view kKeepExisting = "Jeg forts\xE6tter med den eksisterende base";
inline constexpr std::string_view kRestoreFailed =
    "Kopieringen lykkedes desv\xE6rre ikke\rJeg forts\xE6tter med den eksisterende base";
inline constexpr std::string_view kRestoredNotRepaired = "Fejl i Databasen er ikke blevet korrigeret";
// A database that was removed while it was open, could not be put back, and is closed now.
inline constexpr std::string_view kClosedUnkept =
    "Databasen lukkes nu; hvad der kun var gemt i den \xE5" "bne fil, er tabt - se Sikkerhedskopier p\xE5 "
    "startsiden, og kald p\xE5 hj\xE6lp";
// Conversion.
inline constexpr std::string_view kConversionProblem = "Jeg har problemer med konvertering af databasen";
inline constexpr std::string_view kOldDatabaseInTheWay =
    "Problemer med konverteringen - den gamle kan ikke slettes - fjern skrivebeskyttelsen";
}  // namespace message

// An old part with posts that the conversion could not give to any group; its posts are kept
// in the copy of the old file.
std::string partNotConvertedMessage(std::string_view partId, std::int32_t postCount, std::string_view keptCopy);

// "Problemer med sikkerhedskopien - LastError= " and the operating system's error number.
std::string backupFailedMessage(int error);

// "Forkert tællingstype: "<code>" jeg forventer "<id>" skal jeg forsøge at reparere?"
std::string wrongCensusQuestion(std::string_view censusCode, std::string_view groupId);
// The census repair left undone: the documentation names census <named>, the file's records
// are of census <expected>.
std::string censusNotRepairedMessage(std::string_view named, std::string_view expected);
// "Forbindelse afbrudt til <title> på grund af fejl - kontroller"
std::string linkCutMessage(std::string_view groupTitle);
// "Krydsreference rettet - check <title>"
std::string crossReferenceFixedMessage(std::string_view groupTitle);
// The file is shorter than its header says: last lowered to the blocks present.
std::string lastLoweredMessage(std::int32_t oldLast, std::int32_t newLast);
// The header's last lies among the part heads or below blocks that hold records: raised.
std::string lastRaisedMessage(std::int32_t oldLast, std::int32_t newLast);
// The header's number of parts differs from the part heads the file holds (the form's): set right.
std::string partCountRepairedMessage(std::int32_t stored, std::int32_t parts);
// A post whose packed text does not fit the 5000 characters of a post.
std::string postTooLongMessage(std::int32_t packedLength);

// Why a file operation failed, in words a transcriber understands: the error number of the
// operating system (EACCES: "der er ikke skriveadgang til filen eller mappen").
std::string fileErrorText(int error);
// A database another program holds for writing: "Databasen <path> er i brug af et andet program
// (<holder>)." (the holder left out when the system cannot say who it is), a line break, and
// what follows for the user: "Databasen /data/12345678.vdb er i brug af et andet program
// (VURN_cenA, proces 4711).\rJeg viser, hvad den indeholder, men ...".
std::string fileInUseMessage(std::string_view path, std::string_view holder, std::string_view consequence);
// "Jeg kan ikke gemme i <path>: <why>." and that the record is not saved. A database open for
// reading only because another program holds it names that program, as the open did
// ("filen er i brug af et andet program (VURN_cenA, proces 4711)"); else it says just that it
// is open for reading only (the file is write-protected); one that is not open says so.
// `holder` is the program that holds the file, empty when none is known.
std::string unsavedMessage(std::string_view path, bool open, bool readOnly, std::string_view holder, int error);

// Damage found at a block: Status::corruption with the text that follows "Problem i databasen - ".
Status blockOutsideFile(std::int32_t block);
Status blockIsNoPost(std::int32_t block);
Status chainLoops(std::int32_t block);
Status damagedHeader(std::int32_t nParts, std::int32_t last);
// A walk of READ_DATA that came round again: "Looping during Read_Data", status -1.
Status loopingStatus();
bool isLooping(const Status& status);

// Shows a failed store call: an I/O error with IOSTAT_ERROR on the unit (when reportIo), damage
// with "Problem i databasen - ... (i routine)", any other refusal with its own text (a
// cancelled call shows nothing).
void reportFailure(const Status& status, int unitNumber, std::string_view routine, bool reportIo = true);
// Shows each notice with WARN.
void showNotices(const Notices& notices);

}  // namespace vurn
