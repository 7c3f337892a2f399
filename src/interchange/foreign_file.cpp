#include "interchange/foreign_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/case_conversion.h"
#include "core/cp1252.h"
#include "core/text.h"

namespace vurn {
namespace {

// The name of a path without its folder (either slash) and without its extension.
std::string_view namePart(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(0, dot);
}

std::string_view extensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return path.substr(dot);
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether text is well-formed UTF-8: every lead byte followed by as many continuation bytes as it
// announces, and no byte that never occurs in UTF-8.
bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
        } else if (lead >= 0x80) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

// Reads and drops skipCount lines and reads the header into line; false when the source ends first.
bool readToHeader(MemberBuffer& source, int skipCount, std::string& line) {
    std::string rest;
    std::int32_t status = 0;
    for (int i = 0; i <= skipCount; ++i) {
        READLINE(source, status, line, rest);
        if (status != 0) return false;
    }
    return true;
}

bool hasRuleOfType(const ImportRuleSet& rules, int type) {
    const int last = std::min(rules.fieldsInUse - 1, kRuleFields);
    for (int i = 1; i <= last; ++i) {
        if (rules.rule(i).type == type) return true;
    }
    return false;
}

bool hasSkipFlag(const ImportRuleSet& rules) {
    for (int i = 1; i <= kRuleFields; ++i) {
        if (rules.rule(i).skipIfBlank) return true;
    }
    return false;
}

// The values of import fields 1 .. fieldsInUse - 1 joined by ";".
std::string packedFields(const ImportRuleSet& rules, const OneBasedArray<std::string, kImportFields>& values) {
    const int count = std::clamp(rules.fieldsInUse - 1, 0, kImportFields);
    std::vector<std::string> fields;
    fields.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) fields.push_back(values.at(i));
    std::string out;
    int length = 0;
    PACK_IMPORTLINE(fields, count, out, length);
    out.resize(static_cast<std::size_t>(length));
    return out;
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
    if (byteOrderMark) text.erase(0, kUtf8ByteOrderMark.size());
    const bool high = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
    if (!byteOrderMark && !(high && isValidUtf8(text))) return reading;
    reading.utf8 = true;
    const auto questionMarks = [](const std::string& t) { return std::count(t.begin(), t.end(), '?'); };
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

bool isImportRecord(const std::vector<std::string>& fields, int fieldCount, int last, const ImportRuleSet& rules) {
    if (last <= 0) return false;
    const int columns = std::min<int>(fieldCount, static_cast<int>(fields.size()));
    for (int i = 1; i <= columns; ++i) {
        if (rules.rule(i).skipIfBlank && isBlank(fields[static_cast<std::size_t>(i - 1)])) return false;
    }
    return true;
}

Status scanForeignFile(MemberBuffer& source, const ImportRuleSet& rules, int skipCount, ForeignScan& scan,
                       const ReadProgress& progress) {
    scan = ForeignScan{};
    source.consumed = 0;
    std::string line(kImportLineSize, ' ');
    if (!readToHeader(source, skipCount, line)) return Status::ioError(5, kForeignReadFailure);

    ImportSeparator separator;
    std::vector<std::string> names(kForeignColumns, std::string(kColumnNameWidth, ' '));
    int last = 0;
    SPLIT_IMPORTLINE(line, kForeignColumns, names, scan.headerFieldCount, last, separator, LineEscapes::Literal);
    scan.columnNames = names;
    scan.columnCount = last;

    // The fields are split as wide as the preview shows them: blank-padding every line to full
    // width would cost more than all the rest of the scan. Only a skip flag, which must see the
    // whole field to tell it blank, needs them whole.
    const std::size_t width = hasSkipFlag(rules) ? kImportValueWidth : kLastPreviewWidth;
    std::vector<std::string> fields(kForeignColumns, std::string(width, ' '));
    std::string rest;
    std::int32_t status = 0;
    bool first = true;
    for (;;) {
        READLINE(source, status, line, rest);
        if (status != 0) break;
        if (progress) progress(source.consumed, source.bytes.size());
        int fieldCount = 0;
        SPLIT_IMPORTLINE(line, kForeignColumns, fields, fieldCount, last, separator, LineEscapes::Literal);
        scan.columnCount = std::max(scan.columnCount, last);
        if (first) {
            // The first line after the header is shown whole.
            std::vector<std::string> whole(kForeignColumns, std::string(kImportValueWidth, ' '));
            ImportSeparator same = separator;
            int count = 0, lastOfFirst = 0;
            SPLIT_IMPORTLINE(line, kForeignColumns, whole, count, lastOfFirst, same, LineEscapes::Literal);
            for (int i = 1; i <= kForeignColumns; ++i) scan.firstRecord.at(i) = whole[static_cast<std::size_t>(i - 1)];
        }
        first = false;
        if (!isImportRecord(fields, std::max(fieldCount, scan.headerFieldCount), last, rules)) continue;
        ++scan.recordCount;
        for (int i = 1; i <= kForeignColumns; ++i) {
            scan.lastPreview[static_cast<std::size_t>(i - 1)] = fixedWidth(fields[static_cast<std::size_t>(i - 1)], kLastPreviewWidth);
        }
    }
    return Status::okStatus();
}

std::string proposedTranscriptionNumber(std::string_view path) {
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
    const std::size_t extension = path.size() - extensionOf(path).size();
    return path.substr(0, extension) + "[ny]" + path.substr(extension);
}

ForeignRecordReader::ForeignRecordReader(const ImportRuleSet& rules, MemberBuffer& source)
    : rules_(rules),
      source_(source),
      doubleLine_(hasRuleOfType(rules, kRuleDoubleLine)),
      keepsPrevious_(hasRuleOfType(rules, kRuleCopyPrevious)) {}

bool ForeignRecordReader::skipHeader(int skipCount) {
    source_.consumed = 0;
    if (!readToHeader(source_, skipCount, line_)) return false;
    lineNumber_ = skipCount + 1;
    // The header settles the separator of the file, as in the scan.
    int last = 0;
    SPLIT_IMPORTLINE(line_, kForeignColumns, fields_, headerFieldCount_, last, separator_, LineEscapes::Literal);
    return true;
}

bool ForeignRecordReader::readLine(int& fieldCount, int& last) {
    std::int32_t status = 0;
    READLINE(source_, status, line_, rest_);
    if (status != 0) return false;
    ++lineNumber_;
    const char other = separator_.current == ';' ? ',' : ';';
    const std::string_view text = trimRight(line_);
    if (headerFieldCount_ > 1 && text.find(separator_.current) == std::string_view::npos &&
        text.find(other) != std::string_view::npos) {
        otherSeparatorLines_.push_back(lineNumber_);
    }
    SPLIT_IMPORTLINE(line_, kForeignColumns, fields_, fieldCount, last, separator_, LineEscapes::Literal);
    fieldCount = std::max(fieldCount, headerFieldCount_);
    return true;
}

void ForeignRecordReader::takeFields(ImportRecord& values) {
    for (int i = 1; i <= kImportFields; ++i) {
        std::string& value = values.at(i);
        if (i <= kForeignColumns) {
            std::string& field = fields_[static_cast<std::size_t>(i - 1)];
            value.swap(field);
            // The splitter cuts each field to its element's width: keep them whole.
            if (field.size() != kImportValueWidth) field.assign(kImportValueWidth, ' ');
        } else if (!isBlank(value)) {
            value.assign(kImportValueWidth, ' ');
        }
    }
}

bool ForeignRecordReader::next(ImportRecord& values) {
    if (limit_ != kEveryRecord && given_ >= limit_) {
        // The records left out are counted once, so that the caller can say how many.
        if (given_ == limit_) {
            ImportRecord rest = blankImportRecord();
            while (nextRecord(rest)) ++leftOut_;
            ++given_;
        }
        return false;
    }
    if (!nextRecord(values)) return false;
    ++given_;
    return true;
}

bool ForeignRecordReader::nextRecord(ImportRecord& values) {
    for (;;) {
        int fieldCount = 0, last = 0;
        bool isRecord = false;
        if (pending_) {
            std::swap(values, pendingValues_);
            fieldCount = pendingCount_;
            last = pendingLast_;
            pending_ = false;
            std::vector<std::string> columns(values.begin(), values.begin() + kForeignColumns);
            isRecord = isImportRecord(columns, fieldCount, last, rules_);
        } else {
            if (!readLine(fieldCount, last)) return false;
            isRecord = isImportRecord(fields_, fieldCount, last, rules_);
            takeFields(values);
        }
        int secondCount = 0, secondLast = 0;
        if (doubleLine_) {
            if (!readLine(secondCount, secondLast)) {
                if (isRecord) {
                    secondLineMissing_ = true;
                } else {
                    ++dropped_;
                }
                return false;
            }
            takeFields(second_);
        }
        if (!isRecord) {
            ++dropped_;
            if (doubleLine_) {
                pendingValues_ = second_;
                pendingCount_ = secondCount;
                pendingLast_ = secondLast;
                pending_ = true;
            }
            continue;
        }
        IMPLY_RULES(rules_, values, second_, previous_, run_);
        if (keepsPrevious_) previous_ = values;
        return true;
    }
}

Status convertForeignFile(const ImportRuleSet& rules, int skipCount, int recordLimit, MemberBuffer& source,
                          const std::string& target, ConversionResult& result, const ReadProgress& progress) {
    result = ConversionResult{};
    ForeignRecordReader reader(rules, source);
    if (!reader.skipHeader(skipCount)) return Status::ioError(5, kForeignReadFailure);
    reader.limitRecords(recordLimit);

    const std::string partial = target + ".tmp";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return Status::ioError(5, "Jeg kan ikke oprette filen " + target);
    out << packedFields(rules, rules.fieldNames) << "\r\n";
    ImportRecord values = blankImportRecord();
    while (reader.next(values)) {
        out << packedFields(rules, values) << "\r\n";
        ++result.written;
        if (progress) progress(source.consumed, source.bytes.size());
    }
    result.dropped = reader.dropped();
    result.leftOut = reader.leftOut();
    result.secondLineMissing = reader.secondLineMissing();
    out.close();
    std::error_code error;
    if (out.fail()) {
        std::filesystem::remove(partial, error);
        return Status::ioError(5, "Error writing file " + target);
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return Status::ioError(5, "Jeg kan ikke gemme filen " + target);
    }
    return Status::okStatus();
}

}  // namespace vurn
