// Search (Ctrl+F, F3, Shift+F3) and search and replace (Ctrl+H, while proof-reading) in the
// records of the current group. The key filter only arms the search step (FIND_TIMER, 100 ms),
// which runs the dialogs; findNext (FIND_NEXT) steps to the next field text, in one field or in
// all, over the record range, wrapping at its end and stopping where it began; replaceFound
// (REPLACE) rewrites the found text and saves the record at once. The step and the search
// dialog's procedure reach the installed store once and hand it down.
//
//   "ribe" in all fields, from record 3 field 5:  fields 6.. of record 3, then record 4 field 1,
//   ..., the range's end, its start, ... up to record 3 field 5 (not searched again)
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "app/shell/shell_state.h"
#include "core/case_conversion.h"
#include "core/form_definition.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "dialogs/d139.h"
#include "dialogs/d233.h"
#include "dialogs/d234.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/record_storing.h"
#include "entry/entry_dispatchers.h"
#include "entry/commands/record_text_walk.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/table/table_state.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "input/search_replace.h"
#include "platform/dialog_layer.h"
#include "platform/progress_window.h"
#include "platform/qt_text.h"
#include "platform/timers.h"
#include "platform/user_input_hold.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn {
namespace {

constexpr int kSearchMs = 100;
constexpr int vkF3 = 0x72, vkF = 0x46, vkH = 0x48;

InputState& input() { return installed<InputState>(); }
SearchState& search() { return input().search; }

std::string lowered(std::string text) {
    LOWCASE(text);
    return text;
}

// The range of records searched: "from" at least 1, "to" the last record when 0, both within
// the group.
struct RecordRange {
    int from = 1;
    int to = 0;
};
RecordRange searchRange(const StoreState& store, int g) {
    TableViewState& table = tableViewState();
    const int count = recordCountOf(store, g);
    table.RangeFrom = std::clamp(table.RangeFrom, 1, std::max(count, 1));
    table.RangeTo = table.RangeTo <= 0 ? count : std::min(table.RangeTo, count);
    table.RangeTo = std::max(table.RangeTo, table.RangeFrom);
    return {table.RangeFrom, table.RangeTo};
}

bool skippedField(int g, int f) {
    const std::string& keyword = formDefinition().field(g, f).keyword;
    return startsWith(keyword, "Kopi:") || startsWith(keyword, "Auto") || startsWith(keyword, "X");
}

// Selects characters [start, start + length) of the field's window and gives it the focus.
void selectInField(int g, int f, int start, int length) {
    QWidget* widget = widgetOf(fieldWindow(g, f));
    if (widget == nullptr) return;
    widget->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setSelection(start, length);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
}

void warnUnreadable(int seq) {
    const std::string number = decimal(seq);
    WARN("Error reading data from sequence number: " + std::string(10 - std::min<std::size_t>(10, number.size()), ' ') + number);
}

bool showRecord(StoreState& store, int seq) {
    std::int32_t status = 0;
    readDataAndReport(store, status, entryState().currentGroup, seq);
    if (status == 0) return true;
    warnUnreadable(seq);
    return false;
}

// The field texts a search step compares. The record it starts on is the one the form shows:
// its texts are the windows' (with what the user has typed). Every other record the step
// visits is read without drawing it: its texts are those the windows would show, and only the
// record the step ends on (the hit, the start again, or where the user stopped it) is shown, as
// if each had been shown in turn. A record is read by the quick walk when it serves (only the
// compared fields, quickRecordTexts), else by READ_DATA without drawing (readRecordTexts), which
// makes it the group's current record.
class VisitedTexts {
public:
    VisitedTexts(StoreState& store, int group, std::unique_ptr<QuickRecordTexts> quick)
        : store_(store), group_(group), quick_(std::move(quick)) {}

