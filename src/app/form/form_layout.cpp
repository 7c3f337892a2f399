#include "app/form/form_layout.h"

#include <algorithm>
#include <map>

#include "app/form/form_type.h"
#include "app/form/layout_code.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr int kDefaultLabelWidth = 150;  // pixels at font size 8, until a code sets another
constexpr int kFieldOneX = 20;
constexpr int kDataFieldOneY = 30;
constexpr int kSpecialFieldOneY = 50;
constexpr int kHeadingWidth = 250;
constexpr int kButtonHeight = 20;
constexpr int kLinkButtonHeight = 24;
constexpr int kLinkButtonY = 26;
constexpr int kTitleRowButtonY = 2;
constexpr int kTitleY = 5;
// Room a push button needs around its caption; a button is never narrower than its caption
// plus this, so that no caption is cut off.
constexpr int kButtonTextMargin = 12;
constexpr int kDateFallbackWidth = 70;
constexpr int kNumberFallbackWidth = 50;
// Any other field whose input would get no room: as wide as a number field.
constexpr int kOtherFallbackWidth = 50;
// The frame and text margins of an edit window around its text.
constexpr int kEditChrome = 8;
// The free pixels between a label's text and the "*" of its obligatory field, which stands in
// the last s pixels before the input: a label that needs all its column's room ends this far
// from the mark instead of running into it.
constexpr int kMarkGap = 4;
// Inputs of up to this many characters are never narrower than as many digits.
constexpr int kDigitsCheckedUpTo = 10;
// A count of linked records shows this many digits at least.
constexpr int kCountDigits = 4;
// A user id: up to six characters, upper-cased letters (the Danish ones too) and digits.
constexpr int kUserIdLength = 6;
constexpr const char* kUserIdCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5" "0123456789";
// The space a page keeps free right of its last button.
constexpr int kPageRightMargin = 8;
constexpr char kLayoutWarning[] = "Layout fejl i definitionsfilen - label:";
constexpr int kSmallestFontSize = 6;
constexpr int kLargestFontSize = 24;

// A frame opened by an "R" field, closed by the next "R" or column start, or at the group's end.
struct OpenFrame {
    int top = 0;
    int left = 0;
    int right = 0;
};

class GroupBuilder {
public:
    GroupBuilder(const FormDefinition& definition, int group, const FormGeometry& geometry,
                 const TextMeasurer& measurer, int& rightEdgeCarry)
        : def_(definition),
          g_(group),
          geo_(geometry),
          measurer_(measurer),
          rightEdgeCarry_(rightEdgeCarry),
          s_(usableFontSize(geometry.fontSize)),
          rowH_(2 * s_ + 4),
          labelWidth_(kDefaultLabelWidth * s_ / 8) {}

    GroupLayout build() {
        const GroupDefinition& group = def_.group(g_);
        out_.group = g_;
        out_.inTabHost = !isSpecialGroup(def_, g_);
        const int W = geo_.clientWidth;
        const int H = geo_.clientHeight;
        out_.pane = out_.inTabHost ? PixelRect{1, 1, W - 2, H - 78} : PixelRect{0, 0, W, H - 32};
        out_.title = {0, kTitleY, W, rowH_};
        out_.titleText = std::string(trimRight(group.groupTitle));
        const int fieldCount = std::clamp(group.fieldCount, 0, kMaxFields);
        out_.fields.resize(static_cast<std::size_t>(fieldCount));
        for (int f = 1; f <= fieldCount; ++f) placeField(f);
        makeLinkButton(group);
        for (int f = 1; f <= fieldCount; ++f) makeInput(f);
        if (frame_ && fieldCount > 0) {
            const FieldLayout& last = field(fieldCount);
            out_.endFrame = frameRect(last.y + last.rowHeight + 4);
            frame_.reset();
        }
        return std::move(out_);
    }

private:
    FieldLayout& field(int f) { return out_.fields[static_cast<std::size_t>(f - 1)]; }
    const FieldDefinition& fieldDef(int f) const { return def_.field(g_, f); }
    int edgeAt(int percent) const { return geo_.clientWidth * percent / 100; }
    int rightEdge(const FieldLayout& fl) const { return edgeAt(fl.rightEdgePercent) - 10; }
    int fieldOneY() const { return out_.inTabHost ? kDataFieldOneY : kSpecialFieldOneY; }

