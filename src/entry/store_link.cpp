#include "entry/store_link.h"

#include <algorithm>

#include <QLineEdit>

#include "app/form_windows/skema_type.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/project/documentation_record.h"
#include "entry/project/parts_in_use.h"
#include "entry/rules/identifier_rules.h"
#include "imagestrip/image_paths.h"
#include "imagestrip/image_strip_state.h"
#include "input/input_state.h"
#include "store/read_record.h"

namespace vurn {
namespace {

constexpr std::size_t kPathWidth = kImagePathWidth;

// "Skema ": the documentation's form and its form type; a census form gets its hyphen.
bool showSourceForm(StoreState& store, const std::string& keyword, std::string& value) {
    EntryState& entry = entryState();
    bool corrected = false;
    entry.Doc.SourceForm = fixedWidth(value, 200);
    entry.SkemaWord = fixedWidth(skemaWord(keyword), 40);
    if (startsWith(entry.Doc.SourceForm, "CEN1")) {
        value = std::string(trimRight(withCensusHyphen(fixedWidth(value, kValueSize))));
        entry.Doc.SourceForm = fixedWidth(value, 200);
        corrected = true;
    }
    applyFormType(store);
    return corrected;
}

// "AO    ": the image root folder, cut after its "\data\", when the folder (or the scan the
// "AO-mappe" button picked in it) exists.
void showImageRoot(const std::string& value) {
    ImageStripState& strip = installed<ImageStripState>();
    const std::string folder = fixedWidth(value, kPathWidth);
    if ((resolveImageFolder(folder) || resolveImagePath(folder)) && hasImageRoot(folder)) {
        strip.AO_Root = imageRootOf(trimRight(folder));
        strip.rememberedReference = folder;
    } else {
        strip.AO_Root.clear();
        strip.rememberedReference = fixedWidth("", kPathWidth);
    }
}

}  // namespace

std::string imageReferenceAsShown(std::string_view value) {
    if (!isBlank(fixedWidth(value, kPathWidth))) return std::string(value);
    return std::string(trimRight(installed<ImageStripState>().rememberedReference));
}

void handImageReferenceToStrip(std::string_view reference, int field) {
    ImageStripState& strip = installed<ImageStripState>();
    if (const std::optional<RecordImage> image = recordImageOf(reference, strip.AO_Root)) {
        strip.currentImageFile = fixedWidth(image->file, kPathWidth);
        strip.positionText = fixedWidth(image->position, kPositionTextWidth);
    } else {
        strip.currentImageFile = fixedWidth("", kPathWidth);
    }
    strip.referenceField = field;
}

namespace {

// "AOopsl": the record's image reference names the strip's current image file and position.
void showImageReference(std::string& value, int field) {
    std::string reference = fixedWidth(value, kPathWidth);
    if (isBlank(reference)) {
        value = imageReferenceAsShown(value);
        reference = fixedWidth(value, kPathWidth);
    } else {
        reference = fixedWidth(rootedImageReference(reference, installed<ImageStripState>().AO_Root), kPathWidth);
    }
    handImageReferenceToStrip(reference, field);
}

// The field whose window has the focus, or is the one to give it back to (0 when none).
int focusedFieldOf(int group) {
    const WindowHandle focus = focusWindow();
    const WindowHandle last = entryState().LastFieldFocus;
    for (int f = 1; f <= fieldCountOf(group); ++f) {
        const WindowHandle window = fieldWindow(group, f);
        if (window != kNoWindow && (window == focus || window == last)) return f;
    }
    return 0;
}

void giveFocusTo(int group, int field) {
    if (field < 1) return;
    focusField(group, field);
    if (auto* edit = qobject_cast<QLineEdit*>(widgetOf(fieldWindow(group, field)))) edit->selectAll();
}

}  // namespace

void focusFirstTypedField(int group) {
    if (const int f = firstTypedField(formDefinition(), group)) giveFocusTo(group, f);
}

const FormDefinition& EntryStoreLink::form() const { return formDefinition(); }

std::string EntryStoreLink::groupId(int group) const {
    if (group < 1 || group > kMaxGroups) return "   ";
    return fixedWidth(shellState().formWindows.groupId.at(group), 3);
}

std::string EntryStoreLink::dataFolder() const { return entryState().DataFolder; }
std::string EntryStoreLink::startFolder() const { return shellState().identity.StartFolder; }
std::string EntryStoreLink::projectBaseName() const { return entryState().ProjectBaseName; }
std::string EntryStoreLink::transcriptionNumber() const { return entryState().TranscriptionNumber; }
std::string EntryStoreLink::sourceForm() const { return entryState().Doc.SourceForm; }
std::string EntryStoreLink::programVersion() const { return shellState().ProgramVersion; }

bool EntryStoreLink::showRecord(StoreState& store, int group, FieldValues& values, const ShownRecordLayout& layout) {
    bool corrected = false;
    const FormDefinition& def = formDefinition();
    EntryState& entry = entryState();
    entry.StoredRecordGroup = group;
    entry.StoredRecordValues.assign(values.begin(), values.begin() + std::clamp(fieldCountOf(group), 0, kMaxFields));
    for (int f = 1; f <= fieldCountOf(group); ++f) {
        const std::string& keyword = def.field(group, f).keyword;
        std::string& value = values.at(f);
        if (startsWith(keyword, "Skema ")) {
            corrected = showSourceForm(store, keyword, value) || corrected;
        } else if (isImageRootKeyword(keyword)) {
            showImageRoot(value);
        } else if (startsWith(keyword, "AOopsl")) {
            showImageReference(value, f);
        }
        if (textsInsteadOfWindows_ != nullptr) {
            textsInsteadOfWindows_->push_back(layout.windowKept.at(f) ? fieldText(group, f) : textAsShown(group, f, value));
        } else if (!layout.windowKept.at(f)) {
            setFieldText(group, f, value);
        }
    }
    if (textsInsteadOfWindows_ != nullptr) return corrected;
    int focus = layout.focusField;
    if (entryState().EditMode.at(group) == RecordMode::proofBrowse) {
        if (const int kept = focusedFieldOf(group)) focus = kept;
    }
    giveFocusTo(group, focus);
    if (layout.linkButtonEnabled) enableWindow(shellState().formWindows.linkButton.at(group), true);
    return corrected;
}

std::int32_t EntryStoreLink::readDataWithoutDrawing(StoreState& store, std::int32_t seq, std::vector<std::string>& texts) {
    texts.clear();
    textsInsteadOfWindows_ = &texts;
    std::int32_t status = 0;
    readDataAndReport(store, status, entryState().currentGroup, seq);
    textsInsteadOfWindows_ = nullptr;
    return status;
}

std::int32_t readRecordTexts(StoreState& store, std::int32_t seq, std::vector<std::string>& texts) {
    if (auto* link = dynamic_cast<EntryStoreLink*>(store.shower)) return link->readDataWithoutDrawing(store, seq, texts);
    std::int32_t status = 0;
    readDataAndReport(store, status, entryState().currentGroup, seq);
    texts = groupTexts(entryState().currentGroup);
    return status;
}

void EntryStoreLink::readDataEnded(int group) {
    RecordMode& mode = entryState().EditMode.at(group);
    if (mode != RecordMode::proofBrowse) mode = RecordMode::browse;
}

void applyFormType(StoreState& store) {
    EntryState& entry = entryState();
    if (isBlank(entry.Doc.SourceForm)) return;
    // Only a census form is described by its SourceForm ("CEN-1845 Købstad": its kind of place
    // is the BookKind). A register's SourceForm lists its parts ("Dåb Vielser Begravelser"), and
    // its BookKind is the documentation's own "Bogtype" ("KMB"), which no relayout may replace.
    if (!isSingleCensusForm(formDefinition())) return;
    std::string& place = installed<InputState>().PlaceKind;
    if (place.empty()) place = "S";
    SKEMA_TYPE(entry.Doc.SourceForm, entry.Doc.BookKind, entry.SkemaWord, place[0], store.ioStatus,
               formDefinition(), shellState().formWindows);
}

}  // namespace vurn
