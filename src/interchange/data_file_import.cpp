#include "interchange/data_file_import.h"

#include <algorithm>

#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "entry/rules/date_forms.h"

namespace vurn {
namespace {

constexpr std::size_t kKeywordSize = 50;
constexpr std::size_t kPrefixLabelSize = 40;
constexpr std::size_t kRestSize = 100;
constexpr std::size_t kDateSize = 20;
constexpr std::string_view kRunningLabel = "L\xF8" "be ";
constexpr std::string_view kQuotedRunningLabel = "\"L\xF8" "be";

std::string keywordOf(const FieldDefinition& field) { return fixedWidth(field.keyword, kKeywordSize); }
std::string exportName(const FieldDefinition& field) { return std::string(trim(field.columnName)); }

bool isRunningNumberItem(std::string_view item) {
    return startsWith(item, kRunningLabel) || startsWith(item, kQuotedRunningLabel);
}

std::string rightAligned(long long n, std::size_t width) {
    const std::string digits = decimal(n);
    return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

// Reads the lines of one member, trailing blanks dropped, through buffers kept from line to line.
class MemberLines {
public:
    explicit MemberLines(MemberBuffer& member) : member_(member) {}
    // False at the end.
    bool next(std::string& out) {
        const std::size_t start = std::min(member_.consumed, member_.bytes.size());
        std::int32_t status = 0;
        READLINE(member_, status, line_, rest_);
        if (status != 0) return false;
        out.assign(trimRight(line_));
        const std::size_t end = std::min(member_.bytes.find_first_of("\r\n", start), member_.bytes.size());
        lastWasCut_ = end - start > kImportLineSize;
        return true;
    }
    // The line delivered last was longer than a line can be: only its beginning was delivered.
    bool lastWasCut() const { return lastWasCut_; }

private:
    MemberBuffer& member_;
    std::string line_ = std::string(kImportLineSize, ' ');
    std::string rest_ = std::string(kRestSize, ' ');
    bool lastWasCut_ = false;
};

// The items of a header or check line cut at ";" by hand, whatever separator the splitter uses;
// the text after the last ";" is one more item when it is not blank.
std::vector<std::string> headerItems(std::string_view line) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t semicolon = line.find(';'); semicolon != std::string_view::npos;
         semicolon = line.find(';', start)) {
        items.emplace_back(line.substr(start, semicolon - start));
        start = semicolon + 1;
    }
    if (!isBlank(line.substr(start))) items.emplace_back(trimRight(line.substr(start)));
    return items;
}

std::string withoutQuotes(std::string item) {
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') return item.substr(1, item.size() - 2);
    return item;
}

// The items of a check line: a quoted item runs to its closing quote, any other to the next ";".
// The writer puts each value between double quotes as it stands, so a quote inside a value closes
// it only where ";" follows: the line "C 1;2 "x"";"Ribe"; holds C 1;2 "x" and Ribe.
std::vector<std::string> checkItems(std::string line) {
    line = std::string(trim(line)) + ";";
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == '"') {
            const std::size_t close = line.find("\";", at + 1);
            if (close == std::string::npos) break;
            items.push_back(line.substr(at + 1, close - at - 1));
            at = close + 2;
        } else {
            const std::size_t semicolon = line.find(';', at);
            items.push_back(line.substr(at, semicolon - at));
            at = semicolon + 1;
        }
    }
    return items;
}

// "CEN-1801" and "CEN1801" name the same census: one hyphen after the code is not compared.
std::string withoutCodeHyphen(std::string_view value) {
    std::string text(trim(value));
    if (text.size() > 3 && text[3] == '-') text.erase(3, 1);
    return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return caps(std::string(trim(a))) == caps(std::string(trim(b)));
}

class DataFileReader {
public:
    DataFileReader(const DataFileRequest& request, MemberBuffer& member, ImportedPart& part)
        : request_(request), form_(*request.form), group_(form_.group(request.group)), member_(member), part_(part) {}

