#include "interchange/data_file_import.h"

#include <zlib.h>

#include <algorithm>
#include <optional>

#include "core/case_conversion.h"
#include "core/date_forms.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"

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

// What one reading of a source saw: the count of its bytes and their CRC-32. Two readings that
// agree on both gave the same bytes; a file changed in between (one name in one record is
// enough) differs in its check sum even where its lines keep their shape.
struct SourceDigest {
    std::uint64_t bytes = 0;
    std::uint32_t crc = 0;
    bool operator==(const SourceDigest&) const = default;
};

std::uint32_t crcOf(std::string_view text, std::uint32_t crc = 0) {
    return static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(text.data()), text.size()));
}

// The lines of a source, each without its trailing blanks and cut at kImportLineSize, as
// READLINE reads a member: a line ends at CR or at LF, and one LF right after that end belongs
// to it. The source is read piece by piece; only the line being read is held. A line that the
// source failed inside is not delivered: the reading ends there, status() telling why.
class StreamLines {
public:
    explicit StreamLines(PackageStream& source) : source_(source) {}

    // From the first line again; false when the source cannot be read (status()).
    bool restart() {
        piece_ = {};
        skipLineFeed_ = false;
        digest_ = {};
        status_ = source_.restart();
        ended_ = !status_.ok();
        return status_.ok();
    }
    // The next line into out; cut: it was longer than a line can be and only its beginning was
    // delivered. False at the end and at a fault of the source (status()).
    bool next(std::string& out, bool& cut) {
        out.clear();
        std::size_t length = 0;
        bool begun = false;
        for (;;) {
            if (piece_.empty() && !fill()) {
                if (!begun || !status_.ok()) return false;
                break;
            }
            if (skipLineFeed_) {
                skipLineFeed_ = false;
                if (piece_.front() == '\n') {
                    piece_.remove_prefix(1);
                    continue;
                }
            }
            begun = true;
            const std::size_t end = lineEndIn(piece_);
            const std::string_view text = piece_.substr(0, end);
            if (out.size() < kImportLineSize) out.append(text.substr(0, kImportLineSize - out.size()));
            length += text.size();
            if (end == std::string_view::npos) {
                piece_ = {};
                continue;
            }
            piece_.remove_prefix(end + 1);
            skipLineFeed_ = true;
            break;
        }
        out.resize(trimRight(out).size());
        cut = length > kImportLineSize;
        return true;
    }
    // The rest of the source read and dropped: a fault that shows only at its end shows.
    void drain() {
        piece_ = {};
        while (fill()) piece_ = {};
    }
    const Status& status() const { return status_; }
    // The bytes the source gave since the last restart.
    const SourceDigest& digest() const { return digest_; }

private:
    // Where the first CR or LF lies (npos: none): the first LF, or a CR before it.
    static std::size_t lineEndIn(std::string_view text) {
        const std::size_t lineFeed = text.find('\n');
        const std::size_t carriageReturn = text.substr(0, lineFeed).find('\r');
        return carriageReturn != std::string_view::npos ? carriageReturn : lineFeed;
    }

    bool fill() {
        while (!ended_) {
            std::string_view piece;
            if (!source_.next(piece, status_)) {
                ended_ = true;
                return false;
            }
            if (piece.empty()) continue;
            digest_.bytes += piece.size();
            digest_.crc = crcOf(piece, digest_.crc);
            piece_ = piece;
            return true;
        }
        return false;
    }

    PackageStream& source_;
    std::string_view piece_;    // the part of the source's current piece not yet read
    Status status_;
    SourceDigest digest_;       // of the pieces given since the last restart
    bool ended_ = false;        // the source gave its last piece, or failed
    bool skipLineFeed_ = false; // a line ended just before piece_: an LF first belongs to it
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (trim(a) == trim(b)) return true;  // as the export writes it: no text to convert
    return caps(std::string(trim(a))) == caps(std::string(trim(b)));
}

// What ends the record lines of a data file.
enum class RecordsEnd { Trailer, StrayLine, EndOfFile };

bool isTrailer(std::string_view line) { return startsWith(line, "\" --------") || startsWith(line, " --------"); }

// The opening of a quoted value at the end of a line: its last double quote right after its last ";".
bool opensQuotedValue(std::string_view line) {
    const std::size_t quote = line.rfind('"');
    const std::size_t semicolon = line.rfind(';');
    return quote != std::string_view::npos && semicolon != std::string_view::npos && quote == semicolon + 1;
}
bool closesQuotedValue(std::string_view line) {
    const std::size_t quote = line.rfind('"');
    const std::size_t semicolon = line.rfind(';');
    return quote == std::string_view::npos || (semicolon != std::string_view::npos && quote + 1 == semicolon);
}