    void warn(int f) {
        out_.warnings.push_back(std::string(kLayoutWarning) + std::string(trimRight(fieldDef(f).label)));
    }

    // A button's width: the width its code asks for, but never narrower than its caption.
    int fitCaption(int askedWidth, const std::string& caption) const {
        return std::max(askedWidth, measurer_.textWidth(caption, FontWeight::Normal) + kButtonTextMargin);
    }

    PixelRect frameRect(int bottom) const {
        return {frame_->left, frame_->top, std::max(0, frame_->right - frame_->left), std::max(0, bottom - frame_->top)};
    }

    void closeFrameAt(int f) {
        FieldLayout& p = field(f - 1);
        const int bottom = p.y + p.rowHeight + 4;
        field(f).frame = frameRect(bottom);
        largestY_ = std::max(largestY_, bottom - (s_ + 2));
        p.rowHeight += 10;
        frame_.reset();
    }

    // A field that is never shown keeps the place of the field before it, so that the fields
    // after it go on from there.
    void standInPlaceOfPrevious(int f) {
        FieldLayout& fl = field(f);
        if (f > 1) {
            const FieldLayout& p = field(f - 1);
            fl.x = p.x;
            fl.y = p.y;
            fl.rightEdgePercent = p.rightEdgePercent;
            fl.rowHeight = p.rowHeight;
        } else {
            fl.x = kFieldOneX;
            fl.y = fieldOneY();
            fl.rowHeight = rowH_;
        }
        fl.inputX = fl.x + labelWidth_;
    }

    int& columnStart(int column) { return columnStarts_[column]; }

    // The first pass: position, heading, frame and label of field f.
    void placeField(int f) {
        FieldLayout& fl = field(f);
        const FieldDefinition& fd = fieldDef(f);
        const LayoutCode code = readLayoutCode(fd.layoutCode);
        fl.rowHeight = rowH_;
        if (code.whole == LayoutCode::Whole::Usynlig) {
            standInPlaceOfPrevious(f);
            hidden_[f] = InputKind::Hidden;
            return;
        }
        std::string label = fixedWidth(fd.label, 80);
        CodePrefixes prefixes;
        if (code.whole == LayoutCode::Whole::Blank) {
            if (f > 1) {
                const FieldLayout& p = field(f - 1);
                fl.x = p.x;
                fl.y = p.y + p.rowHeight;
                fl.rightEdgePercent = p.rightEdgePercent;
            }
        } else {
            if (code.numbersUnreadable) warn(f);
            int column = code.column;
            if (column < 0) {
                warn(f);
                column = 0;
            }
            if (column > 0 || code.labelWidth > 0) {
                labelWidth_ = std::max(0, code.labelWidth * s_ / 8);
                rightEdgeCarry_ = code.rightEdgePercent;
            }
            if (sameText(code.text, "Invisible")) {
                standInPlaceOfPrevious(f);
                hidden_[f] = InputKind::None;
                return;
            }
            prefixes = readCodePrefixes(code.text, column);
            if (frame_ && (prefixes.beginsWithFrame || column > 0)) {
                closeFrameAt(f);
                heading_.clear();
            }
            if (rightEdgeCarry_ > 0) fl.rightEdgePercent = rightEdgeCarry_;
            if (f == 1) {
                fl.x = kFieldOneX;
                fl.y = fieldOneY();
            }
            positionField(f, column, prefixes);
            columnStart(currentColumn_ + 1) = edgeAt(fl.rightEdgePercent);
            currentColumn_ = std::max(currentColumn_, 1);
            if (prefixes.opensFrame) frame_ = OpenFrame{fl.y + 7, fl.x - 5, edgeAt(fl.rightEdgePercent)};
        }
        fl.letter = prefixes.letter();
        letters_[f] = readLetterData(prefixes);
        largestY_ = std::max(largestY_, fl.y);
        if (f == 1) {
            fl.x = kFieldOneX;
            fl.y = fieldOneY();
            largestY_ = nextColumnTop_ = fl.y;
        }
        takeHeadings(fl, label);
        if (fl.letter == 'M') {
            if (letters_[f].unreadable) warn(f);
            fl.rowHeight = multiLineHeight(letters_[f]);
            largestY_ = std::max(largestY_, fl.y + fl.rowHeight - rowH_);
        } else if (isImportLog(fieldDef(f))) {
            fl.rowHeight = kImportLogRows * rowH_;
            largestY_ = std::max(largestY_, fl.y + fl.rowHeight - rowH_);
        }
        std::string shown(trimRight(label));
        if (!shown.empty() && shown.back() == ':') shown.pop_back();
        // A label of alternatives ("Sogn|Gade|By") shows its first until the form type chooses
        // one: the "|" list is the definition's notation, not a text for the user.
        if (shown.find('|') != std::string::npos) shown = labelAlternative(shown, 1);
        fl.labelText = std::string(trimRight(shown));
        fl.labelBold = prefixes.bold;
        const int room = std::max(0, labelWidth_ - headingIndent_ - subIndent_);
        // The label's text, a gap, and room for an obligatory field's mark before the input.
        const int needed =
            measurer_.textWidth(fl.labelText, prefixes.bold ? FontWeight::Bold : FontWeight::Normal) + kMarkGap + s_;
        const int lacking = fl.labelText.empty() ? 0 : std::max(0, needed - room);
        fl.label = PixelRect{fl.x + subIndent_ + headingIndent_, fl.y, room + lacking, rowH_};
        fl.inputX = fl.x + labelWidth_ + lacking;
        leftmostInputX_[f] = fl.label->x + (fl.labelText.empty() ? 0 : needed);
        if (fl.letter == 'P' || fl.letter == 'C') {
            columnStart(currentColumn_ + 1) += fitCaption(letters_[f].width * s_ / 8, letters_[f].caption);
        }
    }