    // Record seq made current; false (with the warning) when it cannot be read.
    bool visit(int seq) {
        if (quick_ != nullptr && quick_->read(seq)) {
            visited_ = seq;
            readQuickly_ = true;
            return true;
        }
        // a record the quick reads do not serve (damage READ_DATA will meet and may mend): READ_DATA
        // reads the rest of the step
        quick_.reset();
        if (readQuickly_) {
            // READ_DATA goes on from the record visited last, as if every record had been read
            // by it: that record was read a moment ago, so its status is the one already seen
            std::vector<std::string> ignored;
            readRecordTexts(store_, visited_, ignored);
            readQuickly_ = false;
        }
        if (readRecordTexts(store_, seq, texts_) != 0) {
            if (visited_ > 0) showRecord(store_, store_.cursors.at(group_).seq);
            warnUnreadable(seq);
            return false;
        }
        visited_ = seq;
        return true;
    }
    std::string text(int field) const {
        if (visited_ == 0) return fieldText(group_, field);
        if (readQuickly_) return quick_->text(field);
        const auto k = static_cast<std::size_t>(field - 1);
        return k < texts_.size() ? texts_[k] : std::string();
    }
    // The form shows the record visited last, as it would after showing every record visited.
    void showCurrent() {
        endQuickReads();
        if (visited_ > 0) showRecord(store_, visited_);
    }
    // No record is read quickly any more (and no reading goes on ahead of the step): the step
    // ends, and READ_DATA alone reaches the file.
    void endQuickReads() {
        quick_.reset();
        readQuickly_ = false;
    }

private:
    StoreState& store_;                      // the store of the search step it serves
    int group_;
    std::unique_ptr<QuickRecordTexts> quick_;  // nullptr when it cannot serve the step
    int visited_ = 0;                        // the record read last without drawing; 0: none yet
    bool readQuickly_ = false;               // it was read by quick_ (READ_DATA has not made it current)
    std::vector<std::string> texts_;         // the texts READ_DATA gave it, field f at [f - 1]
};

// The records a search walks before it shows the progress window, and between two looks at the
// event loop (where an Esc stops the walk).
constexpr int kQuietRecords = 200;
constexpr int kRecordsBetweenEvents = 25;

// The walk of the records by one search step or one replace-all. While it lasts SearchActive
// is set (the navigation buttons wait), the user's input is held (UserInputHold) but for Esc,
// which the key filter turns into a stop request, and past kQuietRecords records the progress
// window shows how far it has got. A step run inside a replace-all joins the replace-all's walk.
// Its end, by every path, clears it all.
//
//   RecordWalk walk(range.to - range.from + 1);
//   while (...) { if (!walk.step()) break; ... }   // false: the user stopped it
class RecordWalk {
public:
    explicit RecordWalk(int total) : joined_(search().walking) {
        if (joined_) return;
        hold_.emplace();
        SearchState& s = search();
        s.walking = true;
        s.stopRequested = false;
        s.stopped = false;
        s.walkedRecords = 0;
        s.walkTotal = std::max(total, 1);
        input().SearchActive = true;
    }
    ~RecordWalk() {
        if (joined_) return;
        SearchState& s = search();
        if (s.progressShown) PROGRESS(-1, 0);
        s.progressShown = false;
        s.walking = false;
        input().SearchActive = false;
    }
    RecordWalk(const RecordWalk&) = delete;
    RecordWalk& operator=(const RecordWalk&) = delete;

    // One more record shown; false when the user has stopped the walk.
    bool step() {
        SearchState& s = search();
        ++s.walkedRecords;
        if (s.walkedRecords % kRecordsBetweenEvents == 0) {
            if (s.walkedRecords >= kQuietRecords && !s.progressShown) {
                PROGRESS(0, 0);
                P_MESSAGE("S\xF8ger efter \"" + s.text.substr(0, static_cast<std::size_t>(std::max(s.length, 0))) + "\"");
                P_STATUS("Tryk Esc for at afbryde");
                s.progressShown = true;
            }
            if (s.progressShown && pacer_.due()) PROGRESS(std::min(s.walkedRecords, s.walkTotal), s.walkTotal);
            QCoreApplication::processEvents();
        }
        if (s.stopRequested) s.stopped = true;
        return !s.stopped;
    }

private:
    bool joined_;                          // a replace-all's walk was already running: this step only counts records in it
    std::optional<UserInputHold> hold_;  // the user's input held while this walk runs
    ProgressPacer pacer_;                // the progress window drawn a few times a second, not every 25 records
};

// The fields a search step compares: the key field alone, or every field but the skipped ones.
std::vector<int> comparedFields(int g) {
    if (search().oneFieldOnly) return {input().KeyField};
    std::vector<int> fields;
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        if (!skippedField(g, f)) fields.push_back(f);
    }
    return fields;
}

// The search text that counts, lower-cased.
std::string searchedText() {
    return lowered(search().text.substr(0, static_cast<std::size_t>(std::max(search().length, 0))));
}

