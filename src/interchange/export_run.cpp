/*
 * Writes one transcription as an exchange package, either a zip file or single files: a
 * documentation file of two lines, then a data file for each exported part. exportPackage hands
 * the work to a PackageExport, whose run counts the records, opens the output, writes the
 * documentation and the parts and commits, each step starting only when the one before it
 * succeeded. The documentation must come first, because building it also yields the two check
 * lines that end every data file. A failure abandons the output if one was made, whereas a date
 * that does not convert is reported, counted and still written.
 */
#include "interchange/export_run.h"

#include <memory>
#include <set>
#include <vector>

#include "core/case_conversion.h"
#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/rules/parts_rules.h"
#include "interchange/package_field_names.h"
#include "interchange/package_output.h"

namespace vurn {
namespace {

constexpr std::size_t kLabelSize = 50;
// The limit covers the whole line, with the quotes and semicolons around each entry.
constexpr std::size_t kCheckLineSize = 300;
constexpr std::size_t kPrefixValueSize = 30;
constexpr std::size_t kControlLabelSize = 30;
constexpr std::string_view kTrailerLead = "\" ---------\"";

// The keyword is brought to a fixed width with blanks before the comparison, so a word ending in a
// blank, such as "Skema " or "ZRV ", also matches a keyword that ends right there.
bool keywordBegins(const FieldDefinition& field, std::string_view word) {
    return startsWith(fixedWidth(field.keyword, kLabelSize), word);
}

// A documentation value between double quotes, a double quote inside it doubled (the backslashes
// and line breaks are escaped over the whole line afterwards).
std::string quotedDocValue(std::string_view text) {
    // For example, Ribe "Nord" comes out as "Ribe ""Nord""".
    std::string out = "\"";
    for (char c : text) out.append(c == '"' ? 2 : 1, c);
    return out + "\"";
}

// The export name of a field, left-adjusted and cut to 50 characters.
std::string exportName(const FieldDefinition& field) {
    // The right trim comes after the cut, since cutting at 50 characters can leave a blank at the
    // end.
    return std::string(trimRight(std::string(trimLeft(field.columnName)).substr(0, kLabelSize)));
}

// A documentation label: the export name cut at its first ":".
std::string documentationLabel(const FieldDefinition& field) {
    const std::string name = exportName(field);
    // Without a ":" find gives npos and the whole name is kept.
    return std::string(trimRight(name.substr(0, name.find(':'))));
}

// A part's name in the record prefix: its title up to the first blank.
std::string partName(const GroupDefinition& group) {
    const std::string title(trim(group.groupTitle));
    return title.substr(0, title.find(' '));
}

// The fields of the user block: the "Navn" field first, then the others in field order; the
// field of the user id has no column.
std::vector<int> userBlockFields(const FormDefinition& form) {
    // Both the labels and the values of a user block are written from this one list, so its order
    // decides which value stands under which label. With no valid user group the list is empty,
    // and the block shrinks to one empty column in both lines.
    std::vector<int> fields;
    const int u = form.userGroup;
    if (u < 1 || u > kMaxGroups) return fields;
    const GroupDefinition& group = form.group(u);
    for (int f = 1; f <= group.fieldCount; ++f) {
        const FieldDefinition& field = group.fields.at(f);
        if (keywordIs(field, "UserID")) continue;
        if (exportName(field) == "Navn") {
            fields.insert(fields.begin(), f);
        } else {
            fields.push_back(f);
        }
    }
    return fields;
}

// The two check lines, kept in step: the entry at a given place in labels belongs to the entry at
// the same place in values.
struct CheckLines {
    std::string labels;
    std::string values;
    // Both lines get the entry, or, when either would pass 300 characters, neither does.
    void add(const std::string& label, const std::string& value) {
        const std::string l = "\"" + label + "\";";
        const std::string v = "\"" + value + "\";";
        // A line of exactly 300 still fits: with 290 used, a label of 7 characters takes 10 with
        // its quotes and semicolon and goes in, one of 8 does not. An entry left out does not end
        // the line, so a shorter one later may still be added.
        if (labels.size() + l.size() > kCheckLineSize || values.size() + v.size() > kCheckLineSize) return;
        labels += l;
        values += v;
    }
};

// Such a field holds one user id but is written as a block of several columns, one for each field
// of userBlockFields.
bool isUserField(const FieldDefinition& field) { return keywordIs(field, "UserID") || keywordIs(field, "CorrID"); }

// The parts (groups 2 and up) that hold records, and with chosen set those the transcription's
// documentation chose too (the "Del" field), so that a part chosen but not begun yet travels
// with the package and comes back chosen.
std::vector<int> partsExported(const FormDefinition& form, const OneBasedArray<std::int32_t, kMaxGroups>& counts,
                               const OneBasedArray<bool, kMaxGroups>& chosen) {
    std::vector<int> parts;
    for (int g = 2; g <= std::min<int>(form.dataGroupCount, kMaxGroups); ++g) {
        if (counts.at(g) > 0 || chosen.at(g)) parts.push_back(g);
    }
    return parts;
}

// The parts the documentation's "Del" field names; none for a census, whose packages carry
// the parts that hold records only.
OneBasedArray<bool, kMaxGroups> partsChosen(const ExportSettings& settings) {
    const FormDefinition& form = *settings.form;
    OneBasedArray<bool, kMaxGroups> chosen;
    const int d = form.docGroup;
    if (settings.censusEdition || d < 1 || d > kMaxGroups) return chosen;
    const GroupDefinition& doc = form.group(d);
    for (int f = 1; f <= doc.fieldCount; ++f) {
        // The first "Del" field decides; a later one would not be looked at.
        if (keywordBegins(doc.fields.at(f), "Del")) return partsNamedInText(settings.documentation.at(f), form, false).named;
    }
    return chosen;
}

}  // namespace

// Goes through the documentation fields once and builds the label line, the value line and both
// check lines together. lines is reset first, while dateErrors is only added to, so the caller
// sets its start value. The labels are written into lines as they arise but the values only at the
// end: after an error lines may hold labels without values and must not be used.
Status buildDocumentationLines(const ExportSettings& settings, ExportSource& source, const std::vector<int>& parts,
                               DocumentationLines& lines, int& dateErrors) {
    const FormDefinition& form = *settings.form;
    lines = DocumentationLines{};
    const int d = form.docGroup;
    if (d < 1 || d > kMaxGroups) return Status::invalidArgument("Definitionen har ingen dokumentationsgruppe");
    const GroupDefinition& docGroup = form.group(d);
    const std::vector<int> userFields = userBlockFields(form);
    // Taken once, so that the value line and the check lines carry the same export time.
    const std::string stamp = compactStamp(settings.time);
    // Decides for the label and the value alike whether a "Skema " field takes two columns; the
    // two tests below must stay the same or the later columns shift.
    const bool sourceTypeSet = !isBlank(settings.sourceTypeCode);
    std::string values;
    // Remembered from the UserID field for the CorrID field, which can only be recognised as the
    // same person when it comes later in the form.
    std::string userId;
    // Once set it stays set, so the date fields after a CorrID equal to the UserID are written
    // blank, while those before it keep their dates.
    bool datesBlank = false;
    CheckLines check;
    for (int f = 1; f <= docGroup.fieldCount; ++f) {
        const FieldDefinition& field = docGroup.fields.at(f);
        const std::string label = documentationLabel(field);
        // A label beginning with "-" keeps its field out of all the lines, check lines included.
        if (startsWith(label, "-")) continue;
        const std::string value(trim(settings.documentation.at(f)));
        // Line 1.
        if (isUserField(field)) {
            // With the label "Indtaster", the columns become "Indtasters navn" and then, for a
            // user field "Adresse", "Indtasters adresse".
            std::string block;
            for (int u : userFields) {
                const FieldDefinition& userField = form.field(form.userGroup, u);
                if (!block.empty()) block += ";";
                block += exportName(userField) == "Navn"
                             ? label + "s navn"
                             : label + "s " + lowcase(std::string(trimRight(exportName(userField).substr(0, 30))));
            }
            lines.labels += block + ";";
        } else {
            lines.labels += label + ";";
            if (keywordBegins(field, "Skema ") && sourceTypeSet) lines.labels += "Skema;";
        }
        // Check lines A and B.
        const bool firstKind = sameText(field.obligatory, "Ja") && !keywordBegins(field, "Del") &&
                               (keywordBegins(field, "DocID") || !startsWith(label, "Ind"));
        if (firstKind) {
            check.add(label, value);
        } else if (keywordIs(field, "Eksporttidspunkt")) {
            // The check line adds the program stamp to the time; the value line gets the time
            // alone.
            check.add(label, stamp + " " + std::string(trim(settings.programStamp)));
        }
        // Line 2.
        if (keywordIs(field, "Sti")) continue;
        std::string rendered;
        if (isUserField(field)) {
            // The test for an empty value keeps two missing ids from counting as the same person.
            const bool sameAsUser = keywordIs(field, "CorrID") && !value.empty() && value == userId;
            if (keywordIs(field, "UserID")) userId = value;
            if (sameAsUser) datesBlank = true;
            FieldValues profile;
            // A blank block skips the profile lookup, so a missing id does not stop the export; an
            // id without a profile does, unless it is IMPORT.
            bool blankBlock = value.empty() || sameAsUser;
            if (!blankBlock && !source.userProfile(value, profile)) {
                // An anonymous import's documentation names the user IMPORT, who has no profile.
                if (value != "IMPORT") {
                    WARN("Kan ikke finde Brugerdata for " + value + "\rEksporten afbrydes");
                    return Status::notFound("Brugerdata for " + value);
                }
                blankBlock = true;
            }
            // A blank block still writes a quoted blank for every user field, so the columns after
            // it stay under their labels.
            for (std::size_t k = 0; k < userFields.size(); ++k) {
                if (k > 0) rendered += ";";
                rendered += blankBlock ? std::string("\" \"")
                                       : quotedDocValue(trim(profile.at(userFields[k])));
            }
        } else if (keywordBegins(field, "Skema ") && sourceTypeSet) {
            // Splits at the first blank to fill the two columns: "F3 Folketal 1845" gives
            // "F3;Folketal 1845", and "F3" alone gives "F3;" with the second column empty.
            const std::size_t blank = value.find(' ');
            rendered = blank == std::string::npos ? value + ";" : value.substr(0, blank) + ";" + value.substr(blank + 1);
        } else if (keywordBegins(field, "Del")) {
            // The list is built from the parts really exported, not from the field's stored text,
            // so it also names a part that has records but was not chosen.
            std::string names;
            for (int g : parts) {
                if (!names.empty()) names += " ";
                names += partListName(form.group(g).groupTitle);
            }
            rendered = quotedDocValue(names);
        } else if (keywordIs(field, "Eksporttidspunkt")) {
            rendered = stamp;
        } else if (keywordIs(field, "Periode")) {
            // Drops every blank, so "1845 - 1850" becomes "1845-1850".
            for (char c : value) {
                if (c != ' ') rendered += c;
            }
        } else if (fixedWidth(field.typeCode, 8) == "Dato    ") {
            // The blank stands in as a converted date, so it gives no warning and is not counted.
            const DateForm date = datesBlank ? DateForm{true, "\" \""} : documentationDate(value);
            rendered = date.text;
            if (!date.converted) {
                const std::string message = "Datofejl i dokumentationen: \"" + value + "\" - eksporteres ikke korrekt";
                WARN(message);
                if (settings.log) {
                    settings.log("");
                    settings.log(message);
                }
                ++dateErrors;
            }
        } else if (fixedWidth(field.typeCode, 8) == "Tal     ") {
            rendered = value;
        } else {
            rendered = quotedDocValue(value);
        }
        values += rendered + ";";
    }
    lines.values = escapeText(values, false);
    lines.checkLabels = check.labels;
    lines.checkValues = check.values;
    return Status::okStatus();
}

namespace {

// One run of the export: the package being written and what went wrong on the way.
class PackageExport {
public:
    // Keeps references to settings, source and progress, which must outlive this object.
    // settings.form is dereferenced here and must not be null.
    PackageExport(const ExportSettings& settings, ExportSource& source, ExportProgress& progress, bool zip)
        : settings_(settings), form_(*settings.form), source_(source), progress_(progress), zip_(zip) {}