    void positionField(int f, int column, const CodePrefixes& prefixes) {
        FieldLayout& fl = field(f);
        if (f == 1) {
            // Field 1 has its fixed place; a column number still starts the column bookkeeping.
            if (column > 0) currentColumn_ = column;
            nextColumnTop_ = fl.y;
            return;
        }
        if (column == 0) {
            const FieldLayout& p = field(f - 1);
            if (prefixes.beside) {
                if (prefixes.offsetUnreadable) warn(f);
                fl.y = p.y;
                fl.x = edgeAt(p.rightEdgePercent) + prefixes.besideOffset + 20;
                if (frame_) frame_->right = std::max(frame_->right, edgeAt(fl.rightEdgePercent));
            } else if (prefixes.underSteps > 0) {
                // Under the field two, three or four places back; never before field 1.
                fl.x = field(std::max(1, f - 1 - prefixes.underSteps)).x;
                fl.y = p.y + rowH_;
            } else {
                fl.x = p.x;
                fl.y = p.y + p.rowHeight;
            }
            return;
        }
        if (column == currentColumn_) {
            const FieldLayout& p = field(f - 1);
            nextColumnTop_ = p.y + p.rowHeight;
        }
        currentColumn_ = column;
        if (column == 1) {
            fl.x = kFieldOneX;
            fl.y = f == 1 ? fieldOneY() : largestY_ + rowH_;
            nextColumnTop_ = fl.y;
        } else {
            fl.x = columnStart(column) + 10;
            fl.y = nextColumnTop_;
        }
    }

