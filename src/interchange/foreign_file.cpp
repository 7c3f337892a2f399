/*
 * Turns a text file with ";" or "," between its columns, read whole into memory, into counts and
 * previews for the user, and then into records with the import rules applied. Loading changes the
 * bytes to 8-bit text first, so the scan and the reader split the same text. Both go back to the
 * start of the shared buffer, pass the skipped lines and let the header's split settle the
 * separator for the lines after it. The conversion is a loop over ForeignRecordReader, which keeps
 * one line, or two under a double-line rule, between calls.
 */
#include "interchange/foreign_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/case_conversion.h"
#include "core/cp1252.h"
#include "core/system_path.h"
#include "core/text.h"

namespace vurn {
namespace {

// The name of a path without its folder (either slash) and without its extension.
std::string_view namePart(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    // The folder goes before the dot is looked for, so a dot in a folder name cuts nothing:
    // "/a.b/liste" gives "liste". Only the last dot counts: "x.y.csv" gives "x.y".
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(0, dot);
}

std::string_view extensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/liste" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return path.substr(dot);
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Reads and drops skipCount lines and reads the header into line; false when the source ends first.
bool readToHeader(MemberBuffer& source, int skipCount, std::string_view& line) {
    // The bound is inclusive because the header is one line more: skipCount 2 reads three lines
    // and leaves the third in line.
    for (int i = 0; i <= skipCount; ++i) {
        if (!nextMemberLine(source, line)) return false;
    }
    return true;
}

bool hasRuleOfType(const ImportRuleSet& rules, int type) {
    // fieldsInUse is one more than the last field used, so 4 means fields 1 to 3; the cap keeps
    // the index within the rules there are.
    const int last = std::min(rules.fieldsInUse - 1, kRuleFields);
    for (int i = 1; i <= last; ++i) {
        if (rules.rule(i).type == type) return true;
    }
    return false;
}

bool hasAnyRule(const ImportRuleSet& rules) {
    const int last = std::min(rules.fieldsInUse - 1, kRuleFields);
    for (int i = 1; i <= last; ++i) {
        if (rules.rule(i).type != kRuleNone) return true;
    }
    return false;
}

// The values of import fields 1 .. fieldsInUse - 1 joined by ";", and a CR LF, appended to out.
void appendPackedLine(std::string& out, const ImportRuleSet& rules, const ForeignRecordView& values) {
    // With fieldsInUse 0 or 1 the count is 0, and the line is a bare CR LF.
    const int count = std::clamp(rules.fieldsInUse - 1, 0, kImportFields);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) out += ';';
        appendPackedField(out, values.at(i));
    }
    out += "\r\n";
}

}  // namespace

std::vector<std::string> importableMembers(const std::vector<ZipEntry>& entries) {
    std::vector<std::string> members;
    for (const ZipEntry& entry : entries) {
        const std::string extension = lowcase(std::string(extensionOf(entry.name)));
        if (extension == ".db" || (extension == ".csv" && namePart(entry.name).size() > 3)) {
            members.push_back(entry.name);
        }
    }
    return members;
}

ForeignTextReading readAsCp1252(std::string& text) {
    ForeignTextReading reading;
    const bool byteOrderMark = startsWith(text, kUtf8ByteOrderMark);
    // The mark goes before the text is split, or it would become part of the first column's name.
    if (byteOrderMark) text.erase(0, kUtf8ByteOrderMark.size());
    // The cast matters where char is signed: there the byte E6 is negative and would never compare
    // as greater than 7F.
    const bool high = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
    // Without the mark, plain ASCII also leaves here unchanged, since it reads the same both ways.
    // With the mark the text is converted even when it is not well formed.
    if (!byteOrderMark && !(high && isWellFormedUtf8(text))) return reading;
    reading.utf8 = true;
    const auto questionMarks = [](const std::string& t) { return std::count(t.begin(), t.end(), '?'); };
    // Question marks the file already holds are no replacements, so they are counted first and
    // subtracted: one before and three after gives replaced 2.
    const auto before = questionMarks(text);
    text = utf8ToCp1252(text);
    reading.replaced = static_cast<int>(questionMarks(text) - before);
    return reading;
}

std::string textReadingNote(const ForeignTextReading& reading) {
    if (!reading.utf8) return {};
    std::string note = "Filen er l\xE6st som UTF-8";
    if (reading.replaced > 0) note += " - " + decimal(reading.replaced) + " tegn uden 8-bit form er erstattet af ?";
    return note;
}