    // Meant for one call per object, as the record total, the prefix labels and the date count are
    // added to and never reset.
    ExportOutcome run(const std::string& target) {
        outcome_.target = target;
        progress_.start("Indtastningen " + settings_.number + " eksporteres", "Dokumentationen opbygges");
        countRecords();
        // The order matters: countRecords has settled parts_, from which openOutput takes the file
        // names to ask about and writeDocumentation the part list, and the data files need the
        // check lines from writeDocumentation.
        const bool written = openOutput() && writeDocumentation() && writeDataFiles() && commit();
        progress_.end();
        // output_ is still null when the user declined to overwrite, so there is nothing to
        // abandon. When opening itself failed, writingBegan_ is false and the closing message is
        // left out.
        if (!written && output_ != nullptr) {
            output_->abandon();
            if (writingBegan_) WARN("Eksporten er ikke gennemf\xF8rt - der er ikke skrevet nogen eksport til " + outcome_.target);
        }
        outcome_.written = written;
        outcome_.dateErrors = dateErrors_;
        return outcome_;
    }

private:
    // The record count of every group, from the last data group down to group 1.
    void countRecords() {
        for (int g = std::min<int>(form_.dataGroupCount, kMaxGroups); g >= 1; --g) {
            progress_.status(std::string(trim(form_.group(g).groupTitle)) + " \xE5" "bnes");
            // A negative count is taken as 0, so it neither selects a part nor lowers the total.
            counts_.at(g) = std::max<std::int32_t>(source_.recordCount(g), 0);
        }
        parts_ = partsExported(form_, counts_, partsChosen(settings_));
        // The prefix of every data line is read from the record of group 1; without one no part
        // can be written and the package holds the documentation alone.
        if (counts_.at(1) == 0) parts_.clear();
        for (int g : parts_) totalRecords_ += counts_.at(g);
    }

