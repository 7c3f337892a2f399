// CLICKON: the click filter. The message loop hands it every left-button release and
// right-button press before any window sees them. It keeps the click in PendingClick for the
// click handler, commits the field the user leaves by clicking elsewhere, closes the popup pick
// list when the user clicks into a field, and gives the small buttons beside the fields their
// meaning by the first word of the field's keyword:
//
//   keyword word        the button
//   "Sti"               the data folder: a picker for the database file (deferred)
//   "Skema" / "Del"     the choice of the census form / of the one part
//   "Dele"              the choice of the parts
//   field 1, linked     the jump to the linked group (deferred)
//   type "Tekst   "     the remark editor (deferred)
//   "X+nr" / "X-ref"    the list of the linked records
//   "AO"                the image folder: a scan file picked, its folder up to "\data\" (or
//                       "/data/") becomes the image root
//   "AOopsl..."         the record's image: a scan file picked, shown in the strip
//
// A click is never consumed: it always goes on to its window as well.
#include <QWidget>
#include <cstdint>
#include <filesystem>

#include "core/installed_state.h"
#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d144.h"
#include "app/shell/shell_state.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/table/table_state.h"
#include "entry/commands/update_field.h"
#include "entry/rules/identifier_rules.h"
#include "entry/project/documentation_record.h"
#include "imagestrip/image_step.h"
#include "imagestrip/image_strip_services.h"
#include "input/click_handler.h"
#include "platform/file_dialogs.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "input/pick_list.h"
#include "store/base_io.h"
#include "store/block_io.h"
#include "store/field_packing.h"
#include "store/store_state.h"