Status loadForeignSource(const std::string& path, const std::string& memberName, MemberBuffer& member,
                         ForeignTextReading* reading) {
    Status loaded;
    if (memberName.empty()) {
        loaded = loadFile(path, member);
    } else {
        ZipPackage package;
        loaded = package.open(path);
        if (loaded.ok()) loaded = package.load(memberName, member);
    }
    if (!loaded.ok()) return loaded;
    const ForeignTextReading read = readAsCp1252(member.bytes);
    if (reading != nullptr) *reading = read;
    return loaded;
}

bool isImportRecord(const ImportLineFields& fields, int fieldCount, const ImportRuleSet& rules) {
    // A line of nothing but blanks and separators ends here, whether or not any column carries the
    // skip flag.
    if (fields.last() <= 0) return false;
    const int columns = std::min(fieldCount, kForeignColumns);
    for (int i = 1; i <= columns; ++i) {
        if (rules.rule(i).skipIfBlank && isBlank(fields.field(i).substr(0, kImportValueWidth))) return false;
    }
    return true;
}

Status scanForeignFile(MemberBuffer& source, const ImportRuleSet& rules, int skipCount, ForeignScan& scan,
                       const ReadProgress& progress) {
    // A scan may be run again into the same object; without the reset the record count would go on
    // from the old one.
    scan = ForeignScan{};
    source.consumed = 0;
    std::string_view line;
    if (!readToHeader(source, skipCount, line)) return Status::ioError(5, kForeignReadFailure);

    ImportSeparator separator;
    ImportLineFields fields;
    fields.split(line, kForeignColumns, separator, LineEscapes::Literal);
    scan.headerFieldCount = fields.count();
    scan.columnCount = fields.last();
    for (int i = 1; i <= kForeignColumns; ++i) {
        scan.columnNames[static_cast<std::size_t>(i - 1)] = fixedWidth(fields.field(i), kColumnNameWidth);
    }

    // Each line is split once, into fields that are views of one buffer; the last record's
    // fields are kept aside by a swap and cut to the preview's width when the scan ends.
    ImportLineFields lastRecord;
    bool first = true;
    while (nextMemberLine(source, line)) {
        if (progress) progress(source.consumed, source.bytes.size());
        fields.split(line, kForeignColumns, separator, LineEscapes::Literal);
        // Taken before the record test, so a line that is passed over can still widen the column
        // count.
        scan.columnCount = std::max(scan.columnCount, fields.last());
        if (first) {
            // The first line after the header is shown whole.
            for (int i = 1; i <= kForeignColumns; ++i) scan.firstRecord.at(i) = fixedWidth(fields.field(i), kImportValueWidth);
            first = false;
        }
        if (!isImportRecord(fields, std::max(fields.count(), scan.headerFieldCount), rules)) continue;
        ++scan.recordCount;
        // Only records reach the swap, so lines passed over after the last record do not displace
        // it. What fields gets back is an older record, which the next split replaces.
        std::swap(fields, lastRecord);
    }
    // With no record found, the preview keeps the blanks the reset gave it.
    if (scan.recordCount > 0) {
        for (int i = 1; i <= kForeignColumns; ++i) {
            scan.lastPreview[static_cast<std::size_t>(i - 1)] = fixedWidth(lastRecord.field(i), kLastPreviewWidth);
        }
    }
    return Status::okStatus();
}

std::string proposedTranscriptionNumber(std::string_view path) {
    // The cut to 8 characters comes first, so a later underscore has no effect: "Kirkebog_1" gives
    // "Kirkebog".
    std::string proposal(namePart(path).substr(0, 8));
    const std::size_t underscore = proposal.find('_');
    if (underscore != std::string::npos) {
        proposal.resize(underscore);
    } else if (proposal.size() > 1 && std::isdigit(static_cast<unsigned char>(proposal[1]))) {
        std::size_t end = 1;
        while (end < proposal.size() && std::isdigit(static_cast<unsigned char>(proposal[end]))) ++end;
        proposal.resize(end);
    }
    return std::string(trim(proposal));
}

std::string convertedFileName(const std::string& path) {
    // A name without an extension gets the mark at its end: "/a/b" gives "/a/b[ny]".
    const std::size_t extension = path.size() - extensionOf(path).size();
    return path.substr(0, extension) + "[ny]" + path.substr(extension);
}