    bool run() {
        part_ = ImportedPart{};
        member_.consumed = 0;
        findPrefixLabels();
        return readHeader() && mapColumns() && readRecordLines() && checkDocumentation() && checkHeader() &&
               readRecords();
    }

private:
    void log(const std::string& line) const {
        if (request_.log) request_.log(line);
    }

    void findPrefixLabels() {
        const GroupDefinition& first = form_.group(1);
        for (int f = 1; f <= first.fieldCount && prefixLabels_.size() < 2; ++f) {
            const std::string keyword = keywordOf(first.fields.at(f));
            if (!startsWith(keyword, "ZRV ") && !startsWith(keyword, "Del")) continue;
            const std::string name = std::string(trimLeft(first.fields.at(f).columnName)).substr(0, kPrefixLabelSize);
            prefixLabels_.emplace_back(trim(name.substr(0, name.find('('))));
        }
    }

    bool readHeader() {
        std::string header;
        if (!memberLines_.next(header)) {
            WARN("Datafilen er ukomplet");
            return false;
        }
        if (header.find(';') == std::string::npos) {
            WARN("Ukendt separator i linien:\r" + header.substr(0, 60) + "...");
            return false;
        }
        const std::vector<std::string> items = headerItems(header);
        const bool trailingLabel = header.back() != ';';
        for (std::size_t k = 0; k < items.size(); ++k) {
            const bool last = trailingLabel && k + 1 == items.size();
            names_.push_back(last ? items[k] : withoutQuotes(items[k]));
            if (!isRunningNumberItem(items[k])) continue;
            const int column = static_cast<int>(k) + 1;
            if (runningColumn_ == 0 && !last) {
                runningColumn_ = column;
            } else if (runningColumn_ != 0) {
                controlColumn_ = column;
            }
        }
        if (runningColumn_ == 0) {
            WARN("Datafilen mangler feltet \"L\xF8" "be nr.\" - import umulig");
            return false;
        }
        if (controlColumn_ == 0) WARN("Datafilen mangler kontrol-l\xF8" "benummeret");
        columnField_.assign(names_.size() + 1, 0);
        dateColumn_.assign(names_.size() + 1, false);
        return true;
    }

    int columnCount() const { return static_cast<int>(names_.size()); }
    int prefixCount() const { return static_cast<int>(prefixLabels_.size()); }
    bool isDataColumn(int c) const { return c > prefixCount() && c != controlColumn_; }

    bool mapColumns() {
        int searchStart = prefixCount() + 1;
        for (int f = 1; f <= group_.fieldCount; ++f) {
            const FieldDefinition& field = group_.fields.at(f);
            const std::string keyword = keywordOf(field);
            if (startsWith(keyword, "X+ref")) crossFields_[0] = f;
            if (startsWith(keyword, "X+nr ")) crossFields_[1] = f;
            if (startsWith(keyword, "X-ref")) crossFields_[2] = f;
            if (startsWith(keyword, "X-nr ")) crossFields_[3] = f;
            for (int c = searchStart; c <= columnCount(); ++c) {
                if (!isDataColumn(c)) continue;
                const std::string& name = names_[c - 1];
                const bool named = !isBlank(name) && (sameText(name, trim(field.columnName)) ||
                                                      (!isBlank(field.altColumnName) && sameText(name, trim(field.altColumnName))));
                if (named) {
                    columnField_[c] = f;
                    dateColumn_[c] = fixedWidth(field.typeCode, 8) == "Dato    ";
                    searchStart = c + 1;
                } else if ((sameText(name, "Efternavn") || sameText(name, "Fornavn")) &&
                           exportName(field) == "Kildenavn" && columnField_[c] == 0) {
                    columnField_[c] = -f;
                }
            }
        }
        part_.hasForwardLinks = crossFields_[0] != 0;
        part_.hasBackLinks = crossFields_[2] != 0;
        return true;
    }

    bool isTrailer(std::string_view line) const {
        return startsWith(line, "\" --------") || startsWith(line, " --------");
    }

