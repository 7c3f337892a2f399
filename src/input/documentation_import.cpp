// The documentation import of the data-folder button: while no transcription is chosen, the
// user picks another transcription's database file, and the copy of its documentation that the
// file keeps (the first record of group 1, "Hovedvinduet") fills the documentation page. A field
// of group 1 and a field of the page match when their labels name the same thing, compared on
// the first 10 characters of the name:
//
//   group 1 "Folketælling"            page "Folketælling"       -> match (whole labels)
//   group 1 "Kilde:Sogn:"             page "Sogn: (navn)"       -> match ("Sogn")
//
// Only the page's obligatory fields are filled. The file is opened for reading only and closed
// again; the open database stays as it is.
#include <filesystem>
#include <memory>

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/commands/documentation.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/entry_partner.h"
#include "entry/rules/field_frame.h"
#include "input/click_handler.h"
#include "input/input_state.h"
#include "platform/file_dialogs.h"
#include "store/block_io.h"
#include "store/field_packing.h"

namespace vurn {
namespace {

constexpr std::size_t kLabelWidth = 60;
constexpr std::size_t kComparedWidth = 10;
constexpr std::int32_t kFirstPartHead = 2;

// The name a group-1 label gives: the text after its first ':' up to the next ':' (the whole
// label when it has none), blank-padded to 60.
std::string sourceLabelName(std::string_view label) {
    std::string name = fixedWidth(label, kLabelWidth);
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) return name;
    name = fixedWidth(trimLeft(std::string_view(name).substr(colon + 1)), kLabelWidth);
    const std::size_t end = name.find(':');
    if (end != std::string::npos) name = fixedWidth(name.substr(0, end), kLabelWidth);
    return name;
}

// The name a page label gives: the label up to its first ':', blank-padded to 60.
std::string pageLabelName(std::string_view label) {
    std::string name = fixedWidth(label, kLabelWidth);
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : fixedWidth(name.substr(0, colon), kLabelWidth);
}

// Reads the first post of part 1 of the database file into the second value set, unpacked by
// the fields of group g. False when the file cannot be opened (told) or read (closed quietly).
bool readDocumentationCopy(StoreState& store, const std::string& path, int g) {
    std::unique_ptr<BlockFile> file;
    if (!store.fileSystem->open(path, OpenMode::ReadOnly, file).ok() || !file) {
        WARN("Jeg kan ikke \xE5" "bne databasen " + entryState().TranscriptionNumber);
        return false;
    }
    BlockBytes bytes{};
    bool read = file->readBlock(1, bytes).ok();
    const RecordBlock header = decodeBlock(bytes);
    const BlockStore blocks(file.get(), header, true);
    RecordBlock head;
    RecordBlock post;
    read = read && blocks.read(kFirstPartHead, head).ok() && blocks.readPost(head.words[0], post).ok();
    if (read) unpackSecondFields(store, g, std::string(post.textView()));
    file->close().ignoreError();  // open for reading only
    return read;
}

// Fills the obligatory fields of group g from the second value set, by label names.
void fillMatchingFields(StoreState& store, int g) {
    const FormDefinition& form = formDefinition();
    const FieldValues& values = store.values.second;
    for (int i = 1; i <= fieldCountOf(1); ++i) {
        const std::string source = sourceLabelName(form.field(1, i).label).substr(0, kComparedWidth);
        for (int j = 1; j <= fieldCountOf(g); ++j) {
            const FieldDefinition& target = form.field(g, j);
            if (pageLabelName(target.label).substr(0, kComparedWidth) != source || isBlank(target.obligatory)) continue;
            setFieldText(g, j, trimRight(values.at(i)));
            if (keywordIs(form.field(1, i).keyword, "Del")) {
                entryState().Doc.SourceForm = fixedWidth(values.at(i), 200);
                applyFormType(store);
            }
        }
    }
}

}  // namespace

bool importDocumentationFrom(StoreState& store, int g, int f, const std::string& proposed) {
    InputState& input = installed<InputState>();
    std::string chosen = proposed;
    input.FileDialogBusy = true;
    FIND_FILEW(kNoWindow, chosen, "Importer Database ", "VURN_database (xxxx.vdb)|*.vdb||");
    input.FileDialogBusy = false;
    if (isBlank(chosen)) return false;

    const std::filesystem::path path(std::string(trimRight(chosen)));
    std::string folder = path.parent_path().string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    entryState().DataFolder = folder;
    setFieldText(g, f, folder);
    const std::string name = path.stem().string();
    if (lookupDocumentation(store, name)) {
        WARN("Der er allerede dokumentation for en database ved navn: " + name);
        clearFieldTexts(g);
        return true;
    }
    entryState().TranscriptionNumber = fixedWidth(name.substr(0, 8), 8);
    TELL("Jeg importerer databasen " + std::string(trimRight(entryState().TranscriptionNumber)) + " for dokumentation");
    if (readDocumentationCopy(store, path.string(), g)) fillMatchingFields(store, g);
    for (int j = 1; j <= fieldCountOf(g); ++j) {
        if (startsWith(formDefinition().field(g, j).keyword, "Import ")) setFieldText(g, j, " ");
    }
    return true;
}

}  // namespace vurn
