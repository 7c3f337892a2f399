// KEYCLICKACTION: the keyboard of the entry form. The message loop hands it every key before a
// window sees it; true consumes the key (nothing is typed), false lets it go on to its window.
//
//   key                     in a field of the current group
//   Tab, Enter, Down        the next field that stops (Tab and Enter pass over the fields the
//                           user set not to stop in; 'X' and "Kopi" fields are never stops);
//                           on the last field Enter saves the record, Tab goes to field 2
//                           (the last field that takes input: read-only boxes after it do not
//                           count)
//   Shift+Tab, Up           the field before; Up on the first field pages back while browsing
//   PgUp, PgDn              the first and the last field, or the record before and after
//   Esc                     the frame's "Til&bage" (an open popup only closes)
//   F1                      the field's help
//   Ctrl+F, F3, Ctrl+H      the search, its next hit (Shift+F3 backwards), search and replace
//   Ctrl+1..9               the tab of that data group
//   '+', '-'                step the number at the end of a year or number field, or the image
//                           reference to the next or previous scan file
//   Ctrl+keys               the image strip's keys while it is shown (imagestrip/image_keys.cpp)
//   F7                      the field's last saved value
//   '=', F8, letters        the field's remember list: its newest entry, the popup, completion
//   1..9 with the popup     pick that line
// The cursor stands only in the fields the user types in, never in a read-only box. The button
// right of a field or box (the census's "Vælg", "AO-mappe", "Gennemse...", "AO") is a stop of Tab
// between it and the next field, and of Shift+Tab coming back: Space or Enter on it does what a
// click does. Enter and Down go from field to field, past the buttons.
// Enter in the record-number box (1063) goes to the typed record. In browse mode no key types.
// In the table view Up and Down move the current row by one, PgUp and PgDn by 25; the row is
// the record "Enkelt post" opens.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "app/help/help_window.h"
#include "core/case_conversion.h"
#include "core/installed_state.h"
#include "core/number_text.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d141.h"
#include "dialogs/d160.h"
#include "app/shell/shell_state.h"
#include "entry/commands/entry_shell.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/record_storing.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/table/table_state.h"
#include "entry/commands/update_field.h"
#include "entry/rules/code_rules.h"
#include "entry/table/list_view_control.h"
#include "input/click_handler.h"
#include "input/entry_aids.h"
#include "input/input_aids.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "input/pick_list.h"
#include "input/search_replace.h"
#include "imagestrip/image_strip_services.h"
#include "store/store_state.h"