    // The opening of a quoted value at the end of a line: its last double quote right after its last ";".
    static bool opensQuotedValue(std::string_view line) {
        const std::size_t quote = line.rfind('"');
        const std::size_t semicolon = line.rfind(';');
        return quote != std::string_view::npos && semicolon != std::string_view::npos && quote == semicolon + 1;
    }
    static bool closesQuotedValue(std::string_view line) {
        const std::size_t quote = line.rfind('"');
        const std::size_t semicolon = line.rfind(';');
        return quote == std::string_view::npos || (semicolon != std::string_view::npos && quote + 1 == semicolon);
    }

    // Pass 1: the record lines up to the trailer, a value broken over lines joined again.
    bool readRecordLines() {
        const std::string plain = request_.number + ";";
        const std::string quoted = "\"" + request_.number + "\";";
        std::string line;
        std::string reference;
        while (memberLines_.next(line)) {
            if (sameIgnoringCase(line.substr(0, plain.size()), plain) ||
                sameIgnoringCase(line.substr(0, quoted.size()), quoted)) {
                lines_.push_back(line);
                cutLines_.push_back(memberLines_.lastWasCut());
                reference = line;
                continue;
            }
            if (isTrailer(line)) return trailerAgrees(line);
            if (!lines_.empty() && opensQuotedValue(reference) && closesQuotedValue(line)) {
                lines_.back() += "\r\n" + line;
                if (memberLines_.lastWasCut()) cutLines_.back() = true;
                if (line.find('"') != std::string::npos) reference = line;
                continue;
            }
            const std::string n = decimal(static_cast<long long>(lines_.size()) + 2);
            log("-----");
            log("Fejl i import af " + request_.name);
            log("Linie " + n + " skulle starte med " + plain);
            log("- den starter med: " + line);
            WARN("Formatfejl i linie nr. " + rightAligned(static_cast<long long>(lines_.size()) + 2, 8) +
                 "\rDetailler i logfilen");
            WARN("Datafilen er ukomplet");
            return false;
        }
        WARN("Datafilen er ukomplet");
        return false;
    }

    // The trailer carries one ";" per value of a record line and two more; one that does not
    // was not written for these columns.
    bool trailerAgrees(std::string_view trailer) {
        const long long semicolons = std::count(trailer.begin(), trailer.end(), ';');
        const long long expected = columnCount() - prefixCount() + 2;
        if (semicolons == expected) return true;
        log("-----");
        log("Fejl i import af " + request_.name);
        log("Slutlinien har " + decimal(semicolons) + " semikoloner, kolonnerne giver " + decimal(expected));
        WARN("Slutlinien i " + request_.name + " passer ikke til kolonnerne\rDatafilen er ukomplet");
        return false;
    }

    // The check lines after the trailer compared with the documentation.
    bool checkDocumentation() {
        std::string labelLine;
        std::string valueLine;
        if (!memberLines_.next(labelLine) || !memberLines_.next(valueLine)) {
            WARN("Datafilen er ukomplet");
            return false;
        }
        const int d = form_.docGroup;
        if (d < 1 || d > kMaxGroups || request_.documentation == nullptr) return true;
        const GroupDefinition& docGroup = form_.group(d);
        const std::vector<std::string> labels = checkItems(labelLine);
        const std::vector<std::string> values = checkItems(valueLine);
        int k = 1;
        const std::size_t checked = std::min<std::size_t>(labels.size(), static_cast<std::size_t>(form_.group(1).fieldCount));
        for (std::size_t i = 0; i < checked && i < values.size(); ++i) {
            while (k <= docGroup.fieldCount && (startsWith(trimLeft(docGroup.fields.at(k).columnName), "- ") ||
                                                !sameText(labels[i], trim(docGroup.fields.at(k).columnName)))) {
                ++k;
            }
            if (k > docGroup.fieldCount) return true;
            const FieldDefinition& field = docGroup.fields.at(k);
            std::string& value = request_.documentation->at(k);
            // The number field holds the number imported under; the package's own number is the one to compare.
            const bool numberField = startsWith(keywordOf(field), "DocID");
            const std::string stored = numberField ? request_.number : std::string(trim(value));
            const std::string& item = values[i];
            const bool agrees = sameText(stored, item) || withoutCodeHyphen(stored) == withoutCodeHyphen(item) ||
                                (sameText(labels[i], "Eksporttidspunkt") && sameText(stored, item.substr(0, 15)));
            if (!agrees) {
                WARN("Dokumentationen afviger sidst i datafilen i feltet: " + std::string(trim(labels[i])) +
                     "\rCheck Dokumentationen efter importen");
                if (!numberField) value = item;
            }
            ++k;
        }
        return true;
    }

