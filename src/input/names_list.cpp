// Nameslist: the names file of the current transcription and the sex of first names.
#include <filesystem>
#include <fstream>

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/replace_file.h"
#include "core/system_path.h"
#include "input/input_aids.h"
#include "input/input_state.h"
#include "input/names_file.h"

namespace vurn {
namespace {

// The tables the names file keeps, from their owners.
NamesTables currentTables(const InputState& input, EntryAidsHost& host) {
    return {input.NameSexTable, input.RememberLists, host.columnWidths(), host.columnChoice()};
}

void keepTables(NamesTables&& tables, InputState& input, EntryAidsHost& host) {
    input.NameSexTable = std::move(tables.learnedNames);
    input.RememberLists = std::move(tables.rememberLists);
    host.columnWidths() = tables.columnWidths;
    host.columnChoice() = std::move(tables.columnChoice);
}

SexWordLists sexWordLists(const InputState& input) {
    const FormDefinition& form = input.entryHost->form();
    return {form.SexWordsM, form.SexWordsK, form.SexWordsU};
}

// The first names as the callers give them: blank-padded to 100 characters.
std::string callersWidth(std::string_view firstNames) {
    return fixedWidth(firstNames, std::max(firstNames.size(), kSexNameWidth));
}

void tellUnreadable(const std::string& path) {
    WARN("Navnefilen " + path + " kan ikke l\xE6ses.\nNavne og huskelister, der l\xE6res nu, gemmes ikke, s\xE5 " +
         "filen ikke overskrives.");
}

}  // namespace

bool namesFileInHand(std::string_view number, std::string_view dataFolder) {
    const InputState& input = installed<InputState>();
    return sameText(input.NamesFileOwner, number) && input.NamesFileFolder == dataFolder && !input.NamesFileShownOnly;
}

void keepNamesOfTranscriptionLeft(std::string_view number, std::string_view dataFolder) {
    if (installed<InputState>().NamesChanged && !namesFileInHand(number, dataFolder)) SAVE_NAMESLIST();
}

void LOAD_NAMESLIST() {
    InputState& input = installed<InputState>();
    EntryAidsHost& host = *input.entryHost;
    const std::string transcription = host.transcriptionNumber();
    const std::string folder = host.dataFolder();
    keepNamesOfTranscriptionLeft(transcription, folder);
    NamesTables tables = currentTables(input, host);
    emptyNamesAndLists(tables);
    const std::string path = namesFilePath(folder, transcription);
    input.NamesFileFolder = folder;
    input.NamesFileShownOnly = !isBlank(transcription) && !host.transcriptionWritable(transcription, folder);
    std::error_code error;
    if (isBlank(transcription) || (!std::filesystem::exists(systemPath(path), error) && !error)) {
        keepTables(std::move(tables), input, host);
        input.NamesFileOwner = transcription;
        input.NamesChanged = false;
        return;
    }
    std::ifstream file(systemPath(path), std::ios::binary);
    NamesFileReading reading;
    if (file) {
        reading = readNamesFile(file, host.form(), tables);
    } else {
        reading.readFailed = true;
    }
    keepTables(std::move(tables), input, host);
    input.NamesChanged = false;
    if (reading.readFailed) {
        input.NamesFileOwner = fixedWidth("", 8);
        tellUnreadable(path);
        return;
    }
    input.NamesFileOwner = transcription;
    if (reading.damageCount > 0) WARN(namesFileDamageText(path, reading));
}

void SAVE_NAMESLIST() {
    InputState& input = installed<InputState>();
    EntryAidsHost& host = *input.entryHost;
    if (isBlank(input.NamesFileOwner)) return;
    if (input.NamesFileShownOnly || !host.transcriptionWritable(input.NamesFileOwner, input.NamesFileFolder)) {
        input.NamesFileShownOnly = true;
        return;
    }
    const std::string path = namesFilePath(input.NamesFileFolder, input.NamesFileOwner);
    const Status written = replaceFileContents(path, namesFileText(host.form(), currentTables(input, host)));
    if (!written.ok()) {
        WARN("Navnefilen " + path + " kunne ikke gemmes (" + written.message() + ").\nDen gamle fil er, som den var.");
        return;
    }
    input.NamesChanged = false;
}

void FIND_SEX(char& sex, std::string_view firstNames) {
    const InputState& input = installed<InputState>();
    sex = findSex(sexWordLists(input), input.NameSexTable, callersWidth(firstNames));
}

void SET_SEX(std::string_view firstNames, char sex) {
    InputState& input = installed<InputState>();
    if (learnSex(sexWordLists(input), input.NameSexTable, callersWidth(firstNames), sex) != SexLearning::Nothing) {
        input.NamesChanged = true;
    }
}

}  // namespace vurn
