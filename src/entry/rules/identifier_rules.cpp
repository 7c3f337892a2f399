#include "entry/rules/identifier_rules.h"

#include "core/case_conversion.h"
#include "core/text.h"
#include "entry/rules/field_frame.h"

namespace vurn {
namespace {

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

DocIdEntry docIdEntry(std::string_view text, std::string_view currentNumber) {
    std::string number = lowcase(std::string(trim(text)));
    upperCaseAt(number, 0);
    const bool unchanged = sameText(number, currentNumber);
    return {std::string(trimRight(std::string_view(number).substr(0, 8))), unchanged};
}

DocIdFollowUp docIdAfterLookup(const DocLookup& lookup) {
    DocIdFollowUp followUp;
    if (!lookup.found) {
        if (!lookup.documentationPage) followUp.warning = "Denne indtastning kendes ikke";
        return followUp;
    }
    followUp.markFound = true;
    if (lookup.importRunning) {
        if (lookup.dataExist) {
            followUp.overwriteQuestion =
                "Der findes allerede data med dette indtastningsnummer - m\xE5 de overskrives?";
        } else {
            followUp.information = "Dokumentationen findes allerede, men uden data\rKontroll\xE9r ops\xE6tningen";
            followUp.hideImportButton = true;
        }
    } else if (lookup.dataExist && lookup.appending) {
        followUp.information = "Dokumentationen findes allerede\rKontroll\xE9r ops\xE6tningen";
        followUp.browse = true;
    }
    return followUp;
}

std::string exportCaption(std::string_view number) { return "&Eksport: " + std::string(trim(number)); }

std::string userIdEntry(std::string_view text) { return caps(std::string(trimRight(trim(text).substr(0, 6)))); }

bool userIdNeedsChoice(std::string_view id, bool userGroup, std::string_view obligatory) {
    return !userGroup && isBlank(id) && trimRight(obligatory) == "Ja";
}

UserIdFollowUp userIdAfterLookup(const UserLookup& lookup) {
    if (lookup.found) {
        if (!lookup.userGroup) return UserIdFollowUp::Remember;
        return lookup.newUserProfile ? UserIdFollowUp::RefuseUsedId : UserIdFollowUp::ShowProfile;
    }
    if (lookup.anonymousImport) return UserIdFollowUp::Remember;
    if (lookup.documentationGroup && !lookup.idBlank) return UserIdFollowUp::ChooseUser;
    return lookup.userGroup ? UserIdFollowUp::StartNewProfile : UserIdFollowUp::Remember;
}

std::string dataFolderProposal(std::string_view transcriptionNumber) {
    return isBlank(transcriptionNumber) ? "*.vdb" : std::string(trim(transcriptionNumber)) + ".vdb";
}

std::string folderOfChosenFile(std::string_view path) {
    std::size_t end = path.size();
    while (end > 0 && !isPathSeparator(path[end - 1])) --end;
    return std::string(path.substr(0, end));
}

std::string dataFolderText(std::string_view text) {
    std::string folder(trim(text));
    const bool slashesOnly = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
    if (folder.empty() || !isPathSeparator(folder.back())) folder += slashesOnly ? '/' : '\\';
    return folder;
}

std::vector<std::string> folderLevels(std::string_view folder) {
    const std::string_view path = trimRight(folder);
    std::vector<std::string> levels;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isPathSeparator(path[i])) levels.emplace_back(path.substr(0, i + 1));
    }
    return levels;
}

std::string skemaWord(std::string_view keyword) {
    const std::size_t blank = keyword.find(' ');
    if (blank == std::string_view::npos) return "";
    return std::string(trimRight(trimLeft(keyword.substr(blank + 1)).substr(0, 40)));
}

}  // namespace vurn