ForeignRecordView::ForeignRecordView(const ImportRecord& record) {
    for (int i = 1; i <= kImportFields; ++i) fields_.at(i) = std::string_view(record.at(i)).substr(0, kImportValueWidth);
}

// Overwrites the padded values in place instead of blanking each one in full. After "Peter"
// (extent 5), "Bo" is written over positions 0 and 1, positions 2 to 4 are blanked, and the extent
// becomes 2. This holds only while no value has text beyond its extent.
void ForeignRecordReader::PaddedRecord::take(const ImportLineFields& line) {
    for (int i = 1; i <= kImportFields; ++i) {
        std::string& value = values.at(i);
        std::size_t& extent = extents.at(i);
        const std::string_view field = line.field(i).substr(0, kImportValueWidth);
        value.resize(kImportValueWidth, ' ');
        value.replace(0, field.size(), field);
        if (extent > field.size()) {
            std::fill(value.begin() + static_cast<std::ptrdiff_t>(field.size()),
                      value.begin() + static_cast<std::ptrdiff_t>(std::min(extent, kImportValueWidth)), ' ');
        }
        extent = field.size();
    }
}

ForeignRecordReader::RuleRecords::RuleRecords(const ImportRuleSet& rules) : written(fieldsTheRulesWrite(rules)) {
    const int last = std::min(rules.fieldsInUse - 1, kRuleFields);
    for (int i = 1; i <= last; ++i) {
        if (rules.rule(i).type == kRuleCopyPrevious) copiedFields.push_back(i);
    }
}

ForeignRecordReader::ForeignRecordReader(const ImportRuleSet& rules, MemberBuffer& source)
    : rules_(rules), source_(source), doubleLine_(hasRuleOfType(rules, kRuleDoubleLine)) {
    // A double-line rule is itself a rule, so whenever doubleLine_ is set ruled_ is made too, and
    // makeRecord has somewhere to put the second line.
    if (hasAnyRule(rules)) ruled_.emplace(rules);
}

bool ForeignRecordReader::skipHeader(int skipCount) {
    source_.consumed = 0;
    std::string_view header;
    if (!readToHeader(source_, skipCount, header)) return false;
    // The header's own line number; readLine adds one before it uses the number, so with skipCount
    // 0 the first data line is 2.
    lineNumber_ = skipCount + 1;
    // The header settles the separator of the file, as in the scan.
    line_.split(header, kForeignColumns, separator_, LineEscapes::Literal);
    headerFieldCount_ = line_.count();
    return true;
}

bool ForeignRecordReader::readLine(ImportLineFields& fields, int& fieldCount) {
    std::string_view line;
    if (!nextMemberLine(source_, line)) return false;
    ++lineNumber_;
    const char other = separator_.current == ';' ? ',' : ';';
    const std::string_view text = trimRight(line);
    // A header of one column has shown no separator in use, so a comma or semicolon below it may
    // be plain text. Under "Navn;Alder" the line "Bo,31" is noted, but "Bo;31,5" is not.
    if (headerFieldCount_ > 1 && text.find(separator_.current) == std::string_view::npos &&
        text.find(other) != std::string_view::npos) {
        otherSeparatorLines_.push_back(lineNumber_);
    }
    fields.split(line, kForeignColumns, separator_, LineEscapes::Literal);
    fieldCount = std::max(fields.count(), headerFieldCount_);
    return true;
}

bool ForeignRecordReader::next(ForeignRecordView& record) {
    // With limit 2 and five records, the third call reads the rest, sets leftOut_ to 3 and moves
    // given_ to 3, past the limit; later calls then return false without counting again. The lines
    // read here also add to dropped_ and otherSeparatorLines_.
    if (limit_ != kEveryRecord && given_ >= limit_) {
        // The records left out are counted once, so that the caller can say how many.
        if (given_ == limit_) {
            ForeignRecordView rest;
            while (nextRecord(rest)) ++leftOut_;
            ++given_;
        }
        return false;
    }
    if (!nextRecord(record)) return false;
    ++given_;
    return true;
}

