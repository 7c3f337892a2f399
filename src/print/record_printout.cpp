#include "print/record_printout.h"

#include <cmath>
#include <memory>
#include <utility>

#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "print/text_output.h"

namespace vurn {
namespace {

constexpr std::size_t kLabelLength = 60;
constexpr std::size_t kAutoLabelLength = 40;
constexpr std::size_t kRememberedLength = 100;
constexpr std::size_t kRunKeyLength = 20;
constexpr std::size_t kLowestCut = 30;
// The running font: the base size and a hundredth of a point.
constexpr float kRunningDelta = 0.01f;

bool begins(const std::string& name, std::string_view prefix) { return startsWith(name, prefix); }

// The lines of a value: CR LF, a lone CR or a bare LF ends one; blank lines at its end are not
// printed. There is always at least one.
std::vector<std::string> valueLines(std::string_view value) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t end = value.find_first_of("\r\n");
        lines.emplace_back(value.substr(0, end));
        if (end == std::string_view::npos) break;
        const std::size_t next = value.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        value.remove_prefix(next);
    }
    while (lines.size() > 1 && isBlank(lines.back())) lines.pop_back();
    return lines;
}

std::string withColon(std::string_view label) {
    std::string text(trimRight(label));
    if (!text.empty() && (text.back() == ':' || text.back() == ';')) text.pop_back();
    return text + ":";
}

// A value counts as unchanged when it equals the remembered first 100 characters.
bool unchanged(const std::string& value, const std::string& remembered) {
    return trimRight(value).size() <= kRememberedLength && sameText(value, remembered);
}

// The fields' roles, found once before the first record.
struct Layout {
    int automatic = 0;       // the last "Auto" field; 0: none
    int runFirst = 0;        // the heading run; 0: none
    int runLast = 0;
    int firstAfterRun = 0;   // the field that ended the run; 0: none
    int rememberedLast = 0;  // the remembered block is fields 1..rememberedLast
};

Layout analyse(const RecordPrintout& p) {
    Layout layout;
    std::string runKey;
    const int count = static_cast<int>(p.fields.size());
    for (int f = 1; f <= count; ++f) {
        const RecordPrintField& field = p.fields[static_cast<std::size_t>(f - 1)];
        if (field.passedOver) continue;
        if (begins(field.name, "Auto")) {
            layout.automatic = f;
            continue;
        }
        const std::string_view label = trimRight(field.label);
        const std::size_t colon = label.find(':');
        if (colon != std::string_view::npos && colon + 1 < label.size()) {
            const std::string key = fixedWidth(label.substr(0, colon + 1), kRunKeyLength);
            if (layout.runFirst == 0) {
                layout.runFirst = layout.runLast = f;
                runKey = key;
                layout.rememberedLast = f - 1;
            } else if (key == runKey) {
                layout.runLast = f;
            } else {
                layout.firstAfterRun = f;
                break;
            }
        } else if (begins(field.name, "Husk") && layout.runFirst == 0) {
            layout.rememberedLast = f;
        }
    }
    if (p.edition == PrintEdition::Register && layout.runFirst > 0) {
        layout.firstAfterRun = layout.runFirst;
        layout.runFirst = layout.runLast = 0;
    }
    return layout;
}

// Stands in for the printer while a record is laid out without printing: it measures as the
// printer does (the fonts reach the printer, so the widths are the printer's) and notes the
// lowest line a text was drawn on instead of drawing it.
class MeasuringDevice : public PrintDevice {
public:
    MeasuringDevice(std::unique_ptr<PrintDevice> printer, const PrintPage& page)
        : printer_(std::move(printer)), page_(page) {}
    std::unique_ptr<PrintDevice> releasePrinter() { return std::move(printer_); }
    int lowestLineEnd() const { return lowestLineEnd_; }