// The record lines after the header, one at a time, a value broken over lines joined again: a
// record line is one that begins with the package number; a line that closes a quoted value the
// record before it opened belongs to that record.
class RecordLines {
public:
    RecordLines(StreamLines& lines, const std::string& number)
        : lines_(lines), plain_(number + ";"), quoted_("\"" + number + "\";") {}

    void restart() {
        hasPending_ = false;
        end_.reset();
    }
    // The next record into record (cut: a line of it was longer than a line can be); false
    // when the records have ended, end() telling how.
    bool next(std::string& record, bool& cut) {
        while (!end_) {
            bool lineCut = false;
            if (!lines_.next(line_, lineCut)) {
                end_ = RecordsEnd::EndOfFile;
            } else if (beginsRecord(line_)) {
                const bool hadPending = hasPending_;
                if (hadPending) {
                    record.swap(pending_);
                    cut = pendingCut_;
                }
                reference_ = line_;
                pending_.swap(line_);
                pendingCut_ = lineCut;
                hasPending_ = true;
                if (hadPending) return true;
            } else if (isTrailer(line_)) {
                end_ = RecordsEnd::Trailer;
            } else if (hasPending_ && opensQuotedValue(reference_) && closesQuotedValue(line_)) {
                pending_ += "\r\n";
                pending_ += line_;
                if (lineCut) pendingCut_ = true;
                if (line_.find('"') != std::string::npos) reference_ = line_;
            } else {
                end_ = RecordsEnd::StrayLine;
            }
        }
        if (!hasPending_) return false;
        record.swap(pending_);
        cut = pendingCut_;
        hasPending_ = false;
        return true;
    }
    RecordsEnd end() const { return end_.value_or(RecordsEnd::EndOfFile); }
    // The line that ended the records: the trailer or the stray line.
    const std::string& endLine() const { return line_; }

private:
    // The line begins with the package number and ";", plain or quoted, case ignored.
    bool beginsRecord(std::string_view line) const {
        if (startsWith(line, plain_) || startsWith(line, quoted_)) return true;  // as the export writes it
        return sameIgnoringCase(line.substr(0, plain_.size()), plain_) ||
               sameIgnoringCase(line.substr(0, quoted_.size()), quoted_);
    }

    StreamLines& lines_;
    std::string plain_;
    std::string quoted_;
    std::string line_;
    std::string pending_;       // the record read last, not yet given out: a line may still join it
    bool pendingCut_ = false;
    bool hasPending_ = false;
    std::string reference_;     // the line whose quotes tell whether the next line continues a value
    std::optional<RecordsEnd> end_;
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

// The items of a check line that can be read whole, and whether the line is damaged: it ends
// inside an item (a quoted item that never closes with ";), or it was cut at the reader's limit,
// its last item and all after it lost.
struct CheckItems {
    std::vector<std::string> items;
    bool damaged = false;
};

// A quoted item runs to its closing quote, any other to the next ";". The writer puts each value
// between double quotes as it stands, so a quote inside a value closes it only where ";"
// follows: the line "C 1;2 "x"";"Ribe"; holds C 1;2 "x" and Ribe. A line whose last ";" is
// missing gets one; a cut line does not, so that the piece of an item it ends in is never
// taken for the item.
CheckItems checkItems(std::string_view text, bool cut) {
    CheckItems read;
    read.damaged = cut;
    std::string line(trim(text));
    if (!cut && (line.empty() || line.back() != ';')) line += ';';
    std::size_t at = 0;
    while (at < line.size()) {
        const bool quoted = line[at] == '"';
        const std::size_t close = quoted ? line.find("\";", at + 1) : line.find(';', at);
        if (close == std::string::npos) {
            read.damaged = true;
            break;
        }
        const std::size_t begin = quoted ? at + 1 : at;
        read.items.push_back(line.substr(begin, close - begin));
        at = close + (quoted ? 2 : 1);
    }
    return read;
}

// "CEN-1801" and "CEN1801" name the same census: one hyphen after the code is not compared.
std::string withoutCodeHyphen(std::string_view value) {
    std::string text(trim(value));
    if (text.size() > 3 && text[3] == '-') text.erase(3, 1);
    return text;
}

// What the first read of a file found, before anything of it is shown: the source is known
// to be sound to its end only when that read is through.
struct FileForm {
    bool hasHeader = false;
    std::string header;
    std::int32_t records = 0;    // record lines up to what ended them
    RecordsEnd end = RecordsEnd::EndOfFile;
    std::string endLine;         // the trailer, or the stray line
    bool hasCheckLines = false;  // both check lines follow the trailer
    std::string labelLine;
    std::string valueLine;
    bool labelLineCut = false;   // longer than a line can be: only its beginning was read
    bool valueLineCut = false;
};

}  // namespace