namespace vurn {
namespace {

namespace vk {
constexpr int Tab = 0x09, Enter = 0x0D, Shift = 0x10, Control = 0x11, Escape = 0x1B, Space = 0x20;
constexpr int PageUp = 0x21, PageDown = 0x22, Up = 0x26, Down = 0x28;
constexpr int Digit1 = 0x31, Digit9 = 0x39, LetterA = 0x41, LetterZ = 0x5A;
constexpr int Keypad1 = 0x61, Keypad9 = 0x69, KeypadPlus = 0x6B, KeypadMinus = 0x6D;
constexpr int F1 = 0x70, F3 = 0x72, F7 = 0x76, F8 = 0x77, Plus = 0xBB, Minus = 0xBD;
}  // namespace vk
constexpr int kParishPairs = 6;   // the column names and values a parish look-up hands back

// One key message as the steps below see it, with the store the key works on.
struct KeyMessage {
    MessageRecord& message;
    StoreState& store;
    int key = 0;              // the virtual-key code
    bool shift = false;
    bool control = false;
    char character = '\0';    // the key character: a digit, '+', '-' or '=' when the key types one
    int group = 0;            // the found field's group, 0: the key is not in a field of the current group
    int field = 0;            // the found field
};

const FieldDefinition& fieldDef(int g, int f) { return formDefinition().field(g, f); }
bool keywordBegins(int g, int f, std::string_view start) { return fieldDef(g, f).keyword.starts_with(start); }
RecordMode& editModeOf(int g) { return entryState().EditMode.at(g); }

int firstStopField(int g) {
    const FormDefinition& form = formDefinition();
    const bool dataGroup = g >= 1 && g <= form.dataGroupCount;
    return dataGroup && form.group(g).fieldCount >= 2 && keywordBegins(g, 1, "Auto") ? 2 : 1;
}

bool neverStops(int g, int f) { return keywordBegins(g, f, "X") || keywordBegins(g, f, "Kopi"); }
bool userPassesOver(int g, int f) { return shellState().NoStop.at(g).at(f); }
// The cursor stands only in a field the user types in: it passes over a field the layout gives
// no input it shows ("Invisible"; the fields after it could not be reached otherwise) and over
// the read-only boxes (the census chosen, the versions, the paths, the links), where the focus
// would show nowhere and the keys typed would be lost. A box's button is on the Tab road.
bool passedOver(int g, int f) { return neverStops(g, f) || !takesTyping(g, f); }

// Where the record ends for the keys: its last field that takes input. On the import
// documentation page Enter there is the panel's OK, although read-only boxes follow it.
int lastInputField(int g) {
    int m = fieldCountOf(g);
    while (m > firstStopField(g) && !takesTyping(g, m)) --m;
    return m;
}

// Where the cursor's road through the record begins: FirstStopField, or the first field after
// it that the cursor stands in (the household's first field after its number is a link box).
int firstCursorField(int g, int m) {
    int first = firstStopField(g);
    while (first < m && passedOver(g, first)) ++first;
    return first;
}

// True when the field's code puts its button before its input: "Rediger" of a remark (the
// remark itself takes typing) and the list of an "L" code.
bool buttonBeforeInput(int g, int f) {
    const std::vector<GroupLayout>& layout = shellState().formWindows.layout;
    if (g < 1 || static_cast<std::size_t>(g) > layout.size()) return false;
    const std::vector<FieldLayout>& fields = layout[static_cast<std::size_t>(g - 1)].fields;
    if (f < 1 || static_cast<std::size_t>(f) > fields.size()) return false;
    const char letter = fields[static_cast<std::size_t>(f - 1)].letter;
    return letter == 'M' || letter == 'L';
}

// A button on the Tab road: right of a field or a read-only box that the road goes by ("Vælg",
// "AO-mappe", "Gennemse...", "AO"), not beside a link box or a copied value (they never stop), a
// field the user set not to stop in, a field whose button comes before its input, or a field whose
// button takes the place of its input ("Udskriv dokumentation", which has its Alt key).
QWidget* roadButton(int g, int f) {
    if (neverStops(g, f) || userPassesOver(g, f) || buttonBeforeInput(g, f)) return nullptr;
    const QWidget* input = widgetOf(fieldWindow(g, f));
    if (input == nullptr || input->isHidden()) return nullptr;
    return reachableFieldButton(g, f);
}

// The first road button of the fields from `from` up to `to` (forward) or down to `to`; null
// when none of them has one, or the range is empty.
QWidget* roadButtonAmong(int g, int from, int to, bool forward) {
    const int step = forward ? 1 : -1;
    for (int f = from; forward ? f <= to : f >= to; f += step) {
        if (QWidget* button = roadButton(g, f)) return button;
    }
    return nullptr;
}

// The field of the current group whose button on the Tab road the key is addressed to; 0 when
// none.
int fieldOfButton(const KeyMessage& key) {
    const int g = entryState().currentGroup;
    if (g < 1 || g > formDefinition().groupCount) return 0;
    for (int f = firstStopField(g); f <= fieldCountOf(g); ++f) {
        if (shellState().formWindows.button.at(g).at(f) == key.message.window && roadButton(g, f) != nullptr) return f;
    }
    return 0;
}

// The field of the current group whose window the key is addressed to.
void findField(KeyMessage& key) {
    const int g = entryState().currentGroup;
    if (g < 1 || g > formDefinition().groupCount) return;
    for (int f = firstStopField(g); f <= fieldCountOf(g); ++f) {
        if (fieldWindow(g, f) == key.message.window) {
            key.group = g;
            key.field = f;
            return;
        }
    }
}

void pressFrameButton(int controlId) { VURN_APPLY(shellState().dialogs.tabHost, controlId, CLICKED); }

// Enter at the end of a record: saves it as the frame's "&Gem" does (which then starts the next
// record in append mode), or, while browsing, shows the next record.
void saveAtRecordEnd(StoreState& store, int g) {
    if (editModeOf(g) == RecordMode::browse) {
        pressFrameButton(dlg101::Next);
    } else {
        VURN_APPLY(shellState().dialogs.frame, dlg101::Gem, CLICKED);
    }
    setupNavigation(store, entryState().currentGroup);
    closePopup();
}

// Enter in the record-number box: the typed number, held to 1..count (0, blank or not a
// number: the current record), written back, that record shown by the box's own handling, and
// the focus taken away from every window.
void recordNumberBox(const StoreState& store, WindowHandle box) {
    const int g = entryState().currentGroup;
    const GroupCursor& cursor = store.cursors.at(g);
    const std::optional<std::int32_t> typed = readInteger(windowText(box).substr(0, 8));
    int number = typed.value_or(0);
    if (number <= 0) number = std::abs(cursor.seq);
    if (number > cursor.recordCount) number = cursor.recordCount;
    setWindowText(box, std::to_string(number));
    VURN_APPLY(shellState().dialogs.frame, dlg101::RecordNumber, UPDATE);
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
}

// Up, Down, PgUp and PgDn in the table view of group -currentGroup: its current record moves
// by 1 or 25 rows within 1..count (0 for an empty group), and that row is selected alone and
// scrolled into view. The key is consumed afterwards as every key outside a field.
void tableViewKey(const KeyMessage& key) {
    if (key.control) return;
    int step = 0;
    switch (key.key) {
        case vk::PageUp: step = -25; break;
        case vk::PageDown: step = 25; break;
        case vk::Up: step = -1; break;
        case vk::Down: step = 1; break;
        default: return;
    }
    const int g = -entryState().currentGroup;
    if (g < 1 || g > kMaxGroups) return;
    GroupCursor& cursor = key.store.cursors.at(g);
    cursor.seq = std::min(std::max(cursor.seq + step, 1), cursor.recordCount);
    if (cursor.seq < 1) return;
    const WindowHandle list = tableViewState().TableListView;
    LISTVIEW_ENSUREVISIBLE(list, cursor.seq - 1, false);
    LISTVIEW_SETITEMSTATE(list, cursor.seq - 1, kStateSelected, kStateSelected);
}

// The keys of a window that is not a field of the current group.
bool keyOutsideField(const KeyMessage& key) {
    const int g = entryState().currentGroup;
    if (key.key != vk::Enter) return g < 0;
    if (g < 1 || popupOpen()) return false;
    if (key.message.window != handleOf(dialogControl(shellState().dialogs.frame, dlg101::RecordNumber))) return false;
    recordNumberBox(key.store, key.message.window);
    return true;
}

// Ctrl with digit N: the tab of data group N, unless the focus is on the user or documentation
// page. True when the key was one (it is passed all the same).
bool groupTabKey(const KeyMessage& key) {
    if (!key.control || key.shift || key.key < vk::Digit1 || key.key > vk::Digit9) return false;
    const FormDefinition& form = formDefinition();
    const int n = key.key - vk::Digit1 + 1;
    auto before = [&key](int projectGroup) { return projectGroup == 0 || key.group < projectGroup; };
    if (n > form.dataGroupCount || !before(form.docGroup) || !before(form.userGroup)) return false;
    DialogRecord& tabHost = shellState().dialogs.tabHost;
    int selected = 0;
    DLGGETNUMBER(tabHost, dlg141::TabBar, selected, SELECTION);
    if (selected == n) return true;
    DLGSETNUMBER(tabHost, dlg141::TabBar, n, SELECTION);
    CHANGETAB(tabHost, dlg141::TabBar, CLICKED);
    return true;
}

bool isStepperField(int g, int f) {
    const FieldDefinition& def = fieldDef(g, f);
    return def.keyword.starts_with("Aar    ") || def.keyword.starts_with("Kilde\xE5r") || def.typeCode == "Tal     ";
}

// '+' and '-' in a year or number field. Nothing when the key is another or the text does not
// end in a number that can be stepped.
std::optional<bool> numberStepper(const KeyMessage& key) {
    if (key.character != '+' && key.character != '-') return std::nullopt;
    if (editModeOf(key.group) == RecordMode::browse) return true;
    const std::string text = windowText(key.message.window).substr(0, kFieldReadWidth);
    const std::optional<std::string> stepped = steppedNumber(trimRight(text), key.character == '+' ? 1 : -1);
    if (!stepped) return std::nullopt;
    setWindowText(key.message.window, *stepped);
    return true;
}

// The default a code field gets when the cursor enters it empty (enteringDefault): "U" for "CU",
// the letter the dates typed above it give for a register's marriage letter.
void enterDefault(int g, int t) {
    if (!isBlank(fieldText(g, t).substr(0, kFieldReadWidth))) return;
    if (const std::optional<std::string> text = enteringDefault(formDefinition().group(g), groupTexts(g), t))
        setFieldText(g, t, *text);
}

void moveFocus(StoreState& store, int g, int t, bool enter) {
    focusField(g, t);
    QWidget* widget = widgetOf(fieldWindow(g, t));
    auto* line = qobject_cast<QLineEdit*>(widget);
    if (enter && line != nullptr) line->setCursorPosition(0);
    enterDefault(g, t);
    int firstMissing = 0;
    const int link = formDefinition().group(g).groupLink;
    if (checkObligatoric(store, g, firstMissing) && link != 0) {
        enableWindow(shellState().formWindows.linkButton.at(g), true);
    }
    closePopup();
    keepStripClearOf(focusWindow());
    if (editModeOf(g) == RecordMode::browse) return;
    if (line != nullptr) line->selectAll();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) multi->selectAll();
}

// Enter at the end of the import documentation page goes to the import panel as its OK: while
// the panel waits on the page (phase 2 and on) and during the extract's steps (below 0). While
// no import waits (0 and 1) the key passes on.
bool importPageEnter(const StoreState& store, int g) {
    const int phase = entryState().ImportPhase;
    if (phase >= 0 && phase < 2) return false;
    DialogRecord& panel = shellState().dialogs.importPanel;
    if (DialogCallback panelCallback = registeredCallback(panel, dlg160::OK, CLICKED))
        panelCallback(panel, dlg160::OK, CLICKED);
    if (phase >= 2) setupNavigation(store, g);
    return true;
}

// The field after p that Tab, Enter (down false) or Down (down true) goes to, m being the
// record's last field that takes input.
int nextStop(int g, int p, int m, bool down) {
    int t = p + 1;
    while (t < m && (passedOver(g, t) || (!down && userPassesOver(g, t)))) ++t;
    return t;
}

// Where Tab goes from field f, or from a button after it: the next stop; after the last field,
// field 2, or the first field after it that the cursor stands in.
int nextTabStop(int g, int f) {
    const int m = lastInputField(g);
    return f >= m ? nextStop(g, std::min(1, m - 1), m, true) : nextStop(g, f, m, false);
}

// Where Shift+Tab goes from field f, or from a button after it: the field before it that the
// cursor stands in; before the first one, the last field.
int previousTabStop(int g, int f) {
    const int m = lastInputField(g);
    const int first = firstCursorField(g, m);
    if (f <= first) return m;
    int t = std::min(f - 1, m);
    while (t > first && passedOver(g, t)) --t;
    return t;
}

// The button the Tab road meets on its way from field f, or from the button beside it, to field
// t: going forward the one beside f itself, then those beside the boxes passed over; going
// backward the other way round, down to the one beside t. Where the road wraps round the end of
// the record, the buttons after the last field. Null when there is none.
QWidget* buttonOnTheWay(int g, int f, int t, bool forward, bool fromButton) {
    const int last = fieldCountOf(g);
    if (forward) return roadButtonAmong(g, fromButton ? f + 1 : f, t > f ? t - 1 : last, true);
    return roadButtonAmong(g, t < f ? f - 1 : last, t, false);
}

void focusButton(QWidget* button) {
    button->setFocus(Qt::TabFocusReason);
    closePopup();
}

// Tab, Enter, the arrows and the page keys in field f of the current group.
bool fieldMovement(const KeyMessage& key) {
    int f = key.field;
    int g = key.group;
    int p = f;
    if (!updateField(key.store, f, g, p, true)) return true;
    f = key.field;
    g = key.group;
    const int m = lastInputField(g);
    const int first = firstCursorField(g, m);
    const RecordMode mode = editModeOf(g);
    const bool browsing = mode == RecordMode::proofBrowse || mode == RecordMode::browse;
    const bool backward = key.key == vk::Up || (key.key == vk::Tab && key.shift);
    int t = p;
    if (key.key == vk::PageUp) {
        if (p == first && browsing) {
            pressFrameButton(dlg101::Previous);
        } else {
            t = first;
        }
    } else if (key.key == vk::PageDown) {
        if (p == m && browsing) {
            pressFrameButton(dlg101::Next);
        } else {
            t = m;
        }
    } else if (backward) {
        if (f > first || key.key == vk::Tab) {
            t = previousTabStop(g, f);
        } else if (browsing) {
            pressFrameButton(dlg101::Previous);
        }
    } else if (f >= m) {
        const FormDefinition& form = formDefinition();
        if (key.key == vk::Tab) {
            t = nextTabStop(g, f);
        } else if (key.key == vk::Enter) {
            if (g == form.userGroup || g == form.docGroup) {
                VURN_SETUP(shellState().dialogs.frame, dlg101::Gem, CLICKED);
                setupNavigation(key.store, entryState().currentGroup);
                return true;
            }
            if (g == form.importDocGroup) return importPageEnter(key.store, g);
            saveAtRecordEnd(key.store, g);
            return true;
        }
    } else {
        t = nextStop(g, p, m, key.key == vk::Down);
        if (key.key == vk::Enter && t == m && userPassesOver(g, m)) {
            if (g == formDefinition().importDocGroup) {
                closePopup();
                return false;
            }
            saveAtRecordEnd(key.store, g);
            return true;
        }
    }
    if (key.key == vk::Tab) {
        if (QWidget* button = buttonOnTheWay(g, f, t, !key.shift, false)) {
            focusButton(button);
            return true;
        }
    }
    moveFocus(key.store, g, t, key.key == vk::Enter);
    return true;
}

// The keys of the button beside field f of the current group, which has the focus: Space and
// Enter press it, Tab and Shift+Tab go on along the road (Shift+Tab back to field f when the
// cursor stands there), Ctrl+1..9 choose a group's tab as in a field. Every other key goes on to
// the button.
bool fieldButtonKey(KeyMessage& key, int f) {
    const int g = entryState().currentGroup;
    if (key.control) {
        key.group = g;
        groupTabKey(key);
        return false;
    }
    if (key.key == vk::Space || key.key == vk::Enter) {
        pressFieldButton(key.store, g, f);
        return true;
    }
    if (key.key != vk::Tab) return false;
    const bool backToOwnField = key.shift && !passedOver(g, f);
    const int t = backToOwnField ? f : key.shift ? previousTabStop(g, f) : nextTabStop(g, f);
    if (!backToOwnField) {
        if (QWidget* button = buttonOnTheWay(g, f, t, !key.shift, true)) {
            focusButton(button);
            return true;
        }
    }
    moveFocus(key.store, g, t, false);
    return true;
}

// F8 on a "Sogn" field of a project page: the parish before the first ',' looked up in the
// parish list, and every field of the page whose label begins with one of the list's column
// names filled with that column's value; the focus goes to the field after the last one filled
// (it stays when nothing was filled, and the last field is as far as it goes). False when the
// field is blank or the look-up found nothing.
bool parishLookup(const KeyMessage& key) {
    const int g = key.group;
    const std::string typed(trimLeft(windowText(key.message.window).substr(0, kFieldReadWidth)));
    DocumentationRecord& doc = entryState().Doc;
    doc.Sogn = fixedWidth(typed, doc.Sogn.size());
    if (isBlank(typed)) return false;
    std::string parish = fixedWidth(typed, 30);
    if (const std::size_t comma = parish.find(','); comma != std::string::npos) parish.replace(comma, std::string::npos, 30 - comma, ' ');
    InputState& state = installed<InputState>();
    state.parishCode = fixedWidth("", state.parishCode.size());
    const int m = fieldCountOf(g);
    for (int f = 1; f <= m; ++f) {
        if (trimRight(fieldDef(g, f).keyword) != "Sognekode") continue;
        state.parishCode = fixedWidth(fieldText(g, f).substr(0, 5), state.parishCode.size());
        break;
    }
    doc.IdCode = fixedWidth(state.parishCode, doc.IdCode.size());
    std::vector<ParishAnswer> answers;
    if (!LOOKUPSOGN(parish, kParishPairs, answers, false)) return false;
    int lastFilled = 0;
    for (const ParishAnswer& answer : answers) {
        const std::string_view label = trimRight(std::string_view(answer.name).substr(0, 80));
        if (label.empty()) break;
        for (int f = 1; f <= m; ++f) {
            if (!fieldDef(g, f).label.starts_with(label)) continue;
            setFieldText(g, f, trimRight(answer.value));
            lastFilled = std::max(lastFilled, f);
        }
    }
    if (lastFilled == 0) return true;
    const int target = std::min(lastFilled + 1, m);
    focusField(g, target);
    if (auto* line = qobject_cast<QLineEdit*>(widgetOf(fieldWindow(g, target)))) {
        line->setCursorPosition(0);
        line->selectAll();
    }
    return true;
}

// F8 on the user, documentation and import-documentation pages: the user pick of a "CorrID"
// or "UserID" field, written in capitals, and the parish look-up of a "Sogn" field. False for
// every other key and field.
bool projectPageF8(const KeyMessage& key) {
    if (key.key != vk::F8 || key.group <= formDefinition().dataGroupCount) return false;
    const std::string& keyword = fieldDef(key.group, key.field).keyword;
    if (keyword.starts_with("CorrID") || keyword.starts_with("UserID")) {
        EntryState& entry = entryState();
        const std::string typed(trimLeft(windowText(key.message.window).substr(0, kFieldReadWidth)));
        entry.UserId = fixedWidth(typed, 6);
        installed<EntryShell>().selectUser(key.store, entry.UserId);
        CAPS(entry.UserId);
        setWindowText(key.message.window, std::string(trimRight(entry.UserId)));
        return true;
    }
    return trimRight(keyword) == "Sogn" && parishLookup(key);
}

// The keys of a field that the movement keys left: browse mode, F7, the remember list, F8 on
// the user and documentation pages.
bool otherKey(const KeyMessage& key) {
    const int g = key.group;
    const int f = key.field;
    if (editModeOf(g) == RecordMode::browse) return true;
    if (key.key == vk::F7) {
        const std::string previous = key.store.values.prevValues.at(g).at(f).substr(0, kFieldReadWidth);
        if (!isBlank(previous)) setWindowText(key.message.window, std::string(trimRight(previous)));
        return true;
    }
    const int list = rememberListOf(fieldDef(g, f).keyword);
    if (list == 0) return projectPageF8(key);
    InputState& state = installed<InputState>();
    state.currentRememberList = list;
    state.popupLineCount = 0;
    const RememberList& entries = state.RememberLists.at(list);
    if (isBlank(entries[0])) return false;
    if (key.character == '=') {
        setWindowText(key.message.window, std::string(trimRight(entries[0])));
        return true;
    }
    if (key.key == vk::F8) {
        openPopup(key.message.window, list);
        return true;
    }
    if (key.key >= vk::LetterA && key.key <= vk::LetterZ) armCompletion(f);
    return false;
}

// The character the key types, for the keys whose character matters: the digits, '+', '-'
// and the key that types '+' and '='.
char keyCharacter(int key) {
    const bool translated = (key >= vk::Digit1 && key <= vk::Digit9) || (key >= vk::Keypad1 && key <= vk::Keypad9) ||
                            key == vk::Plus || key == vk::KeypadPlus;
    const std::string& text = routedKeyState().text;
    if (translated && text.size() == 1) return text[0];
    if (key == vk::Minus || key == vk::KeypadMinus) return '-';
    return '\0';
}

// A key in an image reference field: '+' and '-' step the reference to the next or previous
// scan file (and the strip shows it); other characters are typed. Browse mode types nothing.
bool imageReferenceKey(const KeyMessage& key) {
    if (editModeOf(key.group) == RecordMode::browse) return true;
    if (key.character != '+' && key.character != '-') return false;
    std::string tried;
    bool handled = false;
    NEXT_AO(key.store, key.character, key.field, key.group, tried, handled);
    installed<ImageStripState>().referenceField = key.field;
    return true;
}

// The image strip's Ctrl keys while it is shown.
bool imageStripKey(const KeyMessage& key) {
    if (!installed<ImageStripState>().StripShown) return false;
    std::string tried;
    bool handled = false;
    return AO_KEY(key.store, key.message, key.field, key.group, tried, handled);
}

bool isMovementKey(int key) {
    return key == vk::PageUp || key == vk::PageDown || key == vk::Up || key == vk::Down || key == vk::Tab ||
           key == vk::Enter;
}

}  // namespace