// Where a step finds its hit in a field's lower-cased text: the first occurrence of the searched
// text, or, filling, the start of a blank field; npos when the field holds none.
std::size_t hitIn(const std::string& text, const std::string& searched) {
    if (search().fillMode) return isBlank(text) ? 0 : std::string::npos;
    return text.find(searched);
}

// A position of the search: a field of a record.
struct Position {
    int field = 0;
    int record = 0;
    bool operator==(const Position&) const = default;
};

// The position after `at` in the search order; false when the step ends (the range would wrap
// while the search began at the range's edge it wraps to).
bool nextPosition(int g, Position& at, Position start, RecordRange range) {
    const SearchState& s = search();
    const int fields = fieldCountOf(g);
    // 0 where the round wraps to the record the search began at: the step ends there
    auto nextRecord = [&](int record) -> int {
        const int next = nextInRound(record, 1, s.backward, range.from, range.to);
        const bool wraps = s.backward ? record <= range.from : record >= range.to;
        return wraps && start.record == next ? 0 : next;
    };
    if (!s.oneFieldOnly) {
        const int field = at.field + (s.backward ? -1 : 1);
        if (field >= 1 && field <= fields) {
            at.field = field;
            return true;
        }
    }
    const int record = nextRecord(at.record);
    if (record == 0) return false;
    at.record = record;
    if (!s.oneFieldOnly) at.field = s.backward ? fields : 1;
    return true;
}

}  // namespace

bool findNext(StoreState& store) {
    SearchState& s = search();
    s.found = false;
    int& keyField = input().KeyField;
    if (keyField <= 0) keyField = 1;
    const int g = entryState().currentGroup;
    if (g < 1 || g > formDefinition().groupCount || keyField > fieldCountOf(g)) return false;
    const int f0 = keyField;
    const std::string needle = searchedText();
    const RecordRange range = searchRange(store, g);
    if (range.to < 1) return false;
    int shown = store.cursors.at(g).seq;
    const int start = std::max(range.from, std::min(range.to, shown));
    // The step goes round from the user's position and ends where it came from. A user outside
    // the range does not stand on its nearest end, the start record: the step begins with that
    // record, at its first position in the search order, and ends when it comes back to it.
    //   range 10..20, record 1 shown, forwards:   records 10, 11, ..., 20
    //   range 10..20, record 25 shown, backwards: records 20, 19, ..., 10
    const bool standsOnStart = shown == start;
    const int firstField = s.oneFieldOnly ? f0 : (s.backward ? fieldCountOf(g) : 1);
    const Position origin{standsOnStart ? f0 : firstField, start};
    Position at = origin;
    bool visitOrigin = !standsOnStart;
    // the records the step visits in turn, which the quick reads read ahead where they may
    const int afterStart = nextInRound(start, 1, s.backward, range.from, range.to);
    const RecordRound round{standsOnStart ? afterStart : start, range.from, range.to};
    VisitedTexts texts(store, g, quickRecordTexts(store, g, comparedFields(g), s.backward, round));
    RecordWalk walk(range.to - range.from + 1);
    while (std::exchange(visitOrigin, false) || (nextPosition(g, at, origin, range) && !(at == origin))) {
        if (skippedField(g, at.field) && !s.oneFieldOnly) continue;
        if (at.record != shown) {
            if (!walk.step()) {
                // stopped by the user: the search stays on the record it had reached, in the
                // field it looked at last (the next F3 goes on from there). The form shows that
                // record as the file holds it: one a replace-all saved a moment ago is then no
                // correction that the next command or the exit offers to save.
                texts.endQuickReads();
                if (shown >= 1) showRecord(store, shown);
                s.selectionStart = -1;
                setupNavigation(store, g);
                selectInField(g, keyField, 0, 0);
                return false;
            }
            if (!texts.visit(at.record)) return false;
            shown = at.record;
        }
        keyField = at.field;
        const std::size_t hit = hitIn(lowered(texts.text(at.field)), needle);
        if (hit == std::string::npos) continue;
        texts.showCurrent();
        s.selectionStart = static_cast<int>(hit);
        s.found = true;
        setupNavigation(store, g);
        selectInField(g, at.field, s.selectionStart, s.length);
        return true;
    }
    if (shown != start) {
        texts.endQuickReads();
        showRecord(store, start);
    } else {
        texts.showCurrent();
    }
    keyField = f0;
    s.selectionStart = -1;
    setupNavigation(store, g);
    selectInField(g, f0, 0, 0);
    return false;
}