    DeviceGeometry geometry() const override { return printer_->geometry(); }
    bool startDocument(const std::string&) override { return true; }
    bool newPage() override { return true; }
    bool endDocument() override { return true; }
    std::string destination() const override { return printer_->destination(); }
    std::string pdfFile() const override { return printer_->pdfFile(); }
    void abortDocument() override {}
    void setFont(const DeviceFont& font) override { printer_->setFont(font); }
    int textWidth(std::string_view cp1252) const override { return printer_->textWidth(cp1252); }
    void drawText(int, int y, std::string_view) override {
        lowestLineEnd_ = std::max(lowestLineEnd_, y + page_.lineHeight);
    }

private:
    std::unique_ptr<PrintDevice> printer_;
    const PrintPage& page_;
    int lowestLineEnd_ = 0;
};

class RecordWriter {
public:
    RecordWriter(PrintPage& page, const RecordPrintout& p, RecordSource& source)
        : page_(page), p_(p), source_(source), layout_(analyse(p)), remembered_(p.fields.size() + 1) {
        if (p.edition == PrintEdition::Unknown) {
            WARN("Intern programfejl - Print_Data ukendt Data_type\rKontakt programm\xF8ren");
        }
    }

    void run() {
        SELECTFONT(page_, kRunningDelta, "Normal");
        footHeight_ = page_.lineHeight;
        page_.itemsTotal = p_.last - p_.first + 1;
        for (int n = p_.first; n <= p_.last && !page_.failed; ++n) {
            page_.itemsDone = n - p_.first;
            std::vector<std::string> values;
            int linkedCount = 0;
            if (!source_.record(n, values, linkedCount)) break;
            values.resize(p_.fields.size());
            currentValues_ = &values;
            printRecord(n, values, linkedCount);
        }
        footLine();
    }

private:
    int cm(double c) const { return static_cast<int>(std::trunc(c * page_.unitsPerCm)); }
    int after(int x, double c) const { return static_cast<int>(std::trunc(x + c * page_.unitsPerCm)); }

    // The running font, made again after the title lines of a page that a record runs onto.
    void font(float delta, const std::string& style) {
        delta_ = delta;
        style_ = style;
        SELECTFONT(page_, delta, style);
    }

    // The page number, in the running font, on the page's last line: the foot band, which no
    // other line of the page reaches into.
    void footLine() {
        SELECTFONT(page_, kRunningDelta, "Normal");
        int x = (page_.left + page_.right) / 2;
        int y = footTop();
        PRINT_C(page_, x, y, "- side " + decimal(pageNumber_ + 1) + " -");
    }
    int footTop() const { return page_.bottom - footHeight_; }
    bool lineFits() const { return page_.y + page_.lineHeight <= footTop(); }

    void titleLines() {
        const int middle = (page_.left + page_.right) / 2;
        SELECTFONT(page_, 6, "Bold");
        page_.y = page_.top;
        int x = middle;
        PRINT_C(page_, x, page_.y, p_.formTitle);
        SELECTFONT(page_, 3, "Bold");
        page_.y = static_cast<int>(std::trunc(page_.y + 1.5 * page_.lineHeight));
        std::string subtitle = std::string(trimRight(p_.transcriptionNumber)) + ":  ";
        if (p_.edition == PrintEdition::Register) {
            subtitle += std::string(trimRight(p_.parish)) + "  (" + std::string(trimRight(p_.period)) + ")";
        } else {
            subtitle += placesText(p_.parish, p_.hundred, p_.county);
        }
        const std::string_view group = trimRight(p_.groupTitle);
        subtitle += " - " + std::string(group.substr(0, group.find(' ')));
        x = middle;
        PRINT_C(page_, x, page_.y, subtitle);
        page_.y = static_cast<int>(std::trunc(page_.y + 2.5 * page_.lineHeight));
    }

    // Ends the page with its foot line and starts the next under its title lines. The record
    // running onto it printed its remembered block on the page before, so nothing is
    // remembered after it: the next record prints its block and heading run on this page.
    void nextPage() {
        footLine();
        ++pageNumber_;
        NEWPAGE(page_);
        titleLines();
        SELECTFONT(page_, delta_, style_);
        ranOntoNewPage_ = true;
    }

    // The line at page.y in the current font goes to the next page when it would reach into the
    // foot band. While measuring, the page is taken to go on.
    void keepAboveFoot() {
        if (!measuring_ && !lineFits()) nextPage();
    }

    // A new line at x.
    void newLine(int x) {
        page_.y += page_.lineHeight;
        keepAboveFoot();
        x_ = x;
    }