    std::string documentationName() const { return settings_.number + "dok.csv"; }

    // The data file names of the parts, in part order. A census edition names every part after
    // the number alone; a second census part in one package gets its part id as well, so that
    // it neither replaces the first file nor hides behind a member of the same name.
    std::vector<std::string> dataNames() const {
        // openOutput asks about these names and writeDataFiles writes them, so both must get the
        // same list, in the order of parts_. For number K1845 and part ids A and B, a census
        // edition gives K1845.csv and K1845B.csv; otherwise the names are K1845A.csv and
        // K1845B.csv, with the edition suffix before ".csv" in a zip.
        std::vector<std::string> names;
        std::set<std::string> used;
        for (int g : parts_) {
            const std::string id(trim(settings_.partIds.at(g)));
            std::string name = settings_.censusEdition
                                   ? settings_.number + ".csv"
                                   : settings_.number + id + (zip_ ? std::string(trim(settings_.editionSuffix)) : "") + ".csv";
            if (used.count(name) != 0) name = settings_.number + id + ".csv";
            used.insert(name);
            names.push_back(name);
        }
        return names;
    }

    bool openOutput() {
        // A reference into the outcome: a new name chosen here, or the added slash, is what later
        // messages show and what the caller gets back.
        std::string& target = outcome_.target;
        if (zip_) {
            if (fileExists(target) &&
                !ASK_YN("Eksportfilen " + target + " findes allerede - m\xE5 den overskrives?")) {
                // A no does not end the export but moves it to a numbered name that is free; an
                // empty result means there is none, and the export is cancelled.
                target = firstFreeNumberedName(target);
                if (target.empty()) {
                    WARN("Eksporten annuleres");
                    return false;
                }
            }
            output_ = PackageOutput::zip(target, settings_.time);
            if (!output_->open().ok()) {
                WARN("Zip-filen " + target + " kan ikke oprettes");
                return false;
            }
        } else {
            // The file names are appended directly to target, hence the slash. An empty target
            // stays empty and leaves the names relative to the current folder.
            if (!target.empty() && target.back() != '/') target += '/';
            std::vector<std::string> names = dataNames();
            names.insert(names.begin(), documentationName());
            for (const std::string& name : names) {
                if (!fileExists(target + name)) continue;
                if (!ASK_YN("Eksportfilen " + target + name +
                            " findes allerede - m\xE5 den og de \xF8vrige filer overskrives?")) {
                    WARN("Jeg afbryder eksporten");
                    return false;
                }
                // One yes covers the remaining files too, as the question says, so the search
                // stops at the first file found.
                break;
            }
            output_ = PackageOutput::singleFiles(target);
            if (!output_->open().ok()) return false;
        }
        // Set only after a successful open, so that run's closing message appears only when an
        // output had really been started.
        writingBegan_ = true;
        return true;
    }