bool ForeignRecordReader::nextRecord(ForeignRecordView& record) {
    for (;;) {
        int fieldCount = 0;
        if (pending_) {
            // The line held back becomes the first line of the next try, with the field count
            // saved when it was read. Swapping leaves the old line_ in secondLine_, where the next
            // read overwrites it.
            std::swap(line_, secondLine_);
            fieldCount = pendingCount_;
            pending_ = false;
        } else if (!readLine(line_, fieldCount)) {
            return false;
        }
        const bool isRecord = isImportRecord(line_, fieldCount, rules_);
        int secondCount = 0;
        // The second line is read before the first is judged, and is itself not put to the record
        // test. When the source ends here, a first line that is a record is reported as cut off
        // and not given; any other is only counted as dropped.
        if (doubleLine_ && !readLine(secondLine_, secondCount)) {
            if (isRecord) {
                secondLineMissing_ = true;
            } else {
                ++dropped_;
            }
            return false;
        }
        // Only the first line is dropped, so a stray blank line does not shift the pairs: blank,
        // A, B drops the blank and then pairs A with B.
        if (!isRecord) {
            ++dropped_;
            if (doubleLine_) {
                // The second line starts the next record.
                pendingCount_ = secondCount;
                pending_ = true;
            }
            continue;
        }
        makeRecord(record);
        return true;
    }
}

void ForeignRecordReader::makeRecord(ForeignRecordView& record) {
    if (!ruled_) {
        // No rule: the record is the line's fields as they stand.
        const int count = line_.count();
        for (int i = 1; i <= count; ++i) record.at(i) = line_.field(i).substr(0, kImportValueWidth);
        // The caller's view still points at the record before, so fields past the line's end must
        // be emptied.
        for (int i = count + 1; i <= kImportFields; ++i) record.at(i) = std::string_view();
        return;
    }
    RuleRecords& ruled = *ruled_;
    ruled.record.take(line_);
    if (doubleLine_) ruled.secondLine.take(secondLine_);
    IMPLY_RULES(rules_, ruled.record.values, ruled.secondLine.values, ruled.previous, run_);
    // Copied after the rules have run, so what is kept is the finished value, and a value once
    // copied can be passed on from record to record.
    for (const int field : ruled.copiedFields) ruled.previous.at(field) = ruled.record.values.at(field);
    for (int i = 1; i <= kImportFields; ++i) {
        // A rule may have written any part of the field, so its extent is set to the full width:
        // the view then cuts nothing off, and the next take blanks all that is left over. Other
        // fields keep the length the line gave them.
        if (ruled.written.at(i)) ruled.record.extents.at(i) = kImportValueWidth;
        record.at(i) = std::string_view(ruled.record.values.at(i)).substr(0, ruled.record.extents.at(i));
    }
}

Status convertForeignFile(const ImportRuleSet& rules, int skipCount, int recordLimit, MemberBuffer& source,
                          const std::string& target, ConversionResult& result, const ReadProgress& progress) {
    result = ConversionResult{};
    ForeignRecordReader reader(rules, source);
    // Refused before the passing file is opened, so a source without a header leaves nothing on
    // the disk.
    if (!reader.skipHeader(skipCount)) return Status::ioError(5, kForeignReadFailure);
    reader.limitRecords(recordLimit);

    const std::string partial = target + ".tmp";
    std::ofstream out(systemPath(partial), std::ios::binary | std::ios::trunc);
    if (!out) return Status::ioError(5, "Jeg kan ikke oprette filen " + target);
    std::string line;
    appendPackedLine(line, rules, rules.fieldNames);
    out << line;
    ForeignRecordView values;
    while (reader.next(values)) {
        line.clear();
        appendPackedLine(line, rules, values);
        out << line;
        ++result.written;
        if (progress) progress(source.consumed, source.bytes.size());
    }
    // The totals are read after the loop because the left-out records are counted only in the call
    // of next that returns false.
    result.dropped = reader.dropped();
    result.leftOut = reader.leftOut();
    result.secondLineMissing = reader.secondLineMissing();
    // Closing writes out what the stream still buffers, so a full disk may show only here. A
    // failed write earlier in the loop also stays marked in the stream, which is why one test
    // after the close covers them all.
    out.close();
    std::error_code error;
    if (out.fail()) {
        std::filesystem::remove(systemPath(partial), error);
        return Status::ioError(5, "Error writing file " + target);
    }
    // An older target is replaced in this one step; until then it has not been touched.
    std::filesystem::rename(systemPath(partial), systemPath(target), error);
    if (error) {
        std::filesystem::remove(systemPath(partial), error);
        return Status::ioError(5, "Jeg kan ikke gemme filen " + target);
    }
    return Status::okStatus();
}

}  // namespace vurn
