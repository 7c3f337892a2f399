#include "interchange/foreign_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/text.h"

namespace vurn {
namespace {

const char* const kReadFailure = "L\xE6sefejl - importen opgives";

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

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

// Splits line into fields 1..60 of values (fields 61..120 blank); fieldCount: the fields found,
// last: the last one that is not blank.
void splitForeignLine(const std::string& line, ImportSeparator& separator, std::vector<std::string>& fields,
                      ImportRecord& values, int& fieldCount, int& last) {
    SPLIT_IMPORTLINE(line, kForeignColumns, fields, fieldCount, last, separator, LineEscapes::Literal);
    for (int i = 1; i <= kImportFields; ++i) {
        std::string& value = values.at(i);
        if (i <= kForeignColumns) {
            value = fields[static_cast<std::size_t>(i - 1)];
        } else {
            value.assign(kImportValueWidth, ' ');
        }
    }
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

bool isDoubleLineRuleSet(const ImportRuleSet& rules) {
    const int last = std::min(rules.fieldsInUse - 1, kRuleFields);
    for (int i = 1; i <= last; ++i) {
        if (rules.rule(i).type == kRuleDoubleLine) return true;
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
        const std::string extension = lowerCase(extensionOf(entry.name));
        if (extension == ".db" || (extension == ".csv" && namePart(entry.name).size() > 3)) {
            members.push_back(entry.name);
        }
    }
    return members;
}

Status loadForeignSource(const std::string& path, const std::string& memberName, MemberBuffer& member) {
    if (memberName.empty()) return loadFile(path, member);
    ZipPackage package;
    const Status opened = package.open(path);
    if (!opened.ok()) return opened;
    return package.load(memberName, member);
}

bool isImportRecord(const ImportRecord& values, int fieldCount, const ImportRuleSet& rules) {
    bool anything = false;
    for (int i = 1; i <= kForeignColumns; ++i) {
        const bool blank = isBlank(values.at(i));
        if (!blank) anything = true;
        if (blank && i <= fieldCount && rules.rule(i).skipIfBlank) return false;
    }
    return anything;
}

Status scanForeignFile(MemberBuffer& source, const ImportRuleSet& rules, int skipCount, ForeignScan& scan,
                       const ReadProgress& progress) {
    scan = ForeignScan{};
    source.consumed = 0;
    std::string line(kImportLineSize, ' ');
    if (!readToHeader(source, skipCount, line)) return Status::ioError(5, kReadFailure);

    ImportSeparator separator;
    std::vector<std::string> names(kForeignColumns, std::string(kColumnNameWidth, ' '));
    int last = 0;
    SPLIT_IMPORTLINE(line, kForeignColumns, names, scan.headerFieldCount, last, separator, LineEscapes::Literal);
    scan.columnNames = names;
    scan.columnCount = last;

    std::vector<std::string> fields(kForeignColumns, std::string(kImportValueWidth, ' '));
    ImportRecord values = blankImportRecord();
    std::string rest;
    std::int32_t status = 0;
    bool first = true;
    for (;;) {
        READLINE(source, status, line, rest);
        if (status != 0) break;
        if (progress) progress(source.consumed, source.bytes.size());
        int fieldCount = 0;
        splitForeignLine(line, separator, fields, values, fieldCount, last);
        scan.columnCount = std::max(scan.columnCount, last);
        if (first) scan.firstRecord = values;
        first = false;
        if (!isImportRecord(values, std::max(fieldCount, scan.headerFieldCount), rules)) continue;
        ++scan.recordCount;
        for (int i = 1; i <= kForeignColumns; ++i) {
            scan.lastPreview[static_cast<std::size_t>(i - 1)] = fixedWidth(values.at(i), kLastPreviewWidth);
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
    : rules_(rules), source_(source), doubleLine_(isDoubleLineRuleSet(rules)) {}

bool ForeignRecordReader::skipHeader(int skipCount) {
    source_.consumed = 0;
    if (!readToHeader(source_, skipCount, line_)) return false;
    // The header settles the separator of the file, as in the scan.
    int last = 0;
    SPLIT_IMPORTLINE(line_, kForeignColumns, fields_, headerFieldCount_, last, separator_, LineEscapes::Literal);
    return true;
}

bool ForeignRecordReader::readLine(ImportRecord& values, int& fieldCount) {
    std::int32_t status = 0;
    READLINE(source_, status, line_, rest_);
    if (status != 0) return false;
    int last = 0;
    splitForeignLine(line_, separator_, fields_, values, fieldCount, last);
    fieldCount = std::max(fieldCount, headerFieldCount_);
    return true;
}

bool ForeignRecordReader::next(ImportRecord& values) {
    for (;;) {
        int fieldCount = 0;
        if (pending_) {
            values = pendingValues_;
            fieldCount = pendingCount_;
            pending_ = false;
        } else if (!readLine(values, fieldCount)) {
            return false;
        }
        int secondCount = 0;
        if (doubleLine_ && !readLine(second_, secondCount)) {
            if (isImportRecord(values, fieldCount, rules_)) {
                secondLineMissing_ = true;
            } else {
                ++dropped_;
            }
            return false;
        }
        if (!isImportRecord(values, fieldCount, rules_)) {
            ++dropped_;
            if (doubleLine_) {
                pendingValues_ = second_;
                pendingCount_ = secondCount;
                pending_ = true;
            }
            continue;
        }
        IMPLY_RULES(rules_, values, second_, previous_, run_);
        previous_ = values;
        return true;
    }
}

Status convertForeignFile(const ImportRuleSet& rules, int skipCount, MemberBuffer& source, const std::string& target,
                          ConversionResult& result, const ReadProgress& progress) {
    result = ConversionResult{};
    ForeignRecordReader reader(rules, source);
    if (!reader.skipHeader(skipCount)) return Status::ioError(5, kReadFailure);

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
    result.secondLineMissing = reader.secondLineMissing();
    out.close();
    std::error_code error;
    if (out.fail()) {
        std::filesystem::remove(partial, error);
        return Status::ioError(5, "Fejl ved skrivning af filen " + target);
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return Status::ioError(5, "Jeg kan ikke gemme filen " + target);
    }
    return Status::okStatus();
}

}  // namespace vurn