    bool beginFile(const std::string& name) {
        if (output_->beginFile(name).ok()) return true;
        const std::string shown = zip_ ? name : outcome_.target + name;
        WARN(std::string(zip_ ? "Jeg kan ikke inds\xE6tte eksportfilen " : "Jeg kan ikke skabe eksportfilen ") + shown +
             " - jeg opgiver");
        return false;
    }

    // Turns a failed status into a message and false, so that the writing steps can be chained
    // with && and stop at the first failure.
    bool written(const Status& s, const std::string& name) {
        if (s.ok()) return true;
        WARN("Fejl ved skrivning af eksportfilen " + name + "\r" + s.message());
        return false;
    }

    // The views need to last only for the call, so a caller may pass a temporary such as prefix +
    // packed.
    bool writeLines(const std::string& name, std::initializer_list<std::string_view> lines) {
        for (std::string_view line : lines) {
            if (!written(output_->writeLine(line), name)) return false;
        }
        return true;
    }

    bool writeDocumentation() {
        progress_.status("Nu eksporteres");
        // The lines go into a member because writePart needs the check lines again for each data
        // file.
        if (!buildDocumentationLines(settings_, source_, parts_, documentation_, dateErrors_).ok()) return false;
        const std::string name = documentationName();
        return beginFile(name) && writeLines(name, {documentation_.labels, documentation_.values}) &&
               written(output_->endFile(), name);
    }