    // Headings ("Født:dato:" puts "Født:" above the field) and sub-headings ("a;b:" starts a
    // sub-heading "a;"), which shorten the label and indent it.
    void takeHeadings(FieldLayout& fl, std::string& label) {
        const std::size_t n = trimRight(label).size();
        const std::size_t colon = label.find(':');
        const std::size_t i = colon == std::string::npos ? 0 : colon + 1;
        if (i > 0 && i + 1 < n) {
            const std::string head = label.substr(0, i);
            if (head == heading_) {
                label = std::string(trimLeft(label.substr(i)));
            } else if (label.find(':', i) != std::string::npos) {
                fl.heading = PixelRect{fl.x, fl.y + 10, kHeadingWidth, rowH_};
                fl.headingText = head;
                fl.y += rowH_ + 10;
                heading_ = head;
                label = std::string(trimLeft(label.substr(i)));
                headingIndent_ = 10;
            }
        } else {
            if (!isBlank(heading_)) fl.y += s_ + 2;
            heading_.clear();
            headingIndent_ = 0;
        }
        // The label's y may have grown: keep the largest y below it, so a new block never
        // starts on top of it.
        largestY_ = std::max(largestY_, fl.y);
        const std::size_t subColon = label.find(':');
        const std::size_t semicolon = label.find(';');
        subIndent_ = 0;
        if (semicolon != std::string::npos && subColon != std::string::npos && subColon > semicolon) {
            const std::string sub = label.substr(0, semicolon + 1);
            if (sub == subHeading_) {
                label = std::string(trimLeft(label.substr(semicolon + 1)));
                subIndent_ = 20;
            } else {
                subHeading_ = sub;
                label.erase(semicolon, 1);
            }
        }
    }

    void makeLinkButton(const GroupDefinition& group) {
        if (g_ >= def_.docGroup || isBlank(group.linkCaption)) return;
        std::string caption = group.linkCaption;
        if (const std::size_t paren = caption.find('('); paren != std::string::npos) caption.resize(paren);
        caption = std::string(trimRight(caption));
        const int width = fitCaption(measurer_.textWidth(caption, FontWeight::Normal) + 8, caption);
        PixelRect rect{geo_.clientWidth - width - 10, kLinkButtonY, width, kLinkButtonHeight};
        // Where it would leave an input on its rows too little room, it stands in the title's
        // row instead, right of the title.
        if (squeezesAnInput(rect) && !besideTitle(rect.x)) rect.y = kTitleRowButtonY;
        out_.linkButton = ButtonLayout{rect, caption, true};
    }

    // True when an input on the rows of the link button at rect would be narrower than ten
    // characters (or its field's length) for the link button's sake.
    bool squeezesAnInput(const PixelRect& rect) const {
        for (std::size_t i = 0; i < out_.fields.size(); ++i) {
            const FieldLayout& fl = out_.fields[i];
            const int f = static_cast<int>(i) + 1;
            if (hidden_.count(f) != 0 || fl.y >= rect.bottom() || rect.y >= fl.y + rowH_ || fl.inputX >= rect.x) continue;
            const int fair = std::min(digitsWidth(fieldDef(f).fieldLength), rightEdge(fl) - fl.inputX);
            if (rect.x - 5 - fl.inputX < fair) return true;
        }
        return false;
    }

    // True when the group's title, centred in the title font, would reach x.
    bool besideTitle(int x) const {
        const long long bold = measurer_.textWidth(out_.titleText, FontWeight::Bold);
        const long long titleWidth = bold * (6 + s_) / (4 + s_);
        return (geo_.clientWidth + titleWidth) / 2 + 5 > x;
    }

    // The narrowest input that shows length characters: as many digits inside an edit's frame.
    int digitsWidth(int length) const {
        const int shown = std::clamp(length, 1, kDigitsCheckedUpTo);
        return measurer_.textWidth(std::string(static_cast<std::size_t>(shown), '0'), FontWeight::Normal) + kEditChrome;
    }

    // The narrowest input that shows every code of a code field (keyword "C" + its codes, up to
    // an import marker after them): the widest code inside an edit's frame; 0 for other fields.
    // A list of words offers each word ("C HMB KMB": "HMB", "KMB"); a run of letters offers
    // pieces of the field's length ("CMKU", length 1: "M", "K", "U"; "CJaNe", length 2: "Ja", "Ne").
    int codesWidth(const FieldDefinition& fd) const {
        const std::string_view keyword = trimRight(fd.keyword);
        if (!startsWith(keyword, "C") || startsWith(keyword, "CorrID") || fd.fieldLength < 1) return 0;
        std::string_view codes = keyword.substr(1);
        codes = codes.substr(0, codes.find(','));
        const auto piece = static_cast<std::size_t>(fd.fieldLength);
        int widest = 0;
        std::size_t start = 0;
        while (start < codes.size()) {
            std::size_t end = codes.find(' ', start);
            if (end == std::string_view::npos) end = codes.size();
            std::string word(codes.substr(start, end - start));
            std::erase(word, '&');
            for (std::size_t at = 0; at < word.size(); at += piece)
                widest = std::max(widest, measurer_.textWidth(word.substr(at, piece), FontWeight::Normal));
            start = end + 1;
        }
        return widest > 0 ? widest + kEditChrome : 0;
    }

