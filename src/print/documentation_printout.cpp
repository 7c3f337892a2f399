#include "print/documentation_printout.h"

#include <cmath>
#include <numeric>

#include "core/message_boxes.h"
#include "core/text.h"
#include "print/text_output.h"

namespace vurn {
namespace {

constexpr std::size_t kShortWhat = 24;
constexpr std::size_t kUserIdLength = 6;

bool nameIs(const std::string& name, std::string_view wanted) { return sameText(name, wanted); }

// The running state of the printout: the font to make again on a new page and the flag for an
// empty line before the next field.
struct DocumentationWriter {
    PrintPage& page;
    float delta = 0.01f;
    std::string style = "Normal";
    bool pending = false;
    int valueColumn = 0;

    void font(float d, const std::string& s) {
        delta = d;
        style = s;
        SELECTFONT(page, d, s);
    }
    // A new page when the line at page.y would end below the bottom margin.
    void roomForLine() {
        if (page.y + page.lineHeight <= page.bottom) return;
        NEWPAGE(page);
        SELECTFONT(page, delta, style);
        page.y = page.top;
    }
    void nextLine() { page.y += page.lineHeight; }
    void emptyLineIfPending() {
        if (!pending) return;
        nextLine();
        pending = false;
    }
    void left(int x, std::string_view text) {
        roomForLine();
        PRINT_L(page, x, page.y, text);
    }
    void right(int x, std::string_view text) {
        roomForLine();
        PRINT_R(page, x, page.y, text);
    }
    // A value paragraph by paragraph, wrapped between x and the right margin, further lines at x.
    void paragraphs(int x, std::string_view value) {
        bool first = true;
        while (!isBlank(value)) {
            // A paragraph ends at a CR (one LF or CR right after it is skipped) or at a bare LF.
            const std::size_t end = value.find_first_of("\r\n");
            const std::string_view paragraph = value.substr(0, end);
            const bool carriageReturn = end != std::string_view::npos && value[end] == '\r';
            value = end == std::string_view::npos ? std::string_view() : value.substr(end + 1);
            if (carriageReturn && !value.empty() && (value.front() == '\n' || value.front() == '\r')) value.remove_prefix(1);
            if (!first) nextLine();
            first = false;
            const std::vector<std::string> pieces = wrappedPieces(page, paragraph, x, page.right, x);
            for (std::size_t i = 0; i < pieces.size() && !page.failed; ++i) {
                if (i > 0) nextLine();
                left(x, pieces[i]);
            }
        }
    }
};

void titleBlock(DocumentationWriter& w, const DocumentationPrintout& doc) {
    PrintPage& page = w.page;
    const int middle = (page.left + page.right) / 2;
    w.font(6, "Bold");
    page.y = page.top;
    int x = middle;
    PRINT_C(page, x, page.y, doc.formTitle);
    w.font(3, "Bold");
    page.y = static_cast<int>(std::trunc(page.y + 1.5 * page.lineHeight));
    std::string what;
    if (doc.edition == PrintEdition::Census) {
        what = std::string(trimRight(doc.skema));
    } else if (doc.edition == PrintEdition::Register) {
        what = registerPartsText(doc.groupTitles, doc.recordCounts);
    } else {
        WARN("Ukendt programtype - hverken REG eller CEN");
    }
    std::string where = std::string(trimRight(doc.transcriptionNumber)) + ":  " + std::string(trimRight(doc.parish));
    if (doc.edition != PrintEdition::Census) where += "  (" + std::string(trimRight(doc.period)) + ")";
    x = middle;
    if (trimRight(what).size() < kShortWhat) {
        PRINT_C(page, x, page.y, where + " - " + what);
    } else {
        PRINT_C(page, x, page.y, where);
        page.y += page.lineHeight;
        x = middle;
        PRINT_C(page, x, page.y, what);
    }
    page.y += page.lineHeight;
    w.font(0.01f, "Normal");
    page.y += 3 * page.lineHeight;
}

void partsStep(DocumentationWriter& w, const DocumentationPrintout& doc, const LabelledValue& field) {
    PrintPage& page = w.page;
    w.emptyLineIfPending();
    w.left(page.indent, field.label);
    const long long total = std::accumulate(doc.recordCounts.begin(), doc.recordCounts.end(), 0LL);
    if (total == 0) {
        w.left(w.valueColumn, "Intet indtastet endnu");
        w.nextLine();
        return;
    }
    const int edge = w.valueColumn + textWidth(page, decimal(total));
    const int behind = edge + static_cast<int>(std::trunc(0.1 * page.unitsPerCm));
    for (std::size_t g = 1; g < doc.recordCounts.size() && !page.failed; ++g) {
        if (doc.recordCounts[g] <= 0) continue;
        w.right(edge, decimal(doc.recordCounts[g]));
        const std::string title = g < doc.groupTitles.size() ? shortGroupTitle(doc.groupTitles[g]) : std::string();
        w.left(behind, "poster med " + title);
        w.nextLine();
    }
    w.right(edge, decimal(total));
    w.left(behind, "poster indtastet ialt");
    w.nextLine();
}

void usersStep(DocumentationWriter& w, const DocumentationPrintout& doc, const LabelledValue& field) {
    PrintPage& page = w.page;
    w.nextLine();
    const std::string id = field.value.substr(0, std::min(field.value.size(), kUserIdLength));
    const std::optional<std::vector<std::string>> user = doc.lookupUser ? doc.lookupUser(id) : std::nullopt;
    const int detailColumn = static_cast<int>(std::trunc(page.indent + 0.5 * page.unitsPerCm));
    for (std::size_t u = 0; u < doc.userFields.size() && !page.failed; ++u) {
        const LabelledValue& userField = doc.userFields[u];
        if (nameIs(userField.name, "UserID")) {
            w.left(page.indent, std::string(trimRight(field.label)) + ":");
        } else {
            w.left(detailColumn, userField.label);
            if (user && u < user->size()) {
                w.paragraphs(w.valueColumn, (*user)[u]);
            } else if (!user && !isBlank(id) && nameIs(userField.name, "Navn")) {
                w.left(w.valueColumn, "Ukendt (Importeret)");
            }
        }
        w.nextLine();
    }
    w.pending = true;
}

bool isRemark(const std::string& name) { return name.find("bem  ") != std::string::npos; }

}  // namespace

std::string shortGroupTitle(const std::string& title) {
    std::size_t end = title.find(')');
    if (end == std::string::npos) end = title.find(' ');
    return std::string(trimRight(end == std::string::npos ? std::string_view(title) : std::string_view(title).substr(0, end + 1)));
}

std::string registerPartsText(const std::vector<std::string>& groupTitles, const std::vector<int>& recordCounts) {
    std::string text;
    for (std::size_t g = 1; g < groupTitles.size() && g < recordCounts.size(); ++g) {
        if (recordCounts[g] <= 0) continue;
        if (!text.empty()) text += ", ";
        text += shortGroupTitle(groupTitles[g]);
    }
    if (const std::size_t comma = text.rfind(", "); comma != std::string::npos) text.replace(comma, 1, " og");
    return text;
}

void printDocumentation(PrintPage& page, const DocumentationPrintout& doc, const PrintFont& font) {
    SETDEFAULTFONT(page, font.name, font.size);
    STARTDOCUMENT(page, doc.documentName);
    DocumentationWriter w{page};
    w.valueColumn = static_cast<int>(std::trunc(page.indent + 5 * page.unitsPerCm));
    titleBlock(w, doc);
    for (const LabelledValue& field : doc.fields) {
        if (page.failed) break;
        if (nameIs(field.name, "UserID") || nameIs(field.name, "CorrID")) {
            usersStep(w, doc, field);
            continue;
        }
        if (startsWith(field.name, "Del")) {
            partsStep(w, doc, field);
            continue;
        }
        if (nameIs(field.name, "Poster")) {
            w.emptyLineIfPending();
            w.left(page.indent, field.label);
            const long long total = std::accumulate(doc.recordCounts.begin(), doc.recordCounts.end(), 0LL);
            w.left(w.valueColumn, decimal(total));
            w.nextLine();
            continue;
        }
        const bool remark = isRemark(field.name);
        if (remark) {
            // a block of its own under its label, from the left margin across the page
            w.nextLine();
            w.left(page.indent, field.label);
            w.font(-1, "Normal");
            w.nextLine();
            w.paragraphs(page.left, field.value);
        } else {
            w.emptyLineIfPending();
            w.left(page.indent, field.label);
            w.paragraphs(w.valueColumn, field.value);
        }
        w.nextLine();
        if (field.label.find("afslut") != std::string::npos || remark) w.pending = true;
        w.font(0, "Normal");
    }
    ENDDOCUMENT(page);
}

}  // namespace vurn