    // The prefix labels and values of every data file, from group 1's record.
    bool readPrefix() {
        // Collects the labels of the "ZRV " and "Del" fields in field order, but only the value of
        // the first kind; the "Del" column is filled by writePart with the part's name. As the
        // lines carry the number and then the part, the "ZRV " field must come before "Del" in the
        // form for labels and values to match.
        FieldValues values;
        std::int32_t crossLink = 0;
        if (!source_.readRecord(1, 1, values, crossLink).ok()) {
            WARN("Fejl ved l\xE6sning af Indtastningsdata");
            return false;
        }
        const GroupDefinition& first = form_.group(1);
        for (int f = 1; f <= first.fieldCount; ++f) {
            const FieldDefinition& field = first.fields.at(f);
            const bool isNumber = keywordBegins(field, "ZRV ");
            if (!isNumber && !keywordBegins(field, "Del")) continue;
            const std::string name = exportName(field);
            // The label is cut at its first "(" and trimmed, so "Nummer (nr)" becomes "Nummer".
            prefixLabels_ += std::string(trimRight(name.substr(0, name.find('(')))) + ";";
            if (isNumber) {
                // The number is written with only its first letter large: "KA12" becomes "Ka12".
                // At most 29 characters are kept before the semicolon.
                std::string number = lowcase(std::string(trim(values.at(f))));
                upperFirst(number);
                numberPrefix_ = number.substr(0, kPrefixValueSize - 1) + ";";
            }
        }
        return true;
    }