namespace {

// The order in which a replace-all meets the records of the range: from the record it began at
// (`begin`, lap 0) forwards round the range. A hit in that record after the walk has been
// elsewhere counts at the lap's end. Each hit's key (lap, then field) rises while the walk
// goes on; a key not above the last one has come round to what it replaced already.
//
//   range 1..8, begun at 2: records 4, 6, 8, 1 are laps 2, 4, 6, 7; record 2 again lap 8
class ReplaceLap {
public:
    ReplaceLap(int g, int begin, RecordRange range)
        : begin_(begin), span_(range.to - range.from + 1), fields_(fieldCountOf(g)) {}

    // Whether the hit at (record, field) lies further round than every hit before it.
    bool goesOn(int record, int field) {
        int lap = ((record - begin_) % span_ + span_) % span_;
        if (lap == 0 && leftBegin_) {
            // back in the record it began at: the field replaced there from its first occurrence
            // on holds no occurrence left to replace (a hit there lies in a replacement that
            // holds the search text)
            if (beginReplacedWhole_) return false;
            lap = span_;
        }
        if (lap > 0 && lap < span_) leftBegin_ = true;
        const long long key = static_cast<long long>(lap) * (fields_ + 1) + field;
        if (key <= lastKey_) return false;
        lastKey_ = key;
        return true;
    }

    // A hit in `record` was replaced, and every occurrence after it in the field; `first`: it
    // was the field's first occurrence.
    void replaced(int record, bool first) {
        if (record == begin_ && !leftBegin_ && first) beginReplacedWhole_ = true;
    }

private:
    int begin_;
    int span_;
    int fields_;
    bool leftBegin_ = false;  // a hit in another record came since the start
    bool beginReplacedWhole_ = false;  // the begin record's field was replaced from its first occurrence on
    long long lastKey_ = -1;
};

// "1 v\xE6rdi", "2 v\xE6rdier": a count of field values as the reports give it.
std::string valuesText(int count) { return decimal(count) + (count == 1 ? " v\xE6rdi" : " v\xE6rdier"); }

// Why values were left as they were: the replacement would make them longer than the key field.
//   "2 v\xE6rdier er ikke \xE6ndret: med erstatningen bliver de l\xE6ngere end feltets 200 tegn"
std::string tooLongReport(int g, int count) {
    const int f = std::clamp(input().KeyField, 1, std::max(fieldCountOf(g), 1));
    return valuesText(count) + " er ikke \xE6ndret: med erstatningen bliver " + (count == 1 ? "den" : "de") +
           " l\xE6ngere end feltets " + decimal(formDefinition().field(g, f).fieldLength) + " tegn";
}

// The field's text with the found text at `at` replaced; with `every`, each later occurrence
// in it too (searched after the replacement put in, so a replacement that holds the search
// text is not replaced again). It may be longer than the field: the caller decides.
std::string replacedText(const std::string& text, std::size_t at, const std::string& replacement, bool every) {
    const SearchState& s = search();
    const std::size_t length = static_cast<std::size_t>(std::max(s.length, 0));
    const std::string needle = searchedText();
    std::string changed = text.substr(0, at) + replacement + text.substr(std::min(text.size(), at + length));
    if (every && !s.fillMode && !needle.empty()) {
        for (std::size_t from = at + replacement.size();;) {
            const std::size_t hit = lowered(changed).find(needle, from);
            if (hit == std::string::npos) break;
            changed = changed.substr(0, hit) + replacement + changed.substr(hit + length);
            from = hit + replacement.size();
        }
    }
    return changed;
}

// Selects the first hit in the key field of the record shown, where the replacement begins when
// no search step finds one: a step passes by the position it starts from, so a range of the one
// record shown (or one whose other records hold no hit) would find nothing. False when the field
// holds no hit either.
//   range 10..10, record 10 shown, "Peder Nr10 og Kirsten", "e" -> offset 1 selected
bool selectFirstHitInShownField(int g, int f) {
    SearchState& s = search();
    const std::size_t hit = hitIn(lowered(fieldText(g, f)), searchedText());
    if (hit == std::string::npos) return false;
    s.selectionStart = static_cast<int>(hit);
    selectInField(g, f, s.selectionStart, s.length);
    return true;
}

}  // namespace