    // Where the lowest line of the record would end if it were printed now, from page.y, or at
    // the top of a new page: the record is laid out by a copy of this writer on a device that
    // draws nothing, and the page, font and writer are left as they were.
    int lowestLineEnd(const std::vector<std::string>& values, int linkedCount, bool onNewPage) {
        const int y = page_.y;
        auto measuring = std::make_unique<MeasuringDevice>(std::move(page_.device), page_);
        MeasuringDevice& device = *measuring;
        page_.device = std::move(measuring);
        RecordWriter probe(*this);
        probe.measuring_ = true;
        if (onNewPage) probe.startPage();
        probe.printBody(values, linkedCount);
        const int lowest = device.lowestLineEnd();
        page_.device = device.releasePrinter();
        page_.y = y;
        page_.hasFont = false;
        SELECTFONT(page_, delta_, style_);
        return lowest;
    }

    // A record starts a new page when it is the first, or when it would run into the foot band
    // here but fits on a page of its own. A record taller than a page starts here, where its
    // first line fits, and runs on over as many pages as it needs.
    bool startsNewPage(int n, const std::vector<std::string>& values, int linkedCount) {
        if (n == p_.first) return true;
        if (lowestLineEnd(values, linkedCount, false) <= footTop()) return false;
        return lowestLineEnd(values, linkedCount, true) <= footTop() || !lineFits();
    }

    // The title lines, nothing remembered, the running font.
    void startPage() {
        titleLines();
        for (std::string& r : remembered_) r.clear();
        font(kRunningDelta, "Normal");
    }

    void printRecord(int n, const std::vector<std::string>& values, int linkedCount) {
        page_.y += 2 * page_.lineHeight;
        if (startsNewPage(n, values, linkedCount)) {
            if (n != p_.first) {
                footLine();
                ++pageNumber_;
                NEWPAGE(page_);
            }
            startPage();
        }
        ranOntoNewPage_ = false;
        printBody(values, linkedCount);
        if (ranOntoNewPage_) {
            for (std::string& r : remembered_) r.clear();
            return;
        }
        for (int f = 1; f <= layout_.firstAfterRun; ++f) {
            const std::string& v = values[static_cast<std::size_t>(f - 1)];
            remembered_[static_cast<std::size_t>(f)] = v.substr(0, std::min(v.size(), kRememberedLength));
        }
    }

    // The record's fields from page.y on.
    void printBody(const std::vector<std::string>& values, int linkedCount) {
        x_ = after(page_.left, 1);
        heading_.clear();
        subheading_.clear();
        headingIndent_ = labelIndent_ = 0;
        printedInRecord_ = runHeadingPrinted_ = automaticPrinted_ = false;
        blockChanged_ = anyChanged(values, 1, layout_.rememberedLast);
        if (blockChanged_) {
            for (std::size_t f = static_cast<std::size_t>(layout_.rememberedLast) + 1; f < remembered_.size(); ++f) {
                remembered_[f].clear();
            }
        }
        runChanged_ = layout_.runFirst > 0 && anyChanged(values, layout_.runFirst, layout_.runLast);
        for (int f = 1; f <= static_cast<int>(p_.fields.size()) && !page_.failed; ++f) {
            printField(f, values, linkedCount);
        }
    }

    bool anyChanged(const std::vector<std::string>& values, int from, int to) const {
        for (int f = from; f <= to; ++f) {
            if (!unchanged(values[static_cast<std::size_t>(f - 1)], remembered_[static_cast<std::size_t>(f)])) return true;
        }
        return false;
    }

    void printField(int f, const std::vector<std::string>& values, int linkedCount) {
        const RecordPrintField& field = p_.fields[static_cast<std::size_t>(f - 1)];
        const std::string& value = values[static_cast<std::size_t>(f - 1)];
        const bool inBlock = f <= layout_.rememberedLast;
        if (inBlock && !blockChanged_) return;
        // The block is printed two points larger from its first field on, also when that field
        // is the automatic one, which this pass does not print.
        if (inBlock && f == 1) {
            x_ = after(page_.left, 1);
            font(2.01f, "Normal");
            keepAboveFoot();
        }
        if (field.passedOver || f == layout_.automatic) return;
        printOwnField(f, field, value, linkedCount, inBlock);
        if (inBlock && f == layout_.rememberedLast) {
            page_.y += page_.lineHeight / 2;
            font(kRunningDelta, "Normal");
            keepAboveFoot();
        }
    }

