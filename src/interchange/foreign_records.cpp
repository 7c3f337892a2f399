/*
 * Turns the rows of a foreign file into field values for the records of one group, and words the
 * questions, warnings and set-up log lines that belong to such an import. importForeignRecords
 * drives the run: it works out the field flags once, then for each row the reader delivers it has
 * foreignRecordValues fill the values and passes them to the sink, which writes and logs. The
 * column map ties the parts together: it is indexed by field number from 1 and holds a column
 * number, with 0 for a field that has no column. No state is kept here between calls; counts go
 * back in the RecordImportResult.
 */
#include "interchange/foreign_records.h"

#include <algorithm>

#include "core/date_forms.h"
#include "core/text.h"
#include "entry/rules/entry_letter.h"

namespace vurn {
namespace {

constexpr std::size_t kDateWidth = 20;
constexpr std::size_t kYearSearchWidth = 40;

bool isObligatory(const FieldDefinition& field) { return startsWith(field.obligatory, "Ja"); }

// Pads to at least two digits: 7 gives "07", while 120 stays "120".
std::string twoDigits(int n) {
    std::string text = decimal(n);
    return text.size() < 2 ? "0" + text : text;
}

// The first run of four digits within the first 40 characters, or the value as it stands.
std::string calendarYear(const std::string& value) {
    const std::string head = fixedWidth(value, kYearSearchWidth);
    // The position found in the mask is used to cut the value itself, so "ca. 1845" matches at 4
    // and gives "1845". A longer run such as "18455" also gives its first four digits.
    const std::size_t at = DIGITMASK(head).find("dddd");
    return at == std::string::npos ? value : head.substr(at, 4);
}

}  // namespace

// Works out once per group what foreignRecordValues would otherwise have to find in the
// definitions for every record. Flags are combined, so one field can be both a date and a calendar
// year. If several fields carry the letter mark, the last one becomes letterField.
ForeignFieldFlags foreignFieldFlags(const GroupDefinition& group) {
    ForeignFieldFlags result;
    for (int f = 1; f <= std::min(group.fieldCount, kMaxFields); ++f) {
        const FieldDefinition& field = group.fields.at(f);
        unsigned& flags = result.flags.at(f);
        // The type code is compared with its padding: "Dato" without the four trailing spaces
        // would not match.
        if (field.typeCode == "Dato    ") flags |= kFlagDate;
        switch (entryLetterMarkOf(field.keyword)) {
            case EntryLetterMark::Date: flags |= kFlagDate; break;
            case EntryLetterMark::First: flags |= kFlagFirstMark; break;
            case EntryLetterMark::Second: flags |= kFlagSecondMark; break;
            case EntryLetterMark::Letter:
                flags |= kFlagLetter;
                result.letterField = f;
                break;
            case EntryLetterMark::None: break;
        }
        if (trim(field.columnName) == "Kalender\xE5r") flags |= kFlagCalendarYear;
    }
    return result;
}

// Returns an empty string when there is nothing to ask. Fields whose keyword begins with "Auto"
// are passed over even when obligatory and unmapped.
std::string missingObligatoryQuestion(const GroupDefinition& group, const OneBasedArray<int, kDatabaseFields>& mapping) {
    std::vector<std::string> missing;
    for (int f = 1; f <= std::min(group.fieldCount, kDatabaseFields); ++f) {
        const FieldDefinition& field = group.fields.at(f);
        if (mapping.at(f) == 0 && isObligatory(field) && !startsWith(trimLeft(field.keyword), "Auto")) {
            missing.push_back(twoDigits(f));
        }
    }
    if (missing.empty()) return {};
    const std::string tail = " - forts\xE6t alligevel?";
    if (missing.size() == 1) return "Der mangler obligatoriske data i felt " + missing.front() + tail;
    std::string list;
    // Stops before the last number, which the return line joins with " og ": fields 3, 7 and 12
    // read "03, 07 og 12".
    for (std::size_t i = 0; i + 1 < missing.size(); ++i) list += (i == 0 ? "" : ", ") + missing[i];
    return "Der mangler obligatoriske data i felterne " + list + " og " + missing.back() + tail;
}

std::vector<std::string> unlinkableColumnLines(const FormDefinition& form, int groupNumber, const ImportRuleSet& rules) {
    if (groupNumber < 1 || groupNumber > std::min(form.groupCount, kMaxGroups)) return {};
    const GroupDefinition& group = form.group(groupNumber);
    // Only the size of the link is used as a group number, so -3 and 3 both name group 3. A number
    // outside the form's groups gets the general wording instead of a title.
    const int linked = std::abs(group.groupLink);
    const std::string linkedTitle = linked >= 1 && linked <= std::min(form.groupCount, kMaxGroups)
                                        ? std::string(trim(form.group(linked).groupTitle))
                                        : std::string("de l\xE6nkede poster");
    std::vector<std::string> lines;
    for (int f = 1; f <= std::min(group.fieldCount, kDatabaseFields); ++f) {
        const FieldDefinition& field = group.fields.at(f);
        const std::string_view keyword = trimLeft(field.keyword);
        const bool linkField = startsWith(keyword, "X-ref") || startsWith(keyword, "X-nr") ||
                               startsWith(keyword, "X+ref") || startsWith(keyword, "X+nr");
        const int column = rules.mapping.at(f);
        // The range check must come before fieldNames is read with the column number; it also
        // passes over unmapped fields, whose column is 0.
        if (!linkField || column < 1 || column > kImportFields) continue;
        lines.push_back("Kolonnen \"" + std::string(trim(rules.fieldNames.at(column))) + "\" er lagt p\xE5 feltet " +
                        std::string(trim(field.label)) + ", men denne import kan ikke l\xE6nke posterne til " +
                        linkedTitle + " - de importeres uden l\xE6nke");
    }
    if (!lines.empty()) {
        lines.push_back("Fjern kolonnen fra feltet med [Reset], eller importer posterne med deres l\xE6nker fra en "
                        "pakke, som programmet har eksporteret");
    }
    return lines;
}

void foreignRecordValues(const GroupDefinition& group, const ForeignFieldFlags& flags,
                         const OneBasedArray<int, kDatabaseFields>& mapping, const ForeignRecordView& record,
                         int recordNumber, FieldValues& values, std::vector<std::string>& dateErrors) {
    values.fill(std::string());
    bool firstMarkHoldsData = false;
    bool secondMarkHoldsData = false;
    for (int f = 1; f <= std::min(group.fieldCount, kDatabaseFields); ++f) {
        const FieldDefinition& field = group.fields.at(f);
        const int column = mapping.at(f);
        std::string value = ImportRecord::inRange(column) ? std::string(trimRight(record.at(column))) : std::string();
        const bool obligatory = isObligatory(field);
        if (flags.flags.at(f) & kFlagFirstMark) firstMarkHoldsData = firstMarkHoldsData || markedFieldHoldsData(value);
        if (flags.flags.at(f) & kFlagSecondMark) secondMarkHoldsData = secondMarkHoldsData || markedFieldHoldsData(value);
        if (isBlank(value)) {
            value = obligatory ? "??" : "";
        } else if (value == "-") {
            value = obligatory ? "??" : "";
        } else {
            if (flags.flags.at(f) & kFlagDate) {
                const ImportedDate date = IMPORT_DATE(fixedWidth(value, kDateWidth));
                if (date.valid) {
                    value = std::string(trim(date.text));
                } else {
                    // A date that cannot be read keeps its original text and is reported; the
                    // record is still written with it.
                    dateErrors.push_back("Datofejl i feltet " + std::string(trim(field.label)) + " i post nr. " +
                                         decimal(recordNumber) + ": " + std::string(trim(fixedWidth(value, kDateWidth))));
                }
            }
            // Runs after the date conversion, so a field with both flags has its year taken from
            // the converted date.
            if (flags.flags.at(f) & kFlagCalendarYear) value = calendarYear(value);
        }
        values.at(f) = value;
    }
    if (flags.letterField > 0 && values.at(flags.letterField) == "??") {
        values.at(flags.letterField) = std::string(1, entryLetter(firstMarkHoldsData, secondMarkHoldsData));
    }
}

// Returns an error only when the header cannot be skipped, before any record reaches the sink. A
// stop asked for by the sink returns an ok status with result.stopped set, so a caller must look
// at both.
Status importForeignRecords(const ImportRuleSet& rules, int skipCount, int recordLimit, const GroupDefinition& group,
                            MemberBuffer& source, ForeignRecordSink& sink, RecordImportResult& result,
                            const ReadProgress& progress) {
    result = RecordImportResult{};
    ForeignRecordReader reader(rules, source);
    if (!reader.skipHeader(skipCount)) return Status::ioError(5, kForeignReadFailure);
    reader.limitRecords(recordLimit);
    {
        const ForeignFieldFlags flags = foreignFieldFlags(group);
        ForeignRecordView record;
        FieldValues values;
        std::vector<std::string> dateErrors;
        // The number told in date errors counts the records the reader delivers, from 1, including
        // those the sink refuses.
        for (int k = 1; reader.next(record); ++k) {
            dateErrors.clear();
            foreignRecordValues(group, flags, rules.mapping, record, k, values, dateErrors);
            for (const std::string& line : dateErrors) sink.log(line);
            // Counts fields, not records: two bad dates in one record add 2.
            result.dateErrors += static_cast<int>(dateErrors.size());
            const RecordWritten written = sink.writeRecord(values, group.fieldCount);
            if (written == RecordWritten::stop) {
                result.stopped = true;
                // Leaves before the reader's counts are fetched and the summary is logged, so
                // after a stop dropped, leftOut, secondLineMissing and otherSeparator are still as
                // the reset left them.
                return Status::okStatus();
            }
            if (written == RecordWritten::taken) ++result.written;
            if (written == RecordWritten::refused) ++result.writeErrors;
            if (progress) progress(source.consumed, source.bytes.size());
        }
        result.dropped = reader.dropped();
        result.leftOut = reader.leftOut();
        result.secondLineMissing = reader.secondLineMissing();
        for (const int line : reader.otherSeparatorLines()) {
            sink.log("Linie " + decimal(line) + " har ikke overskriftens skilletegn \"" + std::string(1, reader.separator()) +
                     "\" - hele linien er l\xE6st ind i f\xF8rste kolonne");
        }
        result.otherSeparator = static_cast<int>(reader.otherSeparatorLines().size());
    }
    // Parts with a zero count are left out: 120 written and 2 refused gives "120 poster importeret
    // - 2 kunne ikke skrives". Date errors, dropped records and missing second lines are told only
    // through the result.
    std::string summary = decimal(result.written) + " poster importeret";
    if (result.writeErrors > 0) summary += " - " + decimal(result.writeErrors) + " kunne ikke skrives";
    if (result.leftOut > 0) summary += " - de sidste " + decimal(result.leftOut) + " er udeladt";
    if (result.otherSeparator > 0) summary += " - " + decimal(result.otherSeparator) + " linier med andet skilletegn";
    sink.log(summary);
    return Status::okStatus();
}

// Gives four lines in fixed order: the group, the file's column names, the group's field names and
// the map. Counts are clamped first, so a negative one gives "00," with no names and a large one
// cannot run past the arrays.
std::vector<std::string> setupLogLines(int groupNumber, const GroupDefinition& group, const ImportRuleSet& rules,
                                       int columnCount) {
    const int columns = std::clamp(columnCount, 0, kImportFields);
    const int fields = std::clamp(group.fieldCount, 0, kDatabaseFields);
    std::string names = twoDigits(columns) + ",";
    for (int i = 1; i <= columns; ++i) names += std::string(trim(rules.fieldNames.at(i))) + ";";
    std::string exportNames = twoDigits(fields) + ",";
    std::string map;
    for (int f = 1; f <= fields; ++f) {
        exportNames += std::string(trim(group.fields.at(f).columnName)) + ";";
        // One entry per field in field order: columns 4, none and 12 give "04,00,12,".
        map += twoDigits(rules.mapping.at(f)) + ",";
    }
    return {twoDigits(groupNumber) + "," + std::string(trim(group.groupTitle)), names, exportNames, map};
}

}  // namespace vurn