bool KEYCLICKACTION(MessageRecord& message) {
    InputState& state = installed<InputState>();
    const int code = static_cast<int>(message.wParam);
    if (state.search.walking) {
        // the search walks the records and lets the event loop run between them: Esc stops it,
        // every other key waits for it to end
        if (code == vk::Escape) state.search.stopRequested = true;
        return true;
    }
    state.LastKeyCode = code;
    if (code == vk::Shift || code == vk::Control || entryState().EditorOpen) return false;
    const RoutedKeyState& keyState = routedKeyState();
    KeyMessage key{message, storeState(), code, keyState.shift, keyState.control};
    if (entryState().currentGroup < 0) tableViewKey(key);
    findField(key);
    if (imageStripKey(key)) return true;
    if (keyState.alt) return false;
    if (code == vk::F3 || (key.control && (code == 'F' || code == 'H'))) return searchKey(code, key.shift, key.field);
    if (key.field == 0) {
        if (const int buttonOf = fieldOfButton(key)) return fieldButtonKey(key, buttonOf);
        return keyOutsideField(key);
    }
    if (code == vk::F1) {
        HELP(key.field, key.group);
        return true;
    }
    key.character = keyCharacter(code);
    if (popupOpen()) {
        if (key.character >= '1' && key.character <= '9' && pickPopupLine(message.window, key.character - '0')) {
            return true;
        }
        closePopup();
        if (code == vk::Escape) return true;
    } else if (code == vk::Escape) {
        pressFrameButton(dlg101::Tilbage);
        return true;
    }
    if (groupTabKey(key)) return false;
    if (code == vk::Space && fieldDef(key.group, key.field).typeCode == "Dato    ") return false;
    const bool stepper = isStepperField(key.group, key.field);
    if (stepper) {
        if (const std::optional<bool> stepped = numberStepper(key)) return *stepped;
    } else if (!isMovementKey(code) && keywordBegins(key.group, key.field, "AOopsl")) {
        return imageReferenceKey(key);
    }
    if (isMovementKey(code)) {
        if ((code == vk::Enter && key.shift) || key.control) return false;
        return fieldMovement(key);
    }
    return otherKey(key);
}

}  // namespace vurn