    void printOwnField(int f, const RecordPrintField& field, const std::string& value, int linkedCount, bool inBlock) {
        if (p_.options.leaveOutRemarks && begins(field.name, "Bem")) return;
        const bool empty = isBlank(value);
        if (p_.options.shownColumnsOnly) {
            if (!field.shownColumn && !begins(field.name, "Auto")) return;
        } else if (empty && !p_.options.allFields) {
            return;
        }
        if (begins(field.name, "X+ref")) {
            linkedRecords(value, linkedCount);
            return;
        }
        if (begins(field.name, "X")) return;
        if (f >= layout_.runFirst && f <= layout_.runLast && layout_.runFirst > 0 && !runChanged_) return;
        const LabelParts parts = labelParts(field.label, p_.edition == PrintEdition::Register);
        headings(f, parts);
        const bool bold = !begins(std::string(trimLeft(parts.label)), "Kilde") &&
                          ((p_.options.highlightNames && begins(field.name, "Abc")) ||
                           (p_.options.highlightAllData && !begins(field.name, "Bem")) ||
                           (p_.options.highlightAutomatic && begins(field.name, "Auto")));
        const float k = inBlock ? 2.0f : 0.0f;
        const bool beforeBlockEnd = inBlock && f < layout_.rememberedLast;
        labelAndValue(parts.label, value, empty && p_.options.allFields, bold, k, beforeBlockEnd ? k : 0.0f,
                      labelIndent_);
        printedInRecord_ = true;
    }

    void headings(int f, const LabelParts& parts) {
        if (!parts.heading.empty()) {
            if (parts.heading != heading_) {
                if (x_ > page_.left && printedInRecord_) {
                    newLine(x_);
                } else if (runHeadingPrinted_ && !automaticPrinted_ && layout_.firstAfterRun > 0 &&
                           f >= layout_.firstAfterRun) {
                    page_.y += page_.lineHeight / 2;
                    keepAboveFoot();
                }
                x_ = page_.left;
                PRINT_L(page_, x_, page_.y, parts.heading);
                const float k = runHeadingPrinted_ ? 0.02f : 0.025f;
                headingIndent_ = std::max(after(x_, 0.2) - page_.left,
                                          static_cast<int>(std::trunc(page_.lineHeight * k * page_.unitsPerCm)));
                labelIndent_ = headingIndent_;
                x_ = page_.left + headingIndent_;
                heading_ = parts.heading;
                subheading_.clear();
                if (f >= layout_.runFirst && f <= layout_.runLast) runHeadingPrinted_ = true;
            }
            if (!parts.subheading.empty() && parts.subheading != subheading_) {
                if (x_ > page_.left + headingIndent_) newLine(x_);
                x_ = page_.left + headingIndent_;
                PRINT_L(page_, x_, page_.y, parts.subheading);
                x_ = after(x_, 0.15);
                labelIndent_ = x_ - page_.left;
                subheading_ = parts.subheading;
            } else if (parts.subheading.empty() && labelIndent_ > headingIndent_) {
                x_ = page_.right;
                labelIndent_ = headingIndent_;
                subheading_.clear();
            }
            if (!automaticPrinted_ && layout_.automatic > 0 && layout_.firstAfterRun > 0 &&
                f >= layout_.firstAfterRun) {
                automaticField();
            }
        } else {
            heading_.clear();
            subheading_.clear();
            if (headingIndent_ > 0) x_ = page_.right;
            headingIndent_ = labelIndent_ = 0;
        }
    }

    void automaticField() {
        automaticPrinted_ = true;
        const RecordPrintField& field = p_.fields[static_cast<std::size_t>(layout_.automatic - 1)];
        std::string label(trimRight(std::string_view(field.label).substr(0, std::min(field.label.size(), kAutoLabelLength))));
        if (!label.empty() && label.back() == ':') label.pop_back();
        PRINT_L(page_, x_, page_.y, label + ":");
        x_ = after(x_, 0.2);
        font(0.01f, "Bold");
        PRINT_L(page_, x_, page_.y, currentValues_->at(static_cast<std::size_t>(layout_.automatic - 1)));
        font(0.01f, "Normal");
        x_ = after(x_, 0.5);
    }