ReplaceCounts replaceFound(StoreState& store, bool replaceAll) {
    SearchState& s = search();
    s.backward = false;
    int& keyField = input().KeyField;
    if (keyField <= 0) keyField = 1;
    const int g = entryState().currentGroup;
    if (g < 1 || g > formDefinition().groupCount) return {};
    std::string replacement(trimRight(s.replacement));
    if (replacement.size() > 1 && replacement.front() == '"' && replacement.back() == '"') {
        replacement = replacement.substr(1, replacement.size() - 2);
    }
    if (replacement.empty() && !s.fillMode && !ASK_YN("Vil du slette det fundne?")) return {};
    const RecordRange range = searchRange(store, g);
    const int shownSeq = store.cursors.at(g).seq;
    const int begin = std::max(range.from, std::min(range.to, shownSeq));
    s.found = false;
    if (!s.fillMode && s.selectionStart >= 0 && shownSeq == begin) {
        const std::string text = fieldText(g, keyField);
        s.found = lowered(text.substr(std::min<std::size_t>(s.selectionStart, text.size()), s.length)) == searchedText();
    }
    // no hit selected where the replacement begins (a fill, "&Erstat" straight from the dialog,
    // or a record outside the range): it begins at the next one, and with none elsewhere in the
    // range, in the record shown
    if (!s.found) s.found = findNext(store);
    if (!s.found && !s.stopped && shownSeq == begin) s.found = selectFirstHitInShownField(g, keyField);
    WaitCursor hourglass;
    std::optional<RecordWalk> walk;
    if (replaceAll) walk.emplace(range.to - range.from + 1);
    ReplaceLap lap(g, begin, range);
    ReplaceCounts counts;
    std::set<int> leftAsTheyWere;  // records whose value the replacement would make too long
    int lastChanged = 0;
    while (s.found) {
        const int record = store.cursors.at(g).seq;
        if (replaceAll && !lap.goesOn(record, keyField)) {
            // came round to a value it changed: every occurrence of the range is replaced; the
            // form goes back to the last record changed (the first one met when none was)
            s.found = false;
            const int last = lastChanged > 0 ? lastChanged : begin;
            if (record != last) showRecord(store, last);
            s.selectionStart = -1;
            setupNavigation(store, g);
            selectInField(g, keyField, 0, 0);
            break;
        }
        const std::string text = fieldText(g, keyField);
        const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(s.selectionStart), text.size());
        const std::size_t fieldLength = static_cast<std::size_t>(formDefinition().field(g, keyField).fieldLength);
        const std::string changedText = replacedText(text, at, replacement, replaceAll);
        if (changedText.size() > fieldLength) {
            // cut at the field's length, the value would lose its end: it stays as it was, and
            // the replacement goes on at the next hit ("&Erstat" says so at once)
            leftAsTheyWere.insert(record);
            counts.leftTooLong = static_cast<int>(leftAsTheyWere.size());
            if (!replaceAll) WARN(tooLongReport(g, 1));
            if (!findNext(store) || !replaceAll) break;
            continue;
        }
        if (replaceAll) lap.replaced(record, lowered(text).find(searchedText()) >= at);
        setFieldText(g, keyField, changedText);
        takeFieldTexts(store, g);
        store.cursors.at(g).modified = false;
        std::int32_t status = 0;
        writeData(store, status, entryState().EditMode.at(g));
        if (status != 0) break;
        ++counts.changed;
        lastChanged = record;
        if (!findNext(store) || !replaceAll) break;
    }
    return counts;
}

void armSearchStep() { armTimer(TimerSlot::SearchStep, kSearchMs, FIND_TIMER); }

