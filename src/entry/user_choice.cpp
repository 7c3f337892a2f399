/*
 * Fills a list with the user profiles of the project base, runs it as a modal dialog and turns the
 * result into EntryState's UserId. Each profile's first block becomes one line through listLine;
 * after OK, idOfLine takes the id back out of the chosen line, so the id must stay the first
 * value.
 */
#include "entry/user_profiles.h"

#include "app/shell/shell_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d203.h"
#include "dialogs/d223.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_partner.h"
#include "entry/project/project_walk.h"

namespace vurn {
namespace {

constexpr int kTranscriberFields[] = {dlg203::Edit1228, dlg203::Edit1234, dlg203::Edit1235, dlg203::Edit1236,
                                      dlg203::Edit1237, dlg203::Edit1238, dlg203::Edit1239};

// A profile as the user list shows it: its values up to the last one but one, tab-separated.
std::string listLine(const RecordBlock& first) {
    std::string text(first.textView());
    // Zero characters separate the values and two in a row end them, so an empty value ends the
    // line early. Values A, B, C become A, tab, B, tab, C, and the cut at the last tab leaves A,
    // tab, B; a single value has no tab and stays whole.
    const std::size_t end = text.find(std::string(2, '\0'));
    if (end != std::string::npos) text.replace(end, std::string::npos, text.size() - end, ' ');
    for (char& c : text) {
        if (c == '\0') c = '\t';
    }
    const std::size_t lastTab = text.rfind('\t');
    if (lastTab != std::string::npos) text.replace(lastTab, std::string::npos, text.size() - lastTab, ' ');
    return std::string(trimRight(text));
}

// The id of a chosen line: what stands before its first tab, or the whole line.
std::string idOfLine(const std::string& line) { return fixedWidth(line.substr(0, line.find('\t')), 6); }

}  // namespace

bool selectUser(StoreState& store, const std::string& id, DialogRecord& list, int listControl) {
    EntryState& entry = entryState();
    entry.UserCount = 0;
    DLGSETNUMBER(list, listControl, 0, ITEMCOUNT);
    // The choice is offered only for a blank id with the project base open; otherwise UserId stays
    // as it is.
    if (!isBlank(id) || !isProjectBaseOpen(store)) return false;
    std::int32_t count = 0;
    walkProjectPart(store, formDefinition(), entryState().ProjectBaseName, formDefinition().userGroup, count,
                    [&](std::int32_t, const RecordBlock& first) {
                        DLGSETTEXT(list, listControl, listLine(first), APPEND);
                        ++entry.UserCount;
                        return true;
                    });
    entry.SelectMode = fixedWidth("User", 10);
    // Blanked first so that a line from an earlier choice cannot pass for this one: an OK with it
    // still blank gives a blank id and the result false.
    entry.chosenLine = fixedWidth("", 200);
    const int result = DLGRUNMODAL(list);
    if (result == dlg223::OK) {
        entry.UserId = idOfLine(std::string(trimRight(entry.chosenLine)));
        entry.AnonymousImport = false;
    } else if (result == dlg223::AnonymImport) {
        entry.UserId = fixedWidth("Import", 6);
        entry.AnonymousImport = true;
    } else if (result == dlg223::NyBruger) {
        DialogRecord& transcriber = shellState().dialogs.transcriber;
        for (const int field : kTranscriberFields) DLGSETTEXT(transcriber, field, "");
        WARN("Er endnu ikke f\xE6rdigprogrammeret - desv\xE6rre");
        DLGRUNMODAL(transcriber);
    } else {
        entry.UserId = fixedWidth("", 6);
    }
    return !isBlank(entry.UserId);
}

}  // namespace vurn