    // The label, then the value cut into pieces that fit between x and the right margin. A line
    // break in the value starts a new line at left + 1 cm, as a long value's next piece does.
    void labelAndValue(const std::string& label, const std::string& wholeValue, bool emptyCountsTwoCm, bool bold,
                       float k, float kAfter, int indent) {
        const std::vector<std::string> lines = valueLines(wholeValue);
        std::size_t line = 0;
        std::string value = lines.front();
        const auto valueWidth = [&](std::string_view v) { return emptyCountsTwoCm && isBlank(v) ? cm(2) : textWidth(page_, v); };
        int w = valueWidth(value);
        if (x_ > page_.left && x_ + textWidth(page_, label) + w >= page_.right) newLine(page_.left + indent);
        PRINT_L(page_, x_, page_.y, label);
        x_ = after(x_, 0.2);
        if (bold) font(k + 0.01f, "Bold");
        bool broken = false;
        const int lineStart = after(page_.left, 1);
        while (!page_.failed) {
            if (x_ + w <= page_.right) {
                if (!isBlank(value)) PRINT_L(page_, x_, page_.y, value);
                if (++line >= lines.size()) break;
                newLine(lineStart);
                value = lines[line];
                w = textWidth(page_, value);
                broken = true;
                continue;
            }
            if (x_ > page_.right) {
                newLine(lineStart);
                continue;
            }
            std::size_t piece = cutPosition(value, w);
            const bool fits = piece > 0 && x_ + textWidth(page_, std::string_view(value).substr(0, piece)) <= page_.right;
            if (!fits && x_ > lineStart) {
                newLine(lineStart);
                continue;
            }
            if (!fits) piece = lastCharacterThatFits(value);
            int px = x_;
            PRINT_L(page_, px, page_.y, std::string_view(value).substr(0, piece));
            x_ = page_.right + 1;
            value = std::string(trimLeft(std::string_view(value).substr(piece)));
            w = textWidth(page_, value);
            broken = true;
        }
        if (bold) font(kAfter + 0.01f, "Normal");
        x_ = broken ? page_.right : after(x_, 0.5);
    }

    // Where a value too long for the room is cut: the last blank whose piece fits, the search
    // going no lower than position 30 (0: no blank found).
    std::size_t cutPosition(const std::string& value, int w) const {
        const std::size_t length = trimRight(value).size();
        const int q = std::max(1, w / std::max(1, page_.right));
        std::size_t n = length / static_cast<std::size_t>(q);
        for (;;) {
            const std::size_t p = n >= 2 ? std::string_view(value).substr(0, n - 1).rfind(' ') : std::string_view::npos;
            const std::size_t position = p == std::string_view::npos ? 0 : p + 1;
            if (position < kLowestCut) return position;
            if (x_ + textWidth(page_, std::string_view(value).substr(0, position)) <= page_.right) return position;
            n = position;
        }
    }

    std::size_t lastCharacterThatFits(const std::string& value) const {
        return std::max<std::size_t>(1, longestFitting(page_, value, page_.right - x_));
    }

    void linkedRecords(const std::string& value, int linkedCount) {
        heading_.clear();
        subheading_.clear();
        const std::optional<std::int32_t> start = readInteger(value);
        if (linkedCount > 0 && start && *start >= 1) {
            const int available = source_.linkedRecordCount();
            for (int r = *start; r < *start + linkedCount && r <= available && !page_.failed; ++r) {
                std::vector<std::string> linked;
                if (!source_.linkedRecord(r, linked)) break;
                linked.resize(p_.linkedFields.size());
                x_ = page_.right;
                for (std::size_t f = 0; f < p_.linkedFields.size() && !page_.failed; ++f) linkedField(p_.linkedFields[f], linked[f]);
            }
        }
        heading_.clear();
        if (headingIndent_ > 0) x_ = page_.right;
        headingIndent_ = 0;
    }