namespace {

std::string foundText() { return search().text.substr(0, static_cast<std::size_t>(std::max(search().length, 0))); }

std::string fieldLabel(int g) {
    const int f = std::clamp(input().KeyField, 1, std::max(fieldCountOf(g), 1));
    return std::string(trimRight(formDefinition().field(g, f).label));
}

// Runs a search dialog modally with SearchActive set; its closing button.
int runSearchDialog(DialogRecord& dialog) {
    input().SearchActive = true;
    const int button = DLGRUNMODAL(dialog);
    input().SearchActive = false;
    return button;
}

// The record number typed in one of the range's boxes; 0 when it holds none.
int typedRecordNumber(DialogRecord& dialog, int edit) {
    std::string text;
    DLGGETTEXT(dialog, edit, text);
    return std::max(readInteger(text).value_or(0), 0);
}

// What the dialog left: the search text, its field choice, and the record range of its boxes.
void takeDialogValues(const StoreState& store, DialogRecord& dialog) {
    SearchState& s = search();
    std::string text;
    DLGGETTEXT(dialog, dlg233::SearchText, text);
    s.text = fixedWidth(text, kValueSize);
    s.length = static_cast<int>(trimRight(text).size());
    int choice = 1;
    DLGGETNUMBER(dialog, dlg233::FieldChoice, choice, SELECTION);
    s.oneFieldOnly = choice > 1;
    if (choice > 1) input().KeyField = choice - 1;
    // the range as "Fra post" and "Til post" show it (typed, or stepped by their arrows); a box
    // that holds no record number leaves the range as it was
    const int from = typedRecordNumber(dialog, dlg233::FromEdit);
    const int to = typedRecordNumber(dialog, dlg233::ToEdit);
    if (from >= 1 && to >= from) {
        // spins up to the last record keep "to the last record" (0): the records saved after
        // this search are searched by the next one
        tableViewState().RangeFrom = from;
        tableViewState().RangeTo = to >= recordCountOf(store, entryState().currentGroup) ? 0 : to;
    }
}

// The end of a walk the user stopped: it stays on the record it had reached.
std::string stoppedReport(const StoreState& store, int g) {
    return "S\xF8gningen er afbrudt i post " + decimal(store.cursors.at(g).seq);
}

// "Jeg kan ikke finde" with the lead given, the text searched for, and the field it was
// searched in; a search in all fields names none.
std::string notFoundText(int g, const std::string& lead) {
    std::string text = lead + "\"" + foundText() + "\"";
    if (search().oneFieldOnly) text += "\ri feltet: " + fieldLabel(g);
    return text;
}

// A step without a hit: stopped by the user, or nothing found. A search the exit stopped (the
// close box pressed while it walked) says nothing: it changed nothing there is to tell of, and
// the window goes as soon as the step has ended.
void reportNotFound(const StoreState& store, int g, const std::string& lead) {
    if (search().stopped && search().afterCommand != nullptr) return;
    WARN(search().stopped ? stoppedReport(store, g) : notFoundText(g, lead));
}

void replaceDialog(StoreState& store, int g);

// The search dialog (233), shown again after "Alle &felter" and "Alle &poster".
void searchDialog(StoreState& store, int g) {
    DialogRecord& dialog = shellState().dialogs.search;
    for (;;) {
        const int button = runSearchDialog(dialog);
        if (button == dlg234::Erstat) {
            replaceDialog(store, g);
            return;
        }
        if (button == dlg233::AlleFelter) {
            input().KeyField = 0;
            continue;
        }
        if (button == dlg233::AllePoster) {
            tableViewState().RangeFrom = 1;
            tableViewState().RangeTo = recordCountOf(store, g);
            continue;
        }
        takeDialogValues(store, dialog);
        bool backward = false;
        DLGGETFLAG(dialog, dlg233::OpTilbage, backward);
        search().backward = backward;
        search().fillMode = false;
        if (search().length == 0 || button != dlg233::FindNaeste) return;
        if (!findNext(store)) reportNotFound(store, g, "Jeg kan ikke finde ");
        return;
    }
}

// Replacing is for proof-reading only; false (with the warning) in any other edit mode.
bool replaceAllowed(int g) {
    if (entryState().EditMode.at(g) == RecordMode::proofBrowse) return true;
    WARN("S\xF8g og erstat er kun muligt under Korrektur");
    return false;
}

void replaceDialog(StoreState& store, int g) {
    if (!replaceAllowed(g)) return;
    DialogRecord& dialog = shellState().dialogs.searchReplace;
    for (;;) {
        const int button = runSearchDialog(dialog);
        takeDialogValues(store, dialog);
        DLGGETTEXT(dialog, dlg234::Replacement, search().replacement);
        search().backward = false;
        search().fillMode = false;
        if (search().length == 0) {
            if (button == dlg234::ErstatAlle && !ASK_YN("Udfyld de tomme felter med erstatningen?")) return;
            if (button != dlg234::ErstatAlle && button != dlg234::Erstat) return;
            search().fillMode = true;
        }
        if (button == dlg233::FindNaeste) {
            if (!findNext(store)) reportNotFound(store, g, "Jeg kan ikke finde ");
            return;
        }
        if (button == dlg233::AllePoster) {
            tableViewState().RangeFrom = 1;
            tableViewState().RangeTo = recordCountOf(store, g);
            continue;
        }
        if (button != dlg234::Erstat && button != dlg234::ErstatAlle) return;
        const ReplaceCounts counts = replaceFound(store, button == dlg234::ErstatAlle);
        // a hit left unreplaced (the next one for "&Erstat", the one whose save failed for
        // "&Erstat alle") is selected in the form: the dialog comes again for it
        if (search().found) continue;
        std::string report = search().stopped ? stoppedReport(store, g) : notFoundText(g, "Jeg kan ikke finde flere ");
        if (button == dlg234::ErstatAlle) {
            report += "\r" + valuesText(counts.changed) + " er \xE6ndret";
            if (counts.leftTooLong > 0) report += "\r" + tooLongReport(g, counts.leftTooLong);
        }
        WARN(report);
        return;
    }
}

// The search command the key chose: its dialogs, its walk and its report.
void runSearchCommand(StoreState& store) {
    const int g = entryState().currentGroup;
    const FormDefinition& form = formDefinition();
    if (g <= 0 || g == form.userGroup || g == form.docGroup || g > form.groupCount) return;
    const int key = input().LastKeyCode;
    // Ctrl+H outside proof-reading is refused before anything else: the record being typed
    // stays as it is, neither saved nor checked
    if (key == vkH && !replaceAllowed(g)) return;
    // an edit not yet saved is saved before the search shows other records; a missing
    // mandatory field is told and the search does not start
    if (!acceptData(store)) return;
    searchRange(store, g);
    if (key == vkF || (key == vkF3 && search().length == 0)) {
        searchDialog(store, g);
    } else if (key == vkF3) {
        search().backward = input().SearchShiftState;
        search().fillMode = false;
        DLGSETFLAG(shellState().dialogs.search, dlg233::OpTilbage, search().backward);
        if (!findNext(store)) reportNotFound(store, g, "Jeg kan ikke finde ");
    } else if (key == vkH) {
        replaceDialog(store, g);
    }
}

}  // namespace