    static void upperFirst(std::string& text) {
        if (text.empty()) return;
        // CAPS changes a whole string, so it is given a copy of the first character and the rest
        // stays as it is.
        std::string first = text.substr(0, 1);
        CAPS(first);
        text[0] = first[0];
    }

    bool writeDataFiles() {
        // A package without parts is complete with its documentation, and group 1 must not be
        // read, as it may hold no record.
        if (parts_.empty()) return true;
        if (!readPrefix()) return false;
        const std::vector<std::string> names = dataNames();
        // Runs on across all parts, since progress is shown against the total of the whole export.
        std::int32_t done = 0;
        for (std::size_t k = 0; k < parts_.size(); ++k) {
            if (!writePart(parts_[k], names[k], done)) return false;
        }
        return true;
    }

    // Writes one data file: the header, a line per record, the trailer and the two check lines. A
    // part that was chosen but has no records still gets its file, with no record lines in it.
    // done is the shared progress counter and goes up by one per record.
    bool writePart(int g, const std::string& name, std::int32_t& done) {
        const GroupDefinition& group = form_.group(g);
        progress_.status(decimal(counts_.at(g)) + " poster med " + std::string(trim(group.groupTitle)));
        std::vector<int> fields;
        std::string header = prefixLabels_;
        for (int f = 1; f <= group.fieldCount; ++f) {
            const FieldDefinition& field = group.fields.at(f);
            if (keywordBegins(field, "Kopi:")) continue;
            const std::string label = exportName(field);
            // A semicolon in a name would split its header column in two. The test runs before
            // beginFile, so a refused part has no file begun.
            if (label.find_first_of(";:") != std::string::npos) {
                WARN("Kolonfejl i eksportfeltnavn - eksporten afbrydes\r" + label + "\rProgrammet skal opdateres");
                return false;
            }
            fields.push_back(f);
            header += label + ";";
        }
        // A part with no columns left gets no file and is no error; the code below relies on
        // fields having a first entry.
        if (fields.empty()) return true;
        // Number fields of the cross references carry the linked record's sequence number.
        std::vector<bool> crossReference;
        // Runs parallel to fields and is worked out once for the part, as it depends on the
        // definition and not on the record.
        for (int f : fields) {
            const FieldDefinition& field = group.fields.at(f);
            crossReference.push_back(fixedWidth(field.typeCode, 8) == "Tal     " &&
                                     (keywordBegins(field, "X-ref") || keywordBegins(field, "X+ref")));
        }
        // The cut to 30 includes the 10 characters of " (kontrol)": a name of 25 characters leaves
        // only " (kon" of it.
        header += std::string(trimRight((exportName(group.fields.at(fields.front())) + " (kontrol)").substr(0, kControlLabelSize)));
        if (!beginFile(name) || !writeLines(name, {header})) return false;
        const std::string prefix = numberPrefix_ + partName(group) + ";";
        // Holds for this part only: after a cancel the rest of the part gives no more boxes, but
        // the next part starts showing them again.
        bool cancelledBoxes = false;
        FieldValues values;
        for (std::int32_t seq = 1; seq <= counts_.at(g); ++seq) {
            progress_.step(++done, totalRecords_);
            std::int32_t crossLink = 0;
            // One unreadable record ends the whole export, and run then abandons the files written
            // so far.
            if (!source_.readRecord(g, seq, values, crossLink).ok()) {
                WARN("Fejl ved l\xE6sning af databasen - eksporten er ukomplet");
                return false;
            }
            std::string packed;
            std::string control;
            for (std::size_t k = 0; k < fields.size(); ++k) {
                const int f = fields[k];
                const FieldDefinition& field = group.fields.at(f);
                std::string text;
                if (crossReference[k]) {
                    // All cross-reference columns of a record carry the same link; a record
                    // without one gets 0.
                    text = decimal(crossLink > 0 ? crossLink : 0);
                } else {
                    const RenderedValue rendered = renderDataValue(values.at(f), field.typeCode, field.keyword,
                                                                   settings_.imageRoot, settings_.currentYear);
                    text = rendered.text;
                    if (rendered.dateRejected) reportDate(group, f, values, cancelledBoxes);
                }
                // The blank also protects the control column: were an empty first text let
                // through, control would still be empty at the second field and take that text
                // instead.
                if (text.empty()) text = " ";
                if (control.empty()) control = text;
                packed += text;
                // Each column is closed by a NUL, which SEMICOLON turns into the separator once
                // the record is complete.
                packed += '\0';
            }
            // Repeats the first column as the control value that an import compares, followed by
            // one empty column: the texts 1 and 2 give "1;2;1;;" after the prefix.
            packed += control;
            packed += '\0';
            packed += '\0';
            SEMICOLON(packed);
            if (!writeLines(name, {prefix + packed})) return false;
        }
        // Three semicolons more than there are fields: 9 fields give 12.
        const std::string trailer = std::string(kTrailerLead) + std::string(fields.size() + 3, ';');
        return writeLines(name, {trailer, documentation_.checkLabels, documentation_.checkValues}) &&
               written(output_->endFile(), name);
    }

