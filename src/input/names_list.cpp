// Nameslist: the names file of the current transcription and the sex of first names.
#include <filesystem>
#include <fstream>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/replace_file.h"
#include "entry/commands/entry_states.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "input/names_file.h"

namespace vurn {
namespace {

// The tables the names file keeps, from their owners.
NamesTables currentTables(const InputState& input, const EntryState& entry) {
    return {input.NameSexTable, input.RememberLists, entry.ColumnWidths, entry.TableColumns};
}

void keepTables(NamesTables&& tables, InputState& input, EntryState& entry) {
    input.NameSexTable = std::move(tables.learnedNames);
    input.RememberLists = std::move(tables.rememberLists);
    entry.ColumnWidths = tables.columnWidths;
    entry.TableColumns = std::move(tables.columnChoice);
}

SexWordLists sexWordLists() {
    const FormDefinition& form = installed<ShellState>().definition;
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

void LOAD_NAMESLIST() {
    const FormDefinition& form = installed<ShellState>().definition;
    EntryState& entry = installed<EntryState>();
    InputState& input = installed<InputState>();
    NamesTables tables = currentTables(input, entry);
    emptyNamesAndLists(tables);
    const std::string path = namesFilePath(entry.DataFolder, entry.TranscriptionNumber);
    std::error_code error;
    if (isBlank(entry.TranscriptionNumber) || (!std::filesystem::exists(path, error) && !error)) {
        keepTables(std::move(tables), input, entry);
        input.NamesFileOwner = entry.TranscriptionNumber;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    NamesFileReading reading;
    if (file) {
        reading = readNamesFile(file, form, tables);
    } else {
        reading.readFailed = true;
    }
    keepTables(std::move(tables), input, entry);
    input.NamesChanged = false;
    if (reading.readFailed) {
        input.NamesFileOwner = fixedWidth("", 8);
        tellUnreadable(path);
        return;
    }
    input.NamesFileOwner = entry.TranscriptionNumber;
    if (reading.damageCount > 0) WARN(namesFileDamageText(path, reading));
}

void SAVE_NAMESLIST() {
    const FormDefinition& form = installed<ShellState>().definition;
    const EntryState& entry = installed<EntryState>();
    InputState& input = installed<InputState>();
    if (isBlank(input.NamesFileOwner)) return;
    const std::string path = namesFilePath(entry.DataFolder, input.NamesFileOwner);
    const Status written = replaceFileContents(path, namesFileText(form, currentTables(input, entry)));
    if (!written.ok()) {
        WARN("Navnefilen " + path + " kunne ikke gemmes (" + written.message() + ").\nDen gamle fil er, som den var.");
        return;
    }
    input.NamesChanged = false;
}

void FIND_SEX(char& sex, std::string_view firstNames) {
    sex = findSex(sexWordLists(), installed<InputState>().NameSexTable, callersWidth(firstNames));
}

void SET_SEX(std::string_view firstNames, char sex) {
    InputState& input = installed<InputState>();
    if (learnSex(sexWordLists(), input.NameSexTable, callersWidth(firstNames), sex) != SexLearning::Nothing) {
        input.NamesChanged = true;
    }
}

}  // namespace vurn