namespace vurn {
namespace {
constexpr const char* kImageFilter = "Billedfil (*.tif,*.jpg)|*.tif;*.jpg||";
constexpr std::size_t kButtonWordWidth = 20;
constexpr std::size_t kCaptionWidth = 100;

InputState& input() { return installed<InputState>(); }

// The field a click landed on: its group and field, and whether the click hit its button.
struct ClickedField {
    int group = 0;
    int field = 0;
    bool onButton = false;
};

// True when the clicked window is the window or lies inside it (a list's or a multi-line
// field's inner surface gets the mouse, not the control itself).
bool clickedInside(WindowHandle clicked, WindowHandle window) {
    if (window == kNoWindow) return false;
    if (clicked == window) return true;
    const QWidget* outer = widgetOf(window);
    const QWidget* inner = widgetOf(clicked);
    return outer != nullptr && inner != nullptr && outer->isAncestorOf(inner);
}

// The first field, over every group, whose button or input window was clicked.
ClickedField findClickedField(WindowHandle clicked) {
    const FormWindows& windows = shellState().formWindows;
    for (int g = 1; g <= formDefinition().groupCount; ++g) {
        // the group's link button stands in field 1's place: it follows the link as field 1's button does
        if (windows.linkButton.at(g) != kNoWindow && windows.linkButton.at(g) == clicked) return {g, 1, true};
        for (int f = 1; f <= fieldCountOf(g); ++f) {
            if (windows.button.at(g).at(f) != kNoWindow && windows.button.at(g).at(f) == clicked) return {g, f, true};
            if (clickedInside(clicked, windows.input.at(g).at(f))) return {g, f, false};
        }
    }
    return {};
}

// Left-button release on another window than the field entered last, in a group that is being
// edited: that field's rules run as when the keyboard leaves it (not interactive).
void commitFieldBeingLeft(StoreState& store, WindowHandle clicked) {
    const int current = entryState().currentGroup;
    const WindowHandle last = input().LastField;
    if (current <= 0 || entryState().EditMode.at(current) == RecordMode::browse || last == kNoWindow) return;
    if (clickedInside(clicked, last)) return;
    auto [g, f] = fieldOfInput(shellState().formWindows, last);
    if (g != current || trimRight(fieldText(g, f)).empty()) return;
    int next = f;
    updateField(store, f, g, next, false);
}

// Shows the linked-records list of `listGroup` under the caption.
void showLinkedRecords(StoreState& store, int listGroup, const std::string& caption) {
    TableViewState& table = tableViewState();
    table.SubListGroup = listGroup;
    table.SubListTitle = fixedWidth(caption, kCaptionWidth);
    DialogRecord& list = shellState().dialogs.linkedRecords;
    if (list.window == kNoWindow || widgetOf(list.window) == nullptr) {
        DLGSHOWMODELESS(list, dlg144::Template, shellState().FrameWindow);
    }
    showWindow(list.window, true);
    int shown = listGroup;
    FILL_SUBLIST(store, shown);
}

// "X+nr" in group g: the child records (group g + 1) of the current record.
void showChildRecords(StoreState& store, int g) {
    if (g >= formDefinition().groupCount) return;  // no group after the last one
    std::string caption = std::string(trimRight(formDefinition().group(g + 1).groupTitle)) + " for";
    appendNamingValues(caption, g, [g](int f) { return fieldText(g, f); });
    showLinkedRecords(store, g + 1, caption);
}

// Reads the parent post of group g's current record into the second value set (as a record of
// group g - 1) and makes it the parent group's current post. False when the record has no
// parent or a read fails (reported).
bool readParentOfCurrent(StoreState& store, int g) {
    const std::int32_t current = store.cursors.at(g).currentPost;
    if (!store.database.isOpen || current <= 0) return false;
    const BlockStore blocks = databaseBlocks(store.database);
    RecordBlock post;
    Status status = blocks.readPost(current, post);
    const std::int32_t parent = status.ok() ? post.lkX() : 0;
    if (status.ok() && parent <= 0) return false;
    if (status.ok()) status = blocks.readPost(parent, post);
    if (!status.ok()) {
        IOSTAT_ERROR(3, status.ioStatus(), "Click_on");
        return false;
    }
    unpackSecondFields(store, g - 1, std::string(post.textView()));
    store.cursors.at(g - 1).currentPost = parent;
    store.cursors.at(g - 1).seq = post.seq();
    return true;
}

// "X-ref" in group g: the records under the same parent as the current one, with the parent's
// caption fields read from the parent post.
void showSiblingRecords(StoreState& store, int g) {
    std::string caption = std::string(trimRight(formDefinition().group(g).groupTitle)) + " for";
    if (g > 1 && readParentOfCurrent(store, g)) {
        const FieldValues& parent = store.values.second;
        appendNamingValues(caption, g, [&parent](int f) { return std::string(trimRight(parent.at(f))); });
    }
    showLinkedRecords(store, g, caption);
}

// "Skema": the census form of the transcription, chosen as its one part.
void chooseFormType(StoreState& store, int g, int f) {
    const std::string& keyword = formDefinition().field(g, f).keyword;
    entryState().SkemaWord = fixedWidth(skemaWord(keyword), 40);
    WindowHandle window = fieldWindow(g, f);
    askParts(store, window, true, true);
    entryState().SkemaWord = fixedWidth(skemaWord(keyword), 40);
    applyFormType(store);
}

// "Sti": the data folder. With a transcription the database file is chosen in a picker after
// the click (the click handler); without one, a database whose documentation is imported. The
// folder changes only when the user picks a file. True when the click was consumed.
bool dataFolderButton(StoreState& store, int g, int f) {
    const EntryState& entry = entryState();
    std::string folder(trimRight(fieldText(g, f)));
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string number(trimRight(entry.TranscriptionNumber));
    // a relative folder is taken from the folder the program was started in
    const std::string proposed = (std::filesystem::path(shellState().identity.StartFolder) /
                                  (folder + (number.empty() ? "*.vdb" : number + ".vdb")))
                                     .lexically_normal()
                                     .string();
    if (!number.empty()) {
        input().ProposedBasePath = proposed;
        input().FileDialogBusy = true;
        deferFieldAction(g, f);
        return false;
    }
    return importDocumentationFrom(store, g, f, proposed);
}

// The image pickers open a file dialog from the click filter itself; no filter runs meanwhile.
std::string pickImageFile(const std::string& proposal, const std::string& title) {
    std::string chosen = fixedWidth(proposal, kImagePathWidth);
    input().FileDialogBusy = true;
    FIND_FILEW(kNoWindow, chosen, title, kImageFilter);
    input().FileDialogBusy = false;
    return std::string(trimRight(chosen));
}

// "AO": the image folder of the transcription, by picking one of its scan files. The image root
// is blank until a file under a "data" folder is picked.
void imageFolderButton(StoreState& store, int g, int f) {
    ImageStripState& strip = installed<ImageStripState>();
    strip.AO_Root.clear();
    strip.rememberedReference = fixedWidth(fieldText(g, f), kImagePathWidth);
    const std::string chosen = pickImageFile(std::string(trimRight(strip.rememberedReference)), "Udpeg AO opslag nr. 1");
    if (chosen.empty()) return;
    setFieldText(g, f, chosen);
    store.cursors.at(g).modified = true;
    if (!hasImageRoot(chosen)) {
        WARN("Den udpegede fil kan ikke bruges - forkert mappestruktur");
        return;
    }
    strip.AO_Root = imageRootOf(chosen);
    strip.rememberedReference = fixedWidth(chosen, kImagePathWidth);
}

// "AOopsl": the record's image, by picking its scan file; the strip shows it at once.
void imageReferenceButton(StoreState& store, int g, int f) {
    ImageStripState& strip = installed<ImageStripState>();
    const std::string current = splitReferenceText(fieldText(g, f).substr(0, kImagePathWidth)).reference;
    strip.currentImageFile = fixedWidth(current, kImagePathWidth);
    const std::string chosen =
        pickImageFile(current.empty() ? std::string(trimRight(strip.rememberedReference)) : current, "Udpeg AO opslag");
    if (chosen.empty()) return;
    strip.currentImageFile = fixedWidth(chosen, kImagePathWidth);
    setFieldText(g, f, chosen);
    strip.referenceField = f;
    if (strip.StripShown) {
        strip.StripShown = false;
        AO_STRIP_SUB(shellState().dialogs.frame, dlg101::VisAO, CLICKED);
    }
    setupNavigation(store, g);
    setFocus(input().LastField);
}

// A click on the button of field f of group g, chosen by the field's button word. True when
// the click was consumed.
bool fieldButton(StoreState& store, int g, int f) {
    const FieldDefinition& field = formDefinition().field(g, f);
    const std::string word = buttonWord(field.keyword);
    const bool linkedFirstField = f == 1 && formDefinition().group(g).groupLink != 0;
    // a button with a caption of its own ("Udskriv dokumentation") does what its hotkey does
    const std::string& kinds = shellState().formWindows.buttonKind.at(g);
    const bool captionButton = static_cast<std::size_t>(f) <= kinds.size() && kinds[static_cast<std::size_t>(f - 1)] == 'B';
    if (word == "Sti") return dataFolderButton(store, g, f);
    if (word == "Skema") {
        chooseFormType(store, g, f);
    } else if (word == "Del" || word == "Dele") {
        WindowHandle window = fieldWindow(g, f);
        askParts(store, window, word == "Del", true);
    } else if (word == "AO") {
        imageFolderButton(store, g, f);
    } else if (startsWith(word, "AOopsl")) {
        imageReferenceButton(store, g, f);
    } else if (linkedFirstField || field.typeCode == "Tekst   " || captionButton) {
        deferFieldAction(g, f);
    } else if (word == "X+nr") {
        showChildRecords(store, g);
    } else if (word == "X-ref") {
        showSiblingRecords(store, g);
    }
    return false;
}

}  // namespace

void pressFieldButton(StoreState& store, int group, int field) {
    InputState& state = input();
    if (state.FileDialogBusy) return;
    state.PendingClick.kind = msg::WM_LBUTTONUP;
    state.PendingClick.window = shellState().formWindows.button.at(group).at(field);
    fieldButton(store, group, field);
}

std::string buttonWord(std::string_view keyword) {
    const std::string head = fixedWidth(keyword, kButtonWordWidth);
    const std::size_t blank = head.find(' ');
    return std::string(trimRight(blank == std::string::npos ? head : head.substr(0, blank)));
}

bool CLICKON(MessageRecord& message) {
    InputState& state = input();
    if (state.FileDialogBusy) return false;
    state.PendingClick.kind = message.message;
    state.PendingClick.window = message.window;
    state.PendingClick.point = message.lParam;
    if (message.message == msg::WM_RBUTTONDOWN) {
        armClickHandler();
        return false;
    }
    StoreState& store = storeState();
    const int shownGroup = std::abs(entryState().currentGroup);
    if (shownGroup >= 1 && shownGroup <= kMaxGroups && entryState().EditMode.at(shownGroup) == RecordMode::browse &&
        message.window == handleOf(dialogControl(shellState().dialogs.frame, dlg101::Tilbage))) {
        if (store.database.isOpen) closeBase(store);
        return false;
    }
    commitFieldBeingLeft(store, message.window);
    const ClickedField hit = findClickedField(message.window);
    if (hit.group == 0) return false;
    if (hit.onButton) return fieldButton(store, hit.group, hit.field);
    if (popupOpen()) closePopup();
    state.LastField = fieldWindow(hit.group, hit.field);
    return false;
}

}  // namespace vurn