    // The narrowest box that shows a count of linked records (keyword "X+nr" or "X-nr"), whatever
    // its field's length says: kCountDigits digits inside a box's frame; 0 for other fields. The
    // 100th person of a household (a poorhouse, a barracks) does not fit two characters.
    int countWidth(const FieldDefinition& fd) const {
        const std::string_view keyword = trimRight(fd.keyword);
        return startsWith(keyword, "X+nr") || startsWith(keyword, "X-nr") ? digitsWidth(kCountDigits) : 0;
    }

    // The narrowest input that shows a whole user id (keyword "UserID" or "CorrID"): as many of
    // the widest character an id may hold as the field is long, inside an edit's frame; 0 for
    // other fields. Six average characters do not hold "J\xD8RGEN": the box showed "\xD8RGEN".
    int userIdWidth(const FieldDefinition& fd) const {
        const std::string_view keyword = trimRight(fd.keyword);
        if ((!startsWith(keyword, "UserID") && !startsWith(keyword, "CorrID")) || fd.fieldLength < 1) return 0;
        int widest = 0;
        for (const char c : std::string_view(kUserIdCharacters))
            widest = std::max(widest, measurer_.textWidth(std::string(1, c), FontWeight::Normal));
        return widest * std::min(fd.fieldLength, kUserIdLength) + kEditChrome;
    }

    // An "M" field's height: the code's pixels at font size 8, scaled like the label widths, and
    // never lower than a row.
    int multiLineHeight(const LetterData& data) const { return std::max(rowH_, data.height * s_ / 8); }

    // The x an input must not reach on its row: the page's right margin, or the link button's
    // left edge on the rows the link button stands on.
    int rightLimit(const FieldLayout& fl, int height) const {
        const int pageLimit = out_.pane.width - kPageRightMargin;
        if (!out_.linkButton) return pageLimit;
        const PixelRect& link = out_.linkButton->rect;
        const bool sameRows = fl.y < link.bottom() && link.y < fl.y + height;
        return sameRows && fl.inputX < link.x ? link.x - 5 : pageLimit;
    }

    struct InputPlace {
        int x = 0;
        int width = 0;
    };

    // Where field f's input goes and how wide it is: the field's length in characters, up to the
    // field's right edge; short of a button that follows it (buttonWidth, 0 when none), of the
    // link button and of the page's edge; and moved left, up to its label's text, when the
    // label column leaves it no room on the page.
    InputPlace placeInput(int f, const FieldLayout& fl, const FieldDefinition& fd, int buttonWidth, int height) const {
        const long long length = std::max<long long>(fd.fieldLength, 0);
        long long w = std::max({length * s_, static_cast<long long>(length > 0 ? digitsWidth(static_cast<int>(length)) : 0),
                                static_cast<long long>(codesWidth(fd)), static_cast<long long>(userIdWidth(fd)),
                                static_cast<long long>(countWidth(fd))});
        w = std::min(w, static_cast<long long>(rightEdge(fl) - fl.inputX));
        const int limit = rightLimit(fl, height);
        const int afterInput = buttonWidth > 0 ? buttonWidth + 5 : 0;
        const long long room = static_cast<long long>(limit) - afterInput - fl.inputX;
        if (room >= digitsWidth(1)) w = std::min(w, room);
        if (w <= 0) {
            if (fd.typeCode == "Dato    ") {
                w = kDateFallbackWidth;
            } else if (fd.typeCode == "Tal     ") {
                w = kNumberFallbackWidth;
            } else {
                w = kOtherFallbackWidth;
            }
        }
        InputPlace place{fl.inputX, static_cast<int>(w)};
        if (place.x + place.width + afterInput > limit) {
            const auto leftmost = leftmostInputX_.find(f);
            const int floor = leftmost == leftmostInputX_.end() ? place.x : leftmost->second;
            place.x = std::max(floor, limit - afterInput - place.width);
        }
        return place;
    }