bool searchKey(int key, bool shift, int field) {
    EntryState& entry = entryState();
    const bool findKey = key == vkF || key == vkH;
    if (entry.currentGroup < 0) {
        if (!findKey) return true;
        SHOW_TABLE(shellState().dialogs.tableView, dlg139::EnkeltPost, CLICKED);
        if (entry.currentGroup == 0) return true;
        input().KeyField = 1;
        search().oneFieldOnly = false;
    } else if (field == 0) {
        return true;
    } else {
        input().KeyField = field;
    }
    input().SearchShiftState = shift;
    armSearchStep();
    return true;
}

void FIND_TIMER() {
    SearchState& s = search();
    s.commandRunning = true;
    runSearchCommand(storeState());
    s.commandRunning = false;
    if (void (*const then)() = std::exchange(s.afterCommand, nullptr)) then();
}

namespace {

// The text selected in a field window (a line or a multi-line field); empty when none is.
QString selectedTextOf(const QWidget* window) {
    if (const auto* line = qobject_cast<const QLineEdit*>(window)) return line->selectedText();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(window)) {
        // a selection over lines gives its breaks as paragraph separators: as stored, CR LF
        return storedLineBreaks(box->textCursor().selectedText().replace(QChar::ParagraphSeparator, QChar('\n')));
    }
    return {};
}

// The field of group g whose window is the given one; 0 when it is none of them.
int fieldShownIn(int g, const QWidget* window) {
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        if (window != nullptr && widgetOf(fieldWindow(g, f)) == window) return f;
    }
    return 0;
}

// The window that has the focus as a search dialog opens. Between two showings of the dialog
// ("Alle &poster", "Alle &felter") the focus may still be on the hidden dialog's button, or on
// no window: it is then where the frame gives it back, its last focused window.
const QWidget* focusedWindow() {
    if (const QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->isVisible()) return focus;
    const QWidget* frame = widgetOf(shellState().dialogs.frame.window);
    return frame != nullptr ? frame->window()->focusWidget() : nullptr;
}

// What a search dialog offers to look for as it opens: the text selected in the window that has
// the focus, when that window is the field searched (any field of the group for a search in all
// fields); otherwise the last search. A selection in another window than the field searched
// belongs to no search the dialog can tell: "Identification problem", and the selection is not
// offered.
//   "Hans" selected in "Navn", Ctrl+F               -> "Hans"
//   then "Sted" chosen and "Alle &poster" clicked   -> "Identification problem", the last search
void offerSearchText(DialogRecord& dialog, int g) {
    const QWidget* focus = focusedWindow();
    const QString selected = selectedTextOf(focus);
    if (!selected.isEmpty()) {
        const int keyField = input().KeyField;
        const int selectedField = fieldShownIn(g, focus);
        if (selectedField >= 1 && (keyField == 0 || keyField == selectedField)) {
            DLGSETTEXT(dialog, dlg233::SearchText, fromQString(selected).substr(0, kValueSize));
            return;
        }
        WARN("Identification problem");
    }
    DLGSETTEXT(dialog, dlg233::SearchText, search().length > 0 ? foundText() : std::string());
}