    // The data fields in the order the file should have them.
    std::vector<int> exportedFields() const {
        std::vector<int> fields;
        for (int f = 1; f <= group_.fieldCount; ++f) {
            if (!startsWith(keywordOf(group_.fields.at(f)), "Kopi:")) fields.push_back(f);
        }
        return fields;
    }

    // Every column the map left out is asked about: Yes takes it for the field at its place.
    bool checkHeader() {
        const std::vector<int> expected = exportedFields();
        for (int c = 1; c <= columnCount(); ++c) {
            if (c == controlColumn_ || columnField_[c] != 0) continue;
            const std::string& name = names_[c - 1];
            const int place = c - prefixCount();
            std::string wanted;
            int field = 0;
            if (c <= prefixCount()) {
                wanted = prefixLabels_[c - 1];
                if (sameText(name, wanted)) continue;
            } else if (place >= 1 && place <= static_cast<int>(expected.size())) {
                field = expected[place - 1];
                wanted = exportName(group_.fields.at(field));
            }
            if (!ASK_YN("Feltnavnefejl forrest i datafilen - jeg fik " + std::string(trim(name)) + " men forventer " +
                        wanted + "\raccepter alligevel?")) {
                WARN("Feltnavnefejl forrest i datafilen (" + std::string(trim(name)) + ")");
                return false;
            }
            if (field != 0) {
                columnField_[c] = field;
                dateColumn_[c] = fixedWidth(group_.fields.at(field).typeCode, 8) == "Dato    ";
            }
        }
        return true;
    }

    // Pass 2: every line checked and turned into a record; every rejected line is logged.
    bool readRecords() {
        const int itemLimit = std::max(columnCount() + 2, 2);
        std::vector<std::string> items(static_cast<std::size_t>(itemLimit), std::string(kImportFieldSize, ' '));
        ImportSeparator separator;
        separator.settled = true;
        int rejected = 0;
        for (std::size_t r = 1; r <= lines_.size(); ++r) {
            int count = 0;
            int last = 0;
            SPLIT_IMPORTLINE(lines_[r - 1], itemLimit, items, count, last, separator, LineEscapes::Decoded);
            // A line cut at the reader's limit lost its end, the control number with it.
            const std::string reason = cutLines_[r - 1] ? "Datafilens datalinie nr. " + decimal(static_cast<long long>(r) + 1) +
                                                              " er for lang (over " + decimal(static_cast<long long>(kImportLineSize)) + " tegn)"
                                                        : rowFault(items, static_cast<std::int32_t>(r));
            if (!reason.empty()) {
                if (rejected++ == 0) {
                    log("-----");
                    log("Fejl i import af " + request_.name);
                    WARN(reason);
                }
                log("Linie " + decimal(static_cast<long long>(r) + 1) + " afvist: " + reason);
                continue;
            }
            part_.records.push_back(recordOf(items, static_cast<std::int32_t>(r)));
        }
        if (rejected == 0) return true;
        log(decimal(rejected) + " linier afvist i " + request_.name + " - intet er importeret fra filen");
        WARN("Datafilen er ukomplet");
        return false;
    }

    std::string item(const std::vector<std::string>& items, int column) const {
        if (column < 1 || column > static_cast<int>(items.size())) return "";
        return std::string(trim(items[static_cast<std::size_t>(column - 1)]));
    }