    // The second pass: input window, mark and button of field f.
    void makeInput(int f) {
        FieldLayout& fl = field(f);
        const FieldDefinition& fd = fieldDef(f);
        const int boxHeight = 2 * s_ + 2;
        if (const auto it = hidden_.find(f); it != hidden_.end()) {
            if (it->second == InputKind::Hidden) {
                fl.input = {InputKind::Hidden, {fl.inputX, fl.y, placeInput(f, fl, fd, 0, boxHeight).width, boxHeight}, "",
                            fd.controlId};
            }
            return;
        }
        if (f == 1 && startsWith(fd.keyword, "ZRV ")) {
            const long long chars = std::min<long long>(fl.rightEdgePercent, std::max(fd.fieldLength, 6));
            const int width = chars > 0 ? static_cast<int>(chars * s_) : kOtherFallbackWidth;
            fl.input = {InputKind::Box, {fl.inputX, fl.y, width, boxHeight}, " -ZRV-", 0};
            return;
        }
        const LetterData& data = letters_[f];
        const InputChoice choice = chooseInput(fl, fd, data);
        const bool buttonAfter = choice.buttonAfter && (fl.letter == 'P' || fl.letter == 'C');
        const int afterWidth = buttonAfter ? fitCaption(data.width * s_ / 8, data.caption) : 0;
        const int h = fl.letter == 'M' ? multiLineHeight(data) : choice.kind == InputKind::LinesBox ? kImportLogRows * rowH_ : rowH_;
        const InputPlace place = placeInput(f, fl, fd, afterWidth, h);
        fl.inputX = place.x;
        const int w = place.width;
        if (fl.letter == 'M' && !data.caption.empty()) {
            const int width = fitCaption(static_cast<int>(data.caption.size()) * s_ + 5, data.caption);
            fl.button = ButtonLayout{{fl.inputX - width - 10, fl.y + h - 24, width, kButtonHeight}, data.caption, true};
            fl.buttonKind = 'E';
        } else if (fl.letter == 'L') {
            out_.L1 = data.first;
            out_.L2 = data.second;
            if (data.unreadable) warn(f);
            if (!data.caption.empty()) {
                const int width = fitCaption(static_cast<int>(data.caption.size()) * s_ + 10, data.caption);
                const int x = (3 * (fl.inputX + w) + rightEdge(fl) + 20) / 4;
                fl.button = ButtonLayout{{x, fl.y, width, kButtonHeight}, data.caption, true};
                fl.buttonKind = 'L';
            }
        }
        if (fl.letter == 'B') {
            const int width = fitCaption(data.width * s_ / 8, data.caption);
            const int x = static_cast<int>(geo_.clientWidth * 98.0 / 100.0 - 10 - width);
            fl.button = ButtonLayout{{x, fl.y, width, kButtonHeight}, data.caption, false};
            fl.buttonKind = 'B';
            if (isBlank(def_.group(g_).linkCaption)) out_.linkCaptionFromButton = data.caption.substr(0, 40);
            return;
        }
        // Every input leaves two pixels to the row below, so that two multi-line inputs in a row
        // (the documentation's remarks) stand apart instead of sharing a border.
        const int height = fl.letter == 'M' || choice.kind == InputKind::LinesBox ? h - 2 : 2 * s_ + 2;
        fl.input = {choice.kind, {fl.inputX, fl.y, w, height}, choice.text, choice.carriesId ? fd.controlId : 0};
        if (choice.mark && sameText(fd.obligatory, "Ja")) {
            const int markWidth = std::max(5, measurer_.textWidth("*", FontWeight::Normal));
            fl.mark = PixelRect{fl.inputX - s_ + 2, fl.y + 4, markWidth, s_};
        }
        if (buttonAfter) {
            fl.button = ButtonLayout{{fl.inputX + w + 5, fl.y, afterWidth, kButtonHeight}, data.caption, false};
            if (fl.letter == 'C') fl.buttonKind = startsWith(data.caption, "AO") ? 'A' : 'E';
        }
    }

