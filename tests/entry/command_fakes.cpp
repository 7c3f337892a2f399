#include "command_fakes.h"

#include <utility>

#include "app/definition/definition_reader.h"
#include "core/number_text.h"
#include "core/text.h"
#include "entry/commands/new_data.h"
#include "store/base_io.h"

namespace vurn::test {

std::string FakeEntryWindows::fieldText(int group, int field) {
    const auto it = texts.find({group, field});
    return it == texts.end() ? std::string() : it->second;
}

std::string FakeEntryWindows::textAsShown(int, int, std::string_view value) { return std::string(trimRight(value)); }

void FakeEntryWindows::showNavigation(StoreState&, int group) { steps.push_back("navigation " + decimal(group)); }

void FakeEntryWindows::pressButton(int controlId) { steps.push_back("press " + decimal(controlId)); }

void FakeEntryShell::chooseParts(StoreState&, int group, int field, bool, bool forceDialog) {
    steps.push_back("parts " + decimal(group) + " " + decimal(field) + (forceDialog ? " offered" : ""));
}

void FakeEntryShell::pressStartPageButton(int controlId) { steps.push_back("start page " + decimal(controlId)); }

void FakeEntryShell::pressProjectPageButton(int group, int controlId) {
    steps.push_back("page " + decimal(group) + " " + decimal(controlId));
}

EntryCommandsTest::EntryCommandsTest(const std::vector<GroupPlan>& groups, bool projectBase)
    : EntryCommandsTest(makeForm(groups), projectBase) {}

EntryCommandsTest::EntryCommandsTest(FormDefinition form, bool projectBase) {
    host.formDefinition = std::move(form);
    entry.TranscriptionNumber = fixedWidth(host.transcription, 8);
    entry.ProjectBaseName = fixedWidth(host.projectBase, 16);
    if (projectBase) {
        EXPECT_TRUE(openBase(store, 3, host.projectBase, true, "N"));
    } else {
        createFile();
    }
}

std::vector<std::string> EntryCommandsTest::shown(int group) {
    std::vector<std::string> out;
    for (int f = 1; f <= fieldCountOf(group); ++f) out.push_back(windows.fieldText(group, f));
    return out;
}

void EntryCommandsTest::startNewRecord(int group, std::int32_t seq, RecordMode mode, std::int32_t parentReference,
                                       std::int32_t linkNumber) {
    entry.currentGroup = group;
    std::int32_t status = 0;
    newData(store, status, seq, parentReference, linkNumber, mode);
    ASSERT_EQ(status, 0);
}

FormDefinition shippedCensusForm() {
    FormDefinition form;
    const std::string bytes = readFile(std::string(VURN_DATA_DIR) + "/VURN_cenAdef.csv");
    EXPECT_TRUE(readDefinition(bytes, "VURN_cenA", form).ok());
    return form;
}

std::string ParishListHost::transcriptionNumber() const { return fixedWidth("", 8); }

}  // namespace vurn::test