    // Why record line r cannot be taken ("" when it can).
    std::string rowFault(const std::vector<std::string>& items, std::int32_t r) const {
        const std::string first = item(items, 1);
        if (first.empty()) return "Tom linie i importfilen";
        if (!sameIgnoringCase(first, request_.number)) return "Datafilen h\xF8rer ikke til datas\xE6ttet: " + request_.number;
        const std::string running = item(items, runningColumn_);
        if (readInteger(running.substr(0, 6)).value_or(-1) != r) {
            return "L\xF8" "benummerfejl - fik nr. " + running + " forventede nr. " + decimal(r);
        }
        if (controlColumn_ == 0) return "";
        const std::string control = item(items, controlColumn_);
        if (readInteger(control.substr(0, 6)).value_or(-1) != r) {
            return "Kontrolnummerfejl - fik nr. " + control + " forventede nr. " + decimal(r);
        }
        return "";
    }

    ImportedRecord recordOf(const std::vector<std::string>& items, std::int32_t r) {
        ImportedRecord record;
        record.values.assign(static_cast<std::size_t>(group_.fieldCount), std::string());
        std::string firstName;
        std::string surname;
        for (int c = 1; c <= columnCount(); ++c) {
            if (sameText(names_[c - 1], "Fornavn")) firstName = item(items, c);
            if (sameText(names_[c - 1], "Efternavn")) surname = item(items, c);
        }
        for (int c = 1; c <= columnCount(); ++c) {
            const int f = columnField_[c];
            if (f == 0) continue;
            std::string& value = record.values[static_cast<std::size_t>(std::abs(f) - 1)];
            if (f < 0) {
                value = std::string(trim(firstName + " " + surname));
                continue;
            }
            value = item(items, c);
            if (!dateColumn_[c] || value.empty()) continue;
            const std::string head = value.substr(0, kDateSize);
            if (head.find_first_of("?!") != std::string::npos) continue;
            const ImportedDate date = IMPORT_DATE(head);
            if (date.valid) {
                value = std::string(trim(date.text));
            } else {
                ++part_.dateErrors;
                log("Datofejl i " + request_.name + " l\xF8" "be nr. " + decimal(r) + ": \"" + value + "\" er bevaret");
            }
        }
        auto number = [&record](int f) { return f == 0 ? 0 : readInteger(record.values[f - 1]).value_or(0); };
        // A reference that is no number (or too large a one) links nothing; the log says so, as it
        // does for a reference to a record that does not exist.
        for (const int f : {crossFields_[0], crossFields_[2]}) {
            if (f == 0 || isBlank(record.values[f - 1]) || readInteger(record.values[f - 1])) continue;
            log("Import: post " + decimal(r) + " henviser til post " + record.values[f - 1] +
                ", som ikke findes - den er ikke l\xE6nket");
        }
        record.forwardRef = number(crossFields_[0]);
        record.forwardCount = number(crossFields_[1]);
        record.backRef = number(crossFields_[2]);
        record.backNumber = number(crossFields_[3]);
        return record;
    }

    const DataFileRequest& request_;
    const FormDefinition& form_;
    const GroupDefinition& group_;
    MemberBuffer& member_;
    MemberLines memberLines_{member_};
    ImportedPart& part_;
    std::vector<std::string> prefixLabels_;  // the names of the columns before the data (at most 2)
    std::vector<std::string> names_;         // the header's column names
    int runningColumn_ = 0;
    int controlColumn_ = 0;
    std::vector<int> columnField_;   // per column (1-based): the field it fills, -f for a name column, 0 none
    std::vector<bool> dateColumn_;   // per column: it fills a date field
    int crossFields_[4] = {0, 0, 0, 0};  // the fields "X+ref", "X+nr", "X-ref", "X-nr"
    std::vector<std::string> lines_; // the record lines
    std::vector<bool> cutLines_;     // per record line: longer than a line can be, its end lost
};

}  // namespace

bool IMPORT_DATA(const DataFileRequest& request, MemberBuffer& member, ImportedPart& part) {
    if (request.form == nullptr || request.group < 1 || request.group > kMaxGroups) return false;
    DataFileReader reader(request, member, part);
    return reader.run();
}

}  // namespace vurn