    // The import's log ("Import bem": "Import log:", the package, a line for each data file read)
    // is a box of several lines, two rows high, instead of a one-line box that would cut them.
    static bool isImportLog(const FieldDefinition& fd) { return sameText(fd.keyword, "Import bem"); }
    static constexpr int kImportLogRows = 2;

    struct InputChoice {
        InputKind kind = InputKind::None;
        std::string text;              // what the window starts with
        bool carriesId = false;        // the window has the field control id
        bool mark = false;             // an obligatory field shows its mark
        bool buttonAfter = false;      // a "P" or "C" code puts its button after the window
    };

    // The input window a field gets, by the first rule that applies ("B" fields get none).
    InputChoice chooseInput(const FieldLayout& fl, const FieldDefinition& fd, const LetterData& data) const {
        const std::string& keyword = fd.keyword;
        // A link box ("X+nr", "X-ref") takes its "P" button too: the click on that button is the
        // way to the list of the linked records.
        if (startsWith(keyword, "X")) return {InputKind::CentredBox, " ", false, false, true};
        if (startsWith(keyword, "Version") || startsWith(keyword, "Eksport")) return {InputKind::Box, " ", false};
        if (fl.letter == 'K' || (g_ == 1 && sameText(fd.obligatory, "Ja"))) return {InputKind::Box, "", false};
        if (fl.letter == 'B') return {};
        if (fl.letter == 'M') {
            return data.caption.empty() ? InputChoice{InputKind::Box, "", false, true, true}
                                        : InputChoice{InputKind::MultiLineEdit, "", true, true, true};
        }
        if (isImportLog(fd)) return {InputKind::LinesBox, "", true, true, true};
        if (sameText(keyword, "Sti") || sameText(keyword, "Dele") || startsWith(keyword, "Skema ") ||
            startsWith(keyword, "Import ")) {
            return {InputKind::Box, "", true, true, true};
        }
        if (keyword.find("Autogenereres") != std::string::npos) return {InputKind::CentredBox, "", true, true, true};
        return {InputKind::Edit, "", true, true, true};
    }

    const FormDefinition& def_;
    const int g_;
    const FormGeometry geo_;
    const TextMeasurer& measurer_;
    int& rightEdgeCarry_;
    const int s_;
    const int rowH_;              // H = 2s + 4
    GroupLayout out_;
    int labelWidth_;              // pixels, for this and the following fields
    int currentColumn_ = 0;       // 0: none yet
    int nextColumnTop_ = 0;       // the top y of the next column start
    int largestY_ = 0;
    std::map<int, int> columnStarts_;  // column -> the x where it begins
    std::string heading_;         // the current heading text ("Født:"), empty when none
    std::string subHeading_;      // the current sub-heading text ("a;")
    int headingIndent_ = 0;       // 0 or 10
    int subIndent_ = 0;           // 0 or 20
    std::optional<OpenFrame> frame_;
    std::map<int, LetterData> letters_;   // field -> the data of its code letter
    std::map<int, InputKind> hidden_;     // fields never shown -> the input they get (None or Hidden)
    std::map<int, int> leftmostInputX_;   // field -> the x its input may move back to: its label's text end
};

}  // namespace

int usableFontSize(int winFontSize) { return std::clamp(winFontSize, kSmallestFontSize, kLargestFontSize); }

bool isSpecialGroup(const FormDefinition& definition, int group) {
    return group == definition.docGroup || group == definition.importDocGroup || group == definition.userGroup;
}

GroupLayout layOutGroup(const FormDefinition& definition, int group, const FormGeometry& geometry,
                        const TextMeasurer& measurer, int& rightEdgeCarry) {
    return GroupBuilder(definition, group, geometry, measurer, rightEdgeCarry).build();
}

std::vector<GroupLayout> layOutForm(const FormDefinition& definition, const FormGeometry& geometry,
                                    const TextMeasurer& measurer) {
    std::vector<GroupLayout> groups;
    int rightEdgeCarry = 0;
    const int groupCount = std::clamp(definition.groupCount, 0, kMaxGroups);
    for (int g = 1; g <= groupCount; ++g) groups.push_back(layOutGroup(definition, g, geometry, measurer, rightEdgeCarry));
    return groups;
}

}  // namespace vurn