// "Fra post" and "Til post" show the values of their arrows (the spins).
void showRangeNumbers(DialogRecord& dialog) {
    for (const auto& [edit, spin] : {std::pair{dlg233::FromEdit, dlg233::FromSpin}, std::pair{dlg233::ToEdit, dlg233::ToSpin}}) {
        int value = 0;
        DLGGETNUMBER(dialog, spin, value);
        DLGSETTEXT(dialog, edit, decimal(value));
    }
}

}  // namespace

void SEARCH(DialogRecord& dialog, int controlId, int eventKind) {
    const int g = entryState().currentGroup;
    if (eventKind == CLICKED) {
        DLGSETRESULT(dialog, controlId);
        DLGCLOSE(dialog);
        return;
    }
    if (g < 1 || g > formDefinition().groupCount) return;
    if (controlId == dialog.templateId && eventKind == INIT) {
        const StoreState& store = storeState();
        const RecordRange range = searchRange(store, g);
        for (const int spin : {dlg233::FromSpin, dlg233::ToSpin}) {
            DLGSETNUMBER(dialog, spin, 1, RANGEMIN);
            DLGSETNUMBER(dialog, spin, std::max(recordCountOf(store, g), 1), RANGEMAX);
        }
        DLGSETNUMBER(dialog, dlg233::FromSpin, range.from);
        DLGSETNUMBER(dialog, dlg233::ToSpin, range.to);
        showRangeNumbers(dialog);
        DLGSETNUMBER(dialog, dlg233::FieldChoice, 0, ITEMCOUNT);
        DLGSETTEXT(dialog, dlg233::FieldChoice, "- alle felter -", APPEND);
        for (int f = 1; f <= fieldCountOf(g); ++f)
            DLGSETTEXT(dialog, dlg233::FieldChoice, formDefinition().field(g, f).label, APPEND);
        // the field of the search key ("- alle felter -" after "Alle &felter", which cleared it)
        const int choice = std::clamp(input().KeyField, 0, fieldCountOf(g)) + 1;
        DLGSETNUMBER(dialog, dlg233::FieldChoice, choice, SELECTION);
        if (dialog.templateId == dlg233::Template) {
            DLGSETFLAG(dialog, search().backward ? dlg233::OpTilbage : dlg233::NedFrem, true);
            enableControl(dialog, dlg234::Erstat, entryState().EditMode.at(g) == RecordMode::proofBrowse);
        } else {
            enableControl(dialog, dlg234::ErstatAlle, choice > 1);
        }
        offerSearchText(dialog, g);
        return;
    }
    if (controlId == dlg233::FieldChoice) {
        int choice = 1;
        DLGGETNUMBER(dialog, dlg233::FieldChoice, choice, SELECTION);
        search().oneFieldOnly = choice > 1;
        if (choice > 1) input().KeyField = choice - 1;
        if (dialog.templateId == dlg234::Template) enableControl(dialog, dlg234::ErstatAlle, search().oneFieldOnly);
    } else if (controlId == dlg233::FromSpin || controlId == dlg233::ToSpin) {
        int from = 0, to = 0;
        DLGGETNUMBER(dialog, dlg233::FromSpin, from);
        DLGGETNUMBER(dialog, dlg233::ToSpin, to);
        if (from > to)
            DLGSETNUMBER(dialog, controlId == dlg233::FromSpin ? dlg233::ToSpin : dlg233::FromSpin,
                         controlId == dlg233::FromSpin ? from : to);
        showRangeNumbers(dialog);
    } else if (controlId == dlg233::FromEdit || controlId == dlg233::ToEdit) {
        // a number typed: the arrows step on from it
        if (const int typed = typedRecordNumber(dialog, controlId); typed >= 1)
            DLGSETNUMBER(dialog, controlId == dlg233::FromEdit ? dlg233::FromSpin : dlg233::ToSpin, typed);
    }
}

}  // namespace vurn