    // A date written as it stands: a box (until the user cancels one), the log and the count.
    void reportDate(const GroupDefinition& group, int f, const FieldValues& values, bool& cancelledBoxes) {
        // Counted and logged whether or not a box is shown, so the outcome's figure covers dates
        // reported after a cancel too.
        ++dateErrors_;
        const std::string where = "Datofejl i " + partName(group) + " l\xF8" "be nr." + std::string(trim(values.at(1)));
        const std::string what = "\"" + std::string(trim(values.at(f))) +
                                 "\" - eksporteres ikke korrekt";
        // The order of the test matters: once cancelled, WARNC is no longer called.
        if (!cancelledBoxes && WARNC(where + ":\r" + what)) cancelledBoxes = true;
        if (settings_.log) {
            settings_.log("");
            settings_.log(where + " felt: " + exportName(group.fields.at(f)));
            settings_.log(what);
        }
    }

    // The last step, after every file has been ended. A failure here still makes run abandon the
    // output.
    bool commit() {
        const std::string title(trim(form_.DefinitionTitle));
        const Status s = output_->commit(title.empty() ? "VURN for ???" : title);
        if (s.ok()) return true;
        WARN(zip_ ? std::string("Fejl ved skrivning af zip-filen") : "Fejl ved skrivning af eksportfilerne\r" + s.message());
        return false;
    }

    const ExportSettings& settings_;
    const FormDefinition& form_;
    ExportSource& source_;
    ExportProgress& progress_;
    bool zip_;
    // Null until openOutput has its answers about existing files; run tells from this whether
    // there is anything to abandon.
    std::unique_ptr<PackageOutput> output_;
    bool writingBegan_ = false;                      // an output exists: a failure now removes it
    OneBasedArray<std::int32_t, kMaxGroups> counts_{};
    std::vector<int> parts_;                         // the parts exported, in part order
    std::int32_t totalRecords_ = 0;
    // Filled by writeDocumentation before the first data file is begun.
    DocumentationLines documentation_;
    std::string prefixLabels_;
    std::string numberPrefix_;                       // the "ZRV " value and ";", or nothing
    int dateErrors_ = 0;
    ExportOutcome outcome_;
};

}  // namespace

// Works in place and leaves the length unchanged. The loop follows the string's own length, so it
// goes past each NUL to the end.
void SEMICOLON(std::string& text) {
    for (char& c : text) {
        if (c == '\0') c = ';';
    }
}

// target is the zip file's path or, without zip, the folder for the files. Callers should use the
// target in the outcome, which may differ from the one given, and test its written flag, since
// failures are not thrown from here but reported through it.
ExportOutcome exportPackage(const ExportSettings& settings, ExportSource& source, ExportProgress& progress,
                            const std::string& target, bool zip) {
    PackageExport run(settings, source, progress, zip);
    return run.run(target);
}

}  // namespace vurn
