#pragma once
// The rules of fields that identify something or describe the source as a whole: the
// transcription number ("DocID"), user ids ("UserID", "CorrID"), the data folder ("Sti") and
// the census form ("Skema ..."). The look-ups they need (LOOKUPDOC, ANYDATA, LOOKUPUSER,
// SELECTUSER) and the folder creation belong to the window half; these functions say what to
// look up and what to do with the answer.
#include <string>
#include <string_view>
#include <vector>

namespace vurn {

// ---- Transcription number (keyword "DocID") ----

struct DocIdEntry {
    std::string number;  // the typed number, lower-cased with its first character upper-cased,
                         // cut to 8 characters: "k1234" -> "K1234"
    bool unchanged = false;  // it is the current TranscriptionNumber: nothing else happens (Leave)
};
// Otherwise TranscriptionNumber := number, the window shows it, and LOOKUPDOC looks it up.
DocIdEntry docIdEntry(std::string_view text, std::string_view currentNumber);

// What the window half knows after LOOKUPDOC.
struct DocLookup {
    bool found = false;           // the number has a documentation record
    bool dataExist = false;       // its database file (Data_Path + number + ".vdb") exists and
                                  // ANYDATA answers true; asked only when found
    bool importRunning = false;   // ImportRunning
    bool appending = false;       // EditMode(g) is RecordMode::append
    bool documentationPage = false;  // g is the documentation or the import-documentation group
};

// What the window half does then; the rule ends with Remember in every case.
struct DocIdFollowUp {
    bool markFound = false;          // the documentation-found flag := true; the start page enables
                                     // 1016 and 1103, sets 30020 to dataExist and captions it
                                     // exportCaption(number); then LOOKUPDOC again and every field
                                     // of g shows its loaded value (trimmed)
    std::string overwriteQuestion;   // ASK_YN; on yes the import panel shows
                                     // kImportPanelFinishText in 1166 and hides 1167
    std::string information;         // TELL
    bool hideImportButton = false;   // the import panel hides 1167 ("Udfør")
    bool browse = false;             // EditMode(g) := RecordMode::browse and SETUP_NAVIGATION(g)
    std::string warning;             // WARN; the window then shows "---"
};
DocIdFollowUp docIdAfterLookup(const DocLookup& lookup);

// The caption of the start page's export button for a found number: "&Eksport: K1234".
std::string exportCaption(std::string_view number);
inline constexpr const char* kImportPanelFinishText = "N\xE5r dokumentationen er udfyldt sluttes med [OK]";

// ---- User ids (keywords "UserID", "CorrID") ----

// The current user id: the first 6 characters of the typed text, upper-cased ("ab12" ->
// "AB12"); when userIdNeedsChoice says so, SELECTUSER picks it instead, upper-cased as well.
// The window shows it, and LOOKUPUSER looks it up.
std::string userIdEntry(std::string_view text);
// Outside the user page a blank id in an obligatory field ("Ja") is picked from the user list.
bool userIdNeedsChoice(std::string_view id, bool userGroup, std::string_view obligatory);

// What the window half knows after LOOKUPUSER.
struct UserLookup {
    bool found = false;              // the id has a user profile
    bool userGroup = false;          // g is the user group
    bool documentationGroup = false; // g is the documentation group
    bool newUserProfile = false;     // NewUserProfile
    bool anonymousImport = false;    // AnonymousImport
    bool idBlank = false;            // the id is blank
};

enum class UserIdFollowUp {
    Remember,         // nothing more
    RefuseUsedId,     // WARN kUsedIdWarning, the window is emptied, the current user id blanked; KeepFocus
    ShowProfile,      // every field of the user page shows its loaded value (trimmed); Remember
    ChooseUser,       // the id is blanked, SELECTUSER picks one, upper-cased, shown; Remember
    StartNewProfile,  // NewUserProfile := true; Remember
};
UserIdFollowUp userIdAfterLookup(const UserLookup& lookup);
inline constexpr const char* kUsedIdWarning = "Denne id er allerede brugt";

// ---- Data folder (keyword "Sti") ----

// A blank field, left with the keyboard, asks for the folder with SAVE_FILEW_O: title
// kDataFolderDialogTitle, filter kDataFolderDialogFilter, proposed name dataFolderProposal; a
// cancelled dialog (or a blank field left otherwise) ends with Leave. The folder of the chosen
// file (folderOfChosenFile), or the typed text, then goes through dataFolderText.
inline constexpr const char* kDataFolderDialogTitle = "Udpeg Datafolder ";
inline constexpr const char* kDataFolderDialogFilter = "VURN_datafolder|*.vdb||";
std::string dataFolderProposal(std::string_view transcriptionNumber);
// Drive and folder of a chosen file, with the separator that ends it: "D:\arkiv\K1234.vdb" ->
// "D:\arkiv\".
std::string folderOfChosenFile(std::string_view path);

// The folder text ending with a separator, unless it ends with "\" or "/" already: "/" when the
// text is written with "/" only ("/home/vurn/data" -> "/home/vurn/data/"), else "\". The window
// shows it and it becomes Data_Path. Then each of folderLevels is created when missing; a
// failure gives kForbiddenPathWarning and KeepFocus; otherwise Remember.
std::string dataFolderText(std::string_view text);
// Every level of a folder path, from the first separator to the last:
//   "D:\arkiv\nye\" -> "D:\", "D:\arkiv\", "D:\arkiv\nye\"
std::vector<std::string> folderLevels(std::string_view folder);
inline constexpr const char* kForbiddenPathWarning = "Stien indeholder forbudte tegn - brug Gennemse...";

// ---- Census form (keyword "Skema ...", outside the data groups) ----

// A blank field ends with Remember. Otherwise ASK_DELE(window, one part, dialog forced), then
// SkemaWord := skemaWord(keyword) and SKEMA_TYPE(SourceForm); Remember.
// "Skema Land Købstad" -> "Land Købstad" (at most 40 characters).
std::string skemaWord(std::string_view keyword);

}  // namespace vurn