class DataFileReader {
public:
    DataFileReader(const DataFileRequest& request, PackageStream& source)
        : request_(request), form_(*request.form), group_(form_.group(request.group)), lines_(source),
          records_(lines_, request.number) {}

    bool run(CheckedDataFile& checked) {
        part_ = &checked;
        findPrefixLabels();
        FileForm form;
        if (!readForm(form)) return false;
        return readHeader(form) && mapColumns() && readRecordLines(form) && checkDocumentation(form) && checkHeader() &&
               readRecords(form.records);
    }

    bool eachRecord(const std::function<bool(const ImportedRecord&)>& take) {
        if (!startRecords()) return false;
        const std::int32_t expected = part_ == nullptr ? 0 : part_->recordCount;
        std::int32_t r = 0;
        bool cut = false;
        while (records_.next(record_, cut)) {
            ++r;
            // Only the record that was checked is given: any other is a changed file, refused
            // before it reaches take.
            if (r > expected || cut || crcOf(record_) != recordChecks_[static_cast<std::size_t>(r - 1)]) {
                return changedUnderway();
            }
            splitRecord();
            if (!take(recordOf())) return false;
        }
        return finishReading(r, expected);
    }

    const Status& sourceFault() const { return sourceFault_; }

private:
    void log(const std::string& line) const {
        if (request_.log) request_.log(line);
    }

    // The first read: the header, the record lines counted up to what ends them, the check
    // lines, and the source read to its end. False (nothing shown) when the source is damaged.
    bool readForm(FileForm& form) {
        if (lines_.restart()) {
            bool cut = false;
            form.hasHeader = lines_.next(form.header, cut);
            if (form.hasHeader) {
                records_.restart();
                while (records_.next(record_, cut)) ++form.records;
                form.end = records_.end();
                form.endLine = records_.endLine();
                form.hasCheckLines = form.end == RecordsEnd::Trailer && lines_.next(form.labelLine, form.labelLineCut) &&
                                     lines_.next(form.valueLine, form.valueLineCut);
            }
            lines_.drain();
        }
        sourceFault_ = lines_.status();
        checkedBytes_ = lines_.digest();
        checkedHeader_ = form.header;
        return sourceFault_.ok();
    }

    // The source from its first record line again, its header the one the columns were mapped by.
    bool startRecords() {
        std::string header;
        bool cut = false;
        if (!lines_.restart() || !lines_.next(header, cut)) {
            sourceFault_ = lines_.status();
            return sourceFault_.ok() ? changedUnderway() : false;
        }
        if (header != checkedHeader_) return changedUnderway();
        records_.restart();
        return true;
    }

    // The end of a later reading, r records read of the expected: the source read to its end and
    // held against the first reading. A fault of the source is its own (the caller tells it,
    // whether it came in the header, a record or the check lines); any other difference, in the
    // records or in any byte, is a file changed during the import.
    bool finishReading(std::int32_t r, std::int32_t expected) {
        lines_.drain();
        sourceFault_ = lines_.status();
        if (!sourceFault_.ok()) return false;
        if (r != expected || records_.end() != RecordsEnd::Trailer || !(lines_.digest() == checkedBytes_)) {
            return changedUnderway();
        }
        return true;
    }

    // The source no longer holds the file that was read before: a file replaced during the import.
    bool changedUnderway() {
        WARN("Datafilen " + request_.name + " blev \xE6ndret under importen - importen opgives");
        return false;
    }

    void splitRecord() { dropped_ = fields_.splitQuietly(record_, itemLimit(), separator_, LineEscapes::Decoded); }
    int itemLimit() const { return std::max(columnCount() + 2, 2); }

    void findPrefixLabels() {
        const GroupDefinition& first = form_.group(1);
        for (int f = 1; f <= first.fieldCount && prefixLabels_.size() < 2; ++f) {
            const std::string keyword = keywordOf(first.fields.at(f));
            if (!startsWith(keyword, "ZRV ") && !startsWith(keyword, "Del")) continue;
            const std::string name = std::string(trimLeft(first.fields.at(f).columnName)).substr(0, kPrefixLabelSize);
            prefixLabels_.emplace_back(trim(name.substr(0, name.find('('))));
        }
    }

