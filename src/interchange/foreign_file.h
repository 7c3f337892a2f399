#pragma once
// A foreign file to import: a text file separated by ";" or ",", plain or a member of a zip
// package. It is read once to learn its columns, its first and last record and how many records
// it holds, and later converted into a semicolon file with the import rules applied.
//
//   MemberBuffer source;
//   if (!loadForeignSource("/data/K1845abc.csv", "", source).ok()) ...
//   ForeignScan scan;
//   Status s = scanForeignFile(source, rules, 0, scan, {});
//   // scan.recordCount: every data line that holds anything, the last one too
//   ConversionResult result;
//   s = convertForeignFile(rules, 0, source, convertedFileName("/data/K1845abc.csv"), result, {});
//   // "/data/K1845abc[ny].csv": the header, then one line per record
//
// The scan, the conversion and the record import all decide with one test (isImportRecord)
// whether a line is a record, so that the count the scan shows is the count the others write.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "interchange/import_line.h"
#include "interchange/import_rules.h"
#include "interchange/package_input.h"

namespace vurn {

// A foreign line splits into at most this many columns.
constexpr int kForeignColumns = 60;
constexpr std::size_t kColumnNameWidth = 60;
// The characters of the last record's fields that the column list shows.
constexpr std::size_t kLastPreviewWidth = 40;

// The refusal of a source that ends before its header.
inline constexpr const char* kForeignReadFailure = "L\xE6sefejl - importen opgives";

// Called while a source is read: the bytes read so far and the source's size.
using ReadProgress = std::function<void(std::size_t done, std::size_t total)>;

// The members of a package a foreign import offers, in archive order: every ".db" member, and
// every ".csv" member whose name without folder and extension is longer than 3 characters
// (extensions compared ignoring case).
//   {"abc.csv", "data.txt", "liste.CSV", "x.db"} -> {"liste.CSV", "x.db"}
std::vector<std::string> importableMembers(const std::vector<ZipEntry>& entries);

// How a foreign file's text was read. A file that begins with the UTF-8 byte-order mark, or that
// is valid UTF-8 and holds characters above 127, is read as UTF-8 and turned into the program's
// 8-bit text; a character without an 8-bit form becomes "?" and is counted. Bytes that are no
// well-formed UTF-8 are replaced and counted the same way, one "?" for each replacement: an
// overlong form never becomes the character it spells, so C0 AF after the byte-order mark gives
// "??", never a "/", and E0 80 BB never a ";" that would split a field. Any other file is taken
// as 8-bit text, byte for byte (a file without the mark that holds an overlong form is one).
//   "S\xC3\xB8ren" -> "S\xF8ren" (utf8, replaced 0)     "\xE2\x82\xAC \xE2\x86\x92" -> "\x80 ?" (utf8, replaced 1)
struct ForeignTextReading {
    bool utf8 = false;
    int replaced = 0;
};
ForeignTextReading readAsCp1252(std::string& text);
// The log line of a file read as UTF-8 ("" for an 8-bit file):
//   "Filen er læst som UTF-8 - 1 tegn uden 8-bit form er erstattet af ?"
std::string textReadingNote(const ForeignTextReading& reading);

// The source read whole into member, its read position at 0, its text read as readAsCp1252 says
// (how, into *reading when given): the named member of the package at path, or the plain file at
// path when memberName is empty.
Status loadForeignSource(const std::string& path, const std::string& memberName, MemberBuffer& member,
                         ForeignTextReading* reading = nullptr);

// What one reading of a foreign file found.
struct ForeignScan {
    std::vector<std::string> columnNames = std::vector<std::string>(kForeignColumns, std::string(kColumnNameWidth, ' '));
    int headerFieldCount = 0;  // the fields of the header line
    int columnCount = 0;       // the last column that is not blank in the header or any data line
    ImportRecord firstRecord = blankImportRecord();  // the first line after the header
    std::vector<std::string> lastPreview = std::vector<std::string>(kForeignColumns, std::string(kLastPreviewWidth, ' '));
    int recordCount = 0;       // the data lines that are records (isImportRecord)
};

// A data line is a record when some field of it is not blank (fields.last() > 0) and no field of
// its columns 1 .. fieldCount that carries the skip-if-blank flag is blank in its first
// kImportValueWidth characters, the width a record keeps. fieldCount is the greater of the
// line's own field count and the header's, so that "Bo;" under the header "Navn;Alder" has a
// blank second column even though the splitter gives no empty field after its last ";".
bool isImportRecord(const ImportLineFields& fields, int fieldCount, const ImportRuleSet& rules);

// Reads source from its start: skipCount lines, the header, then every line to the end. A
// source that ends before its header is refused with "Læsefejl - importen opgives".
Status scanForeignFile(MemberBuffer& source, const ImportRuleSet& rules, int skipCount, ForeignScan& scan,
                       const ReadProgress& progress);

// The transcription number a source's name proposes: its name's first 8 characters (no folder,
// no extension), cut before the first "_", or, when it holds none and its second character is a
// digit, before the first non-digit after the first character.
//   "/d/K1234abc.csv" -> "K1234"   "12345_x.csv" -> "12345"   "Ab12.csv" -> "Ab12"
std::string proposedTranscriptionNumber(std::string_view path);

// The file a conversion writes: the source's name with "[ny]" before its extension.
//   "/a/b.csv" -> "/a/b[ny].csv"
std::string convertedFileName(const std::string& path);

// Every record of a source, as opposed to the count of them the user has lowered ("Drop last").
constexpr int kEveryRecord = -1;

struct ConversionResult {
    int written = 0;           // records written
    int dropped = 0;           // data lines that are no record (blank, or a skip-flagged field blank)
    int leftOut = 0;           // records after the first recordLimit, not written
    bool secondLineMissing = false;  // the source ended inside a double-line record
};

// Writes the header (the names of import fields 1 .. fieldsInUse - 1) and the first recordLimit
// records of source (kEveryRecord: all) with the rules applied, joined by ";" with CR LF line
// ends, into target. The file is written beside target first and takes its name only when all of
// it is written, so a failed conversion leaves no partial file that looks complete (and an older
// target as it was).
Status convertForeignFile(const ImportRuleSet& rules, int skipCount, int recordLimit, MemberBuffer& source,
                          const std::string& target, ConversionResult& result, const ReadProgress& progress);

// One record as the foreign reader gives it: the texts of import fields 1..120, each at most
// kImportValueWidth characters, trailing blanks of no meaning (a field may come padded or not).
// The texts belong to what the view was made of, the reader or a padded record, and last until
// that changes: for the reader, until it reads the next record.
//   ImportRecord padded = blankImportRecord();   padded.at(2) = fixedWidth("Bo", kImportValueWidth);
//   const ForeignRecordView view = padded;         // view.at(2): "Bo" and its blanks
class ForeignRecordView {
public:
    ForeignRecordView() = default;
    ForeignRecordView(const ImportRecord& record);  // NOLINT(google-explicit-constructor): a padded record reads as one

