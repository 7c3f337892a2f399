#pragma once
// The texts and names of the project base and the start page: the captions of the entry
// buttons, the status line, the parish list's version, the database file of a transcription
// and which numbers may name one, the made-up user id, and the messages of the page checks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "entry/project/documentation_record.h"

namespace vurn {

inline constexpr char kCR = '\r';

// Caption leads of the start page's three transcription buttons.
inline constexpr std::string_view kEntryCaptionLead = "&Indtastning: ";
inline constexpr std::string_view kProofCaptionLead = "&Korrektur: ";
inline constexpr std::string_view kExportCaptionLead = "&Eksport: ";
// Their captions while no transcription is documented, as the start page first shows them.
inline constexpr const char* kEntryCaptionUnnamed = "&Indtastning etc.";
inline constexpr const char* kProofCaptionUnnamed = "Korrektur";
inline constexpr const char* kExportCaptionUnnamed = "Eksport";

// lead + number + CR + parish + CR + period, each part without trailing blanks:
//   "&Indtastning: K1234\rRibe\r1801"
std::string transcriptionCaption(std::string_view lead, std::string_view number, std::string_view parish,
                                 std::string_view period);

// "Nu kan du indtaste data til K1234\r eller vælge en anden indtastning ved tryk på Dokumentation"
std::string readyForEntryStatus(std::string_view number);
inline constexpr const char* kFillInDocumentationStatus = "Nu skal du udfylde dokumentationen";

// The version text of a parish list's first line (read as 100 characters): what follows its
// last ";", else its last TAB, else its last ","; the whole line when it has none of them.
std::string parishListVersion(std::string_view firstLine);

// A transcription's database file: the data folder (ending with its separator) followed by the
// trimmed number and ".vdb".
std::string transcriptionDatabasePath(std::string_view dataFolder, std::string_view number);

// The question when a transcription's database is not where its documentation says data were
// typed: the path, what the documentation says, and the ways on (Yes: the backup copies, No:
// another folder, Cancel: back to the start page). For K1845 with 9 records, exported:
//   "Databasen /data/K1845.vdb findes ikke.\rDokumentationen af K1845 siger, at der er indtastet
//    9 poster, og at den er eksporteret 20261212 22:10.\rJeg opretter ikke en ny, tom database i
//    dens sted.\r\rJa: v\xE6lg en sikkerhedskopi ...\rNej: ...\rAnnuller: ..."
std::string missingDatabaseQuestion(std::string_view path, std::string_view number, const DocumentedData& data);
// "Der er ingen K1845.vdb i /media/usb/ - databasen er ikke fundet"
std::string databaseNotInFolderMessage(std::string_view folder, std::string_view number);

// A number names a file in the data folder only when it holds no path separator ("/", "\"),
// no drive colon, no ".." and no character a file name cannot hold (control characters,
// * ? " < > |). A blank number names no transcription at all.
bool isUsableTranscriptionNumber(std::string_view number);
// "Indtastningsnummeret K/12 kan ikke bruges som navn på en fil i datamappen"
std::string unusableNumberMessage(std::string_view number);

// What an extract takes of a part of `count` posts: the run first..last, or, when that is the
// whole part, all of its posts (one post named in the singular). The question for the new
// number, and the new transcription's source remark, begin with it:
//   (2, 2, 4)  -> "Posterne mellem nr. 2 og nr. 2 i CEN-1845 i indtastningen K1845"
//   (1, 4, 4)  -> "Alle 4 poster med CEN-1845 i indtastningen K1845"
//   (1, 1, 1)  -> "Den ene post med CEN-1845 i indtastningen K1845"
std::string extractedPostsText(std::int32_t first, std::int32_t last, std::int32_t count, std::string_view partLabel,
                               std::string_view number);

// "Manglende obligatoriske data - felt nr.  7 - " + the label padded to 80 characters.
std::string missingFieldMessage(int field, std::string_view label);

// The id made from a name: the first letters of its first three words, upper-cased (Latin-1
// letters included), 6 characters blank-padded: "Anna Marie Berg Holm" -> "AMB   ". Only the
// first 30 characters of the name count; a name that begins with a blank gives an id that
// begins with a blank.
std::string userIdFromName(std::string_view name);
// An id that no profile has yet: the id itself, else the id followed by 2, 3, ... (cut so that
// it stays within 6 characters): "AMB" taken -> "AMB2". Blank when every variant is taken.
std::string unusedUserId(std::string_view id, const std::function<bool(const std::string&)>& taken);

}  // namespace vurn