    void linkedField(const RecordPrintField& field, const std::string& value) {
        if (begins(field.name, "Kopi") || begins(field.name, "Auto") || begins(field.name, "X")) return;
        if (isBlank(value) && !p_.options.allFields) return;
        std::string label(trimRight(field.label));
        if (begins(field.name, "C")) {
            if (const std::size_t paren = label.rfind('('); paren != std::string::npos) label = std::string(trimRight(label.substr(0, paren)));
        }
        const std::size_t colon = label.find(':');
        const bool hasHeading = colon != std::string::npos && label.size() - colon - 1 >= 2;
        std::string ownLabel = label;
        if (hasHeading) {
            const std::string heading = label.substr(0, colon);
            ownLabel = std::string(trimLeft(std::string_view(label).substr(colon + 1)));
            if (heading != heading_) {
                if (x_ > page_.left) newLine(page_.left);
                x_ = page_.left;
                PRINT_L(page_, x_, page_.y, heading);
                x_ = after(x_, 0.2);
                headingIndent_ = x_ - page_.left;
                heading_ = heading;
            }
        } else if (x_ >= page_.right) {
            newLine(page_.left + headingIndent_);
        }
        const bool bold = (p_.options.highlightAllData && !begins(field.name, "Bem")) ||
                          (p_.options.highlightNames && begins(field.name, "Abc"));
        labelAndValue(withColon(ownLabel), value, isBlank(value) && p_.options.allFields, bold, 0, 0, headingIndent_);
    }

    PrintPage& page_;
    const RecordPrintout& p_;
    RecordSource& source_;
    Layout layout_;
    std::vector<std::string> remembered_;  // per field (1-based), the first 100 characters printed last
    const std::vector<std::string>* currentValues_ = nullptr;  // the record being printed
    float delta_ = 0.01f;
    std::string style_ = "Normal";
    int footHeight_ = 0;                   // the line height of the running font
    int pageNumber_ = 0;
    int x_ = 0;
    std::string heading_, subheading_;
    int headingIndent_ = 0, labelIndent_ = 0;
    bool printedInRecord_ = false, runHeadingPrinted_ = false, automaticPrinted_ = false;
    bool blockChanged_ = false, runChanged_ = false;
    bool ranOntoNewPage_ = false;  // the record being printed went on on a new page
    bool measuring_ = false;       // a copy laying a record out on a device that draws nothing
};

}  // namespace

LabelParts labelParts(std::string_view label, bool registerEdition) {
    std::string_view text = trimRight(label.substr(0, std::min(label.size(), kLabelLength)));
    if (const std::size_t paren = text.find('('); paren != std::string_view::npos) text = trimRight(text.substr(0, paren));
    std::size_t separator = text.find(':');
    if (separator == std::string_view::npos || separator + 1 == text.size()) separator = text.find(';');
    LabelParts parts;
    if (separator == std::string_view::npos || text.size() - separator - 1 < 2) {
        parts.label = withColon(trimLeft(text));
        return parts;
    }
    parts.heading = std::string(text.substr(0, separator));
    std::string_view rest = text.substr(separator + 1);
    std::size_t second = rest.find(';');
    if (second == std::string_view::npos && registerEdition && text.find(';') == std::string_view::npos) second = rest.find(',');
    if (second != std::string_view::npos) {
        parts.subheading = std::string(trim(rest.substr(0, second)));
        rest = rest.substr(second + 1);
    }
    parts.label = withColon(trimLeft(rest));
    return parts;
}

std::string recordDocumentName(const RecordPrintout& p) {
    std::string name = std::string(trimRight(p.transcriptionNumber)) + "_" + shortGroupTitle(p.groupTitle) + "_nr." +
                       decimal(p.first);
    if (p.last > p.first) name += "-" + decimal(p.last);
    return name;
}

void printRecords(PrintPage& page, const RecordPrintout& printout, RecordSource& source, const PrintFont& font) {
    SETDEFAULTFONT(page, font.name, font.size);
    STARTDOCUMENT(page, recordDocumentName(printout));
    RecordWriter writer(page, printout, source);
    writer.run();
    ENDDOCUMENT(page);
}

}  // namespace vurn