    std::string_view at(int field) const { return fields_.at(field); }
    std::string_view& at(int field) { return fields_.at(field); }

private:
    OneBasedArray<std::string_view, kImportFields> fields_;
};

// Reads the records of a foreign source one by one, from the line after the header: the rules
// applied, the lines that are no record passed over, a double-line record's second line read
// with it. The conversion and the record import both read through it.
class ForeignRecordReader {
public:
    ForeignRecordReader(const ImportRuleSet& rules, MemberBuffer& source);

    // Positions the reader after the skipped lines and the header; false when the source ends
    // before its header.
    bool skipHeader(int skipCount);
    // At most count records are given (kEveryRecord: no limit); the ones after them are counted.
    void limitRecords(int count) { limit_ = count; }
    // The next record into record (fields 1..120, the rules applied); false at the end, or when
    // the limit is reached.
    bool next(ForeignRecordView& record);

    int dropped() const { return dropped_; }
    // The records after the limit: known once next has returned false.
    int leftOut() const { return leftOut_; }
    bool secondLineMissing() const { return secondLineMissing_; }
    // The lines read after the header (numbered from the file's first line) that hold the other
    // separator and none of the header's: "Bo,31,x" in a ";" file. Such a line is read whole
    // into its first column.
    const std::vector<int>& otherSeparatorLines() const { return otherSeparatorLines_; }
    // The separator the header settled.
    char separator() const { return separator_.current; }

private:
    // A record the rules work on: its values padded to kImportValueWidth, as the rules read and
    // write them, and per field how far it may hold more than blanks, so that the next line's
    // field is written over that much of it and no more.
    struct PaddedRecord {
        ImportRecord values = blankImportRecord();
        OneBasedArray<std::size_t, kImportFields> extents{};  // from here on the field is blank
        // The fields of line into values (each cut to kImportValueWidth), the rest blank.
        void take(const ImportLineFields& line);
    };
    // What the rules need besides the line: only made when some field has a rule.
    struct RuleRecords {
        explicit RuleRecords(const ImportRuleSet& rules);
        PaddedRecord record;
        PaddedRecord secondLine;
        ImportRecord previous = blankImportRecord();         // the copied fields as the record before left them
        OneBasedArray<bool, kImportFields> written;           // the fields the rules may write
        std::vector<int> copiedFields;                        // the fields whose rule copies the previous value
    };

    // The next record of the source, whatever the limit.
    bool nextRecord(ForeignRecordView& record);
    // The next line split into fields, fieldCount at least the header's; false at the end.
    bool readLine(ImportLineFields& fields, int& fieldCount);
    // line_ (and with a double-line rule secondLine_) made the record, the rules applied.
    void makeRecord(ForeignRecordView& record);

    const ImportRuleSet& rules_;
    MemberBuffer& source_;
    ImportSeparator separator_;
    int headerFieldCount_ = 0;
    bool doubleLine_ = false;
    std::optional<RuleRecords> ruled_;     // only when some field has a rule
    ImportRuleRun run_;
    ImportLineFields line_;                // the fields of the record's (first) line
    ImportLineFields secondLine_;          // a double-line record's second line
    bool pending_ = false;                 // secondLine_ is a line read and not yet used
    int pendingCount_ = 0;
    int dropped_ = 0;
    int limit_ = kEveryRecord;
    int given_ = 0;
    int leftOut_ = 0;
    bool secondLineMissing_ = false;
    int lineNumber_ = 0;                   // the line read last, counted from the file's first line
    std::vector<int> otherSeparatorLines_;
};

}  // namespace vurn