    bool readHeader(const FileForm& form) {
        if (!form.hasHeader) {
            WARN("Datafilen er ukomplet");
            return false;
        }
        const std::string& header = form.header;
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
        for (int c = 1; c <= columnCount(); ++c) {
            if (sameText(names_[c - 1], "Fornavn")) firstNameColumn_ = c;
            if (sameText(names_[c - 1], "Efternavn")) surnameColumn_ = c;
        }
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
        part_->hasForwardLinks = crossFields_[0] != 0;
        part_->hasBackLinks = crossFields_[2] != 0;
        return true;
    }

    // The record lines up to the trailer, as the first read found them.
    bool readRecordLines(const FileForm& form) {
        if (form.end == RecordsEnd::Trailer) return trailerAgrees(form.endLine);
        if (form.end == RecordsEnd::StrayLine) {
            const std::string plain = request_.number + ";";
            const long long n = static_cast<long long>(form.records) + 2;
            log("-----");
            log("Fejl i import af " + request_.name);
            log("Linie " + decimal(n) + " skulle starte med " + plain);
            log("- den starter med: " + form.endLine);
            WARN("Formatfejl i linie nr. " + rightAligned(n, 8) + "\rDetailler i logfilen");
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

    // The check lines after the trailer compared with the documentation, as far as both can be
    // read: a damaged line (cut, over-long, or its items not pairing up) is compared up to the
    // damage and then said to be damaged.
    bool checkDocumentation(const FileForm& form) {
        if (!form.hasCheckLines) {
            WARN("Datafilen er ukomplet");
            return false;
        }
        const int d = form_.docGroup;
        if (d < 1 || d > kMaxGroups || request_.documentation == nullptr) return true;
        const CheckItems labels = checkItems(form.labelLine, form.labelLineCut);
        const CheckItems values = checkItems(form.valueLine, form.valueLineCut);
        const std::size_t readable = std::min(labels.items.size(), values.items.size());
        compareCheckItems(labels.items, values.items, readable);
        if (labels.damaged || values.damaged || labels.items.size() != values.items.size()) {
            tellDamagedCheckLines(form, labels, values, readable);
        }
        return true;
    }

    // The first `readable` pairs of label and value items compared with the documentation values.
    void compareCheckItems(const std::vector<std::string>& labels, const std::vector<std::string>& values,
                           std::size_t readable) {
        const GroupDefinition& docGroup = form_.group(form_.docGroup);
        int k = 1;
        const std::size_t checked = std::min<std::size_t>(readable, static_cast<std::size_t>(form_.group(1).fieldCount));
        for (std::size_t i = 0; i < checked; ++i) {
            while (k <= docGroup.fieldCount && (startsWith(trimLeft(docGroup.fields.at(k).columnName), "- ") ||
                                                !sameText(labels[i], trim(docGroup.fields.at(k).columnName)))) {
                ++k;
            }
            if (k > docGroup.fieldCount) return;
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
    }

    // The user is told that the documentation was compared only in part; the log says why.
    void tellDamagedCheckLines(const FileForm& form, const CheckItems& labels, const CheckItems& values,
                               std::size_t readable) {
        const auto why = [](const char* line, bool cut, const CheckItems& items) -> std::string {
            if (cut) return std::string(line) + " er over " + decimal(static_cast<long long>(kImportLineSize)) + " tegn lang";
            if (items.damaged) return std::string(line) + " slutter midt i et felt";
            return "";
        };
        log("-----");
        log("Fejl i import af " + request_.name);
        for (const std::string& reason : {why("Linien med feltnavne", form.labelLineCut, labels),
                                          why("Linien med v\xE6rdier", form.valueLineCut, values)}) {
            if (!reason.empty()) log("Kontrollinierne: " + reason);
        }
        log("Kontrollinierne: " + decimal(static_cast<long long>(labels.items.size())) + " feltnavne og " +
            decimal(static_cast<long long>(values.items.size())) + " v\xE6rdier kan l\xE6ses");
        const std::string compared =
            readable == 0   ? "intet felt kunne sammenlignes med dokumentationen"
            : readable == 1 ? "kun det f\xF8rste felt kunne sammenlignes med dokumentationen"
                            : "kun de f\xF8rste " + decimal(static_cast<long long>(readable)) + " felter kunne sammenlignes med dokumentationen";
        WARN("Kontrollinierne sidst i datafilen " + request_.name + " er beskadigede - " + compared +
             "\rCheck Dokumentationen efter importen");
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

    // The second read: every record line checked and turned into a record, which is dropped
    // again; every rejected line is logged.
    bool readRecords(std::int32_t expected) {
        if (!startRecords()) return false;
        int rejected = 0;
        std::int32_t r = 0;
        bool cut = false;
        recordChecks_.clear();
        recordChecks_.reserve(static_cast<std::size_t>(expected));
        while (records_.next(record_, cut)) {
            if (++r > expected) return changedUnderway();
            recordChecks_.push_back(crcOf(record_));
            splitRecord();
            if (dropped_) WARN("For mange felter i importen");
            // A line cut at the reader's limit lost its end, the control number with it.
            const std::string reason = cut ? "Datafilens datalinie nr. " + decimal(static_cast<long long>(r) + 1) +
                                                 " er for lang (over " + decimal(static_cast<long long>(kImportLineSize)) + " tegn)"
                                           : rowFault(r);
            if (!reason.empty()) {
                if (rejected++ == 0) {
                    log("-----");
                    log("Fejl i import af " + request_.name);
                    WARN(reason);
                }
                log("Linie " + decimal(static_cast<long long>(r) + 1) + " afvist: " + reason);
                continue;
            }
            tellRecord(r);
        }
        if (!finishReading(r, expected)) return false;
        if (rejected == 0) {
            part_->recordCount = r;
            return true;
        }
        log(decimal(rejected) + " linier afvist i " + request_.name + " - intet er importeret fra filen");
        WARN("Datafilen er ukomplet");
        return false;
    }

    // The record line's value in a column (from 1), trimmed; "" for a column it does not have.
    // Valid until the next line is split.
    std::string_view item(int column) const { return trim(fields_.field(column)); }

    // Why record line r cannot be taken ("" when it can).
    std::string rowFault(std::int32_t r) const {
        const std::string_view first = item(1);
        if (first.empty()) return "Tom linie i importfilen";
        if (!sameIgnoringCase(first, request_.number)) return "Datafilen h\xF8rer ikke til datas\xE6ttet: " + request_.number;
        const std::string_view running = item(runningColumn_);
        if (readInteger(running.substr(0, 6)).value_or(-1) != r) {
            return "L\xF8" "benummerfejl - fik nr. " + std::string(running) + " forventede nr. " + decimal(r);
        }
        if (controlColumn_ == 0) return "";
        const std::string_view control = item(controlColumn_);
        if (readInteger(control.substr(0, 6)).value_or(-1) != r) {
            return "Kontrolnummerfejl - fik nr. " + std::string(control) + " forventede nr. " + decimal(r);
        }
        return "";
    }

    // The record of line r; the record it gives is valid until the next call.
    // The value column c gives its field, as the record holds it: the two name columns joined
    // for a name field, a date column's date converted. kept: a date that does not convert,
    // its text kept.
    // The value goes into `value`, whose buffer is reused from record to record.
    void columnValue(int c, bool& kept, std::string& value) const {
        kept = false;
        if (columnField_[c] < 0) {
            // The two trimmed names with a blank between them, or the one that is there.
            const std::string_view first = item(firstNameColumn_);
            const std::string_view surname = item(surnameColumn_);
            value.assign(first);
            if (!first.empty() && !surname.empty()) value += ' ';
            value += surname;
            return;
        }
        const std::string_view text = item(c);
        value.assign(text);
        if (!dateColumn_[c] || text.empty()) return;
        const std::string_view head = text.substr(0, kDateSize);
        if (head.find_first_of("?!") != std::string_view::npos) return;
        const ImportedDate date = IMPORT_DATE(head);
        if (date.valid) {
            value.assign(trim(date.text));
            return;
        }
        kept = true;
    }

    // The column whose value field f holds: the last one that fills it (0 none).
    int lastColumnOf(int f) const {
        for (int c = columnCount(); c >= 1; --c) {
            if (std::abs(columnField_[c]) == f) return c;
        }
        return 0;
    }

    // What record r has to say, said once, when the records are checked: a date kept as it stood
    // (counted), and a reference that is no number (or too large a one), which links nothing, as
    // a reference to a record that does not exist links nothing.
    void tellRecord(std::int32_t r) {
        bool kept = false;
        std::string value;
        for (int c = 1; c <= columnCount(); ++c) {
            if (columnField_[c] <= 0 || !dateColumn_[c]) continue;
            columnValue(c, kept, value);
            if (!kept) continue;
            ++part_->dateErrors;
            log("Datofejl i " + request_.name + " l\xF8" "be nr. " + decimal(r) + ": \"" + value + "\" er bevaret");
        }
        for (const int f : {crossFields_[0], crossFields_[2]}) {
            const int c = f == 0 ? 0 : lastColumnOf(f);
            value.clear();
            if (c != 0) columnValue(c, kept, value);
            if (isBlank(value) || readInteger(value)) continue;
            log("Import: post " + decimal(r) + " henviser til post " + value + ", som ikke findes - den er ikke l\xE6nket");
        }
    }

    // The record of line r; valid until the next call.
    const ImportedRecord& recordOf() {
        ImportedRecord& record = recordValues_;
        record.values.resize(static_cast<std::size_t>(group_.fieldCount));
        for (std::string& value : record.values) value.clear();
        bool kept = false;
        for (int c = 1; c <= columnCount(); ++c) {
            if (columnField_[c] != 0) columnValue(c, kept, record.values[static_cast<std::size_t>(std::abs(columnField_[c]) - 1)]);
        }
        auto number = [&record](int f) { return f == 0 ? 0 : readInteger(record.values[f - 1]).value_or(0); };
        record.forwardRef = number(crossFields_[0]);
        record.forwardCount = number(crossFields_[1]);
        record.backRef = number(crossFields_[2]);
        record.backNumber = number(crossFields_[3]);
        return record;
    }

    const DataFileRequest& request_;
    const FormDefinition& form_;
    const GroupDefinition& group_;
    StreamLines lines_;
    RecordLines records_;
    CheckedDataFile* part_ = nullptr;        // what the check tells of the file
    Status sourceFault_;
    SourceDigest checkedBytes_;              // what the first reading saw; every later one must see the same
    std::string checkedHeader_;              // the header the columns were mapped by
    std::vector<std::uint32_t> recordChecks_;  // the CRC-32 of each record line as its check read it
    std::vector<std::string> prefixLabels_;  // the names of the columns before the data (at most 2)
    std::vector<std::string> names_;         // the header's column names
    int runningColumn_ = 0;
    int controlColumn_ = 0;
    int firstNameColumn_ = 0;        // the last column named "Fornavn" (0 none)
    int surnameColumn_ = 0;          // the last column named "Efternavn" (0 none)
    std::vector<int> columnField_;   // per column (1-based): the field it fills, -f for a name column, 0 none
    std::vector<bool> dateColumn_;   // per column: it fills a date field
    int crossFields_[4] = {0, 0, 0, 0};  // the fields "X+ref", "X+nr", "X-ref", "X-nr"
    ImportSeparator separator_{';', true};
    // The buffers of the record being read, kept from record to record.
    std::string record_;
    ImportLineFields fields_;        // the record line split into its fields
    bool dropped_ = false;           // the record had more fields than the columns and two
    ImportedRecord recordValues_;
};

// A request without a form or a data group reads nothing.
DataFileImport::DataFileImport(const DataFileRequest& request, PackageStream& source) {
    if (request.form != nullptr && request.group >= 1 && request.group <= kMaxGroups) {
        reader_ = std::make_unique<DataFileReader>(request, source);
    }
}

DataFileImport::~DataFileImport() = default;

const Status& DataFileImport::sourceFault() const {
    static const Status kNone;
    return reader_ ? reader_->sourceFault() : kNone;
}

bool DataFileImport::check(CheckedDataFile& checked) {
    checked = CheckedDataFile{};
    return reader_ && reader_->run(checked);
}

bool DataFileImport::eachRecord(const std::function<bool(const ImportedRecord&)>& take) {
    return reader_ && reader_->eachRecord(take);
}

bool IMPORT_DATA(const DataFileRequest& request, MemberBuffer& member, ImportedPart& part) {
    part = ImportedPart{};
    member.consumed = 0;
    BufferStream source(member.bytes);
    DataFileImport file(request, source);
    CheckedDataFile checked;
    if (!file.check(checked)) return false;
    part.hasForwardLinks = checked.hasForwardLinks;
    part.hasBackLinks = checked.hasBackLinks;
    part.dateErrors = checked.dateErrors;
    part.records.reserve(static_cast<std::size_t>(checked.recordCount));
    return file.eachRecord([&part](const ImportedRecord& record) {
        part.records.push_back(record);
        return true;
    });
}

}  // namespace vurn
