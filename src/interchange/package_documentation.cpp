/*
 * Reads the two-line documentation of a package, labels and then values, and fits its columns to
 * the documentation fields of the form. The source is a member of a zip file or a file on disk;
 * either reader fills labels_ and values_ and checks the edition before walkLabels may start. The
 * walk keeps settled_ as its place in the form, sends user columns to users_, and chooses the
 * number to import under when it meets the DocID field. Results go into the caller's doc and made,
 * and the steps that ask the user or find an error can end the import by returning false.
 */
#include "interchange/package_documentation.h"

#include <algorithm>
#include <optional>

#include "core/case_conversion.h"
#include "core/date_forms.h"
#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "interchange/import_line.h"
#include "interchange/package_import_rules.h"
#include "interchange/package_field_names.h"
#include "interchange/package_source.h"
#include "interchange/package_users.h"

namespace vurn {
namespace {

constexpr std::size_t kKeywordSize = 50;
constexpr std::size_t kDocumentationMemberCap = 1024 * 1024;
constexpr std::size_t kPeriodWidth = 20;  // the period as a transcription's documentation holds it

// The padding lets a test with a trailing blank, such as startsWith(keyword, "Del "), also match a
// keyword that is just "Del".
std::string keywordOf(const FieldDefinition& field) { return fixedWidth(field.keyword, kKeywordSize); }
// Whether a column's label names the field: its export name, or its alternative export name
// (the name packages of earlier versions gave the column).
bool labelNames(const std::string& label, const FieldDefinition& field) {
    // The blank test keeps a field without an alternative name from being compared by it.
    return label == exportName(field.columnName) || (!isBlank(field.altColumnName) && label == exportName(field.altColumnName));
}

class DocumentationRun {
public:
    DocumentationRun(const PackageImportSettings& settings, PackageImportHost& host, const PackageChoice& choice,
                     ZipPackage& zip, ImportedPackage& made, PackageDocumentation& doc)
        : choice_(choice), host_(host), zip_(zip), made_(made), doc_(doc), form_(*settings.form),
          programName_(settings.programName), users_(form_, host) {}

    bool run() {
        if (form_.docGroup < 1 || form_.userGroup < 1) {
            WARN("Definitionen har ingen dokumentations- eller brugergruppe - import umulig");
            return false;
        }
        if (!(choice_.zip ? readDocumentationMember() : readDocumentationFile()) || !walkLabels()) return false;
        // Taken after the walk, because the last user block may not be closed until the walk ends.
        doc_.newProfiles = users_.newProfiles();
        return true;
    }

private:
    const GroupDefinition& docDefinition() const { return form_.group(form_.docGroup); }

    // --- Finding and reading the file ---------------------------------------------------------

    bool readDocumentationMember() {
        made_.packageFolder = folderOf(choice_.path);
        const Status opened = zip_.open(choice_.path);
        if (!opened.ok()) {
            WARN(opened.message());
            return false;
        }
        // The names of all entries are checked before any member is loaded, and one refused name
        // ends the import of the whole package.
        for (const ZipEntry& entry : zip_.entries()) {
            if (!isUnsafeMemberName(entry.name)) continue;
            WARN("Zip-filen " + choice_.path + " indeholder filnavnet \"" + entry.name +
                 "\", der peger uden for mappen - importen opgives");
            return false;
        }
        for (const ZipEntry& entry : zip_.entries()) {
            std::string part;
            std::string extension;
            splitName(entry.name, part, extension);
            // The first .csv entry whose name ends in "dok", in upper or lower case, is taken,
            // with at least one character before it: B1234dok.csv gives the number B1234. The
            // number is provisional, since the DocID column replaces it during the walk.
            if (extension != ".csv" || part.size() <= 3 || lowcase(part.substr(part.size() - 3)) != "dok") continue;
            doc_.member = entry.name;
            doc_.packageNumber = part.substr(0, part.size() - 3).substr(0, kTranscriptionNumberSize);
            break;
        }
        if (doc_.member.empty()) {
            WARN("Error calling unzOpenCurrentFile");
            return false;
        }
        MemberBuffer buffer;
        const Status loaded = zip_.load(doc_.member, buffer, kDocumentationMemberCap);
        if (!loaded.ok()) {
            WARN("Error calling unzReadCurrentFile\r" + loaded.message());
            return false;
        }
        if (!readDocumentationLines(buffer)) return false;
        // Both checks need the lines just read, the edition check using the second label and
        // value. They stop the import, while the differences tested below only give a warning.
        if (!numberIsSafe(doc_.packageNumber) || !editionAccepted()) return false;
        if (!sameText(valueAt(1), doc_.packageNumber)) {
            WARN("Fejl i indtastningsnummeret");
        } else {
            // The member was picked by its "dok" name, so the earlier column name is accepted as
            // second label too.
            if (!secondLabelIsExpected(true)) WARN("Dokumentationsheaderen er ikke korrekt");
        }
        doc_.sourceDescription = doc_.member + " i pakken " + choice_.path;
        return true;
    }

    bool readDocumentationFile() {
        std::string path = choice_.path;
        // A data file chosen in place of the documentation file names it through its first value;
        // a documentation file that names yet another file is not followed further.
        for (int attempt = 0; attempt < 2; ++attempt) {
            MemberBuffer buffer;
            const Status loaded = loadFile(path, buffer, kDocumentationMemberCap);
            if (!loaded.ok()) {
                WARN((fileExists(path) ? "Jeg kan ikke \xE5" "bne dokumentfilen " : "Der findes ingen dokumentfil ved navn ") + path);
                return false;
            }
            if (!readDocumentationLines(buffer)) return false;
            // The first value is the transcription number in a data file as well as in a
            // documentation file, so the name of the documentation file can be formed from either:
            // B1234 in a .csv file gives B1234dok.csv.
            doc_.packageNumber = std::string(trim(valueAt(1))).substr(0, kTranscriptionNumberSize);
            if (!numberIsSafe(doc_.packageNumber)) return false;
            std::string part;
            std::string extension;
            splitName(path, part, extension);
            const std::string documentationName = doc_.packageNumber + "dok" + extension;
            const bool namedAsDocumentation = sameText(part, doc_.packageNumber + "dok");
            // A data file's header can begin as the documentation's labels do (a register's
            // "Kirkebog"): the documentation file beside it is read when there is one.
            if (attempt == 0 && !namedAsDocumentation) {
                // A documentation file found beside the chosen file is preferred even when the
                // second label of the chosen one would pass. The second pass then starts over with
                // its lines, number and folder.
                const std::optional<std::string> documentation = findInFolder(folderOf(path), documentationName);
                if (documentation) {
                    path = *documentation;
                    continue;
                }
            }
            // One value fewer than labels is normal, because a "Sti" column has a label but no
            // value: 12 labels may come with 11 values.
            if (values_.size() != labels_.size() && values_.size() + 1 != labels_.size()) {
                WARN("Dokumentationsheaderen er ukomplet");
            }
            made_.packageFolder = folderOf(path);
            doc_.sourceDescription = path;
            if (secondLabelIsExpected(namedAsDocumentation)) return editionAccepted();
            if (namedAsDocumentation || attempt == 1) {
                WARN("Dokumentations filen " + path + " indeholder en " + std::string(trim(labelAt(2))) +
                     "\r- jeg forventer en " + firstWordOfLabel2());
                return false;
            }
            // Reached on the first pass only, after findInFolder gave no documentation file. The
            // second pass tries the name all the same, so that a failed load is reported with the
            // name of the file that was wanted.
            path = folderOf(path) + documentationName;
        }
        return false;
    }

    // A number read from a package names files: only letters and digits pass.
    static bool numberIsSafe(const std::string& number) {
        // An empty answer from safeTranscriptionNumber means the number is refused. Callers have
        // to stop on false, because the number becomes part of paths such as the folder followed
        // by number and ".vdb".
        if (!safeTranscriptionNumber(number).empty()) return true;
        WARN("Indtastningsnummeret \"" + number + "\" i pakken kan ikke bruges som filnavn" +
             "\r- kun bogstaver og tal (h\xF8jst 8) - importen opgives");
        return false;
    }

    bool readDocumentationLines(MemberBuffer& buffer) {
        std::string line(1000, ' ');
        std::string rest(200, ' ');
        std::int32_t status = 0;
        // Successive calls read on in the same buffer, so the label line has to be read before the
        // value line; lines after the second are not used. Text too long for its buffer ends up in
        // rest and gives a warning, not a failure.
        READLINE(buffer, status, line, rest);
        if (status != 0) {
            WARN("L\xE6sefejl - importen opgives");
            return false;
        }
        if (!isBlank(rest)) WARN("Dokumentationsfilens header er for lang");
        std::string values(5000, ' ');
        READLINE(buffer, status, values, rest);
        if (status != 0) {
            WARN("L\xE6sefejl - importen opgives");
            return false;
        }
        if (!isBlank(rest)) WARN("Dokumentationsfilens datalinie er for lang");
        // One separator object serves both lines, so the values are split under the same setting
        // as the labels.
        ImportSeparator separator;
        separator.settled = true;
        int count = 0;
        int last = 0;
        std::vector<std::string> labels(kMaxFields, std::string(60, ' '));
        SPLIT_IMPORTLINE(line, kMaxFields, labels, count, last, separator, LineEscapes::Decoded);
        // Has to come before the next split, which overwrites count with the number of values.
        labels.resize(static_cast<std::size_t>(count));
        std::vector<std::string> items(kMaxFields, std::string(1000, ' '));
        SPLIT_IMPORTLINE(values, kMaxFields, items, count, last, separator, LineEscapes::Decoded);
        items.resize(static_cast<std::size_t>(count));
        // The padding has to go: labels are compared exactly with export names, and settle judges
        // a date by the length of its value.
        for (std::string& label : labels) label = std::string(trimRight(label));
        for (std::string& item : items) item = std::string(trimRight(item));
        labels_ = labels;
        values_ = items;
        return true;
    }

    // Positions count from 1, and one outside the line gives an empty text, so a value line
    // shorter than the label line needs no check by the callers.
    std::string labelAt(std::size_t i) const { return i >= 1 && i <= labels_.size() ? labels_[i - 1] : std::string(); }
    std::string valueAt(std::size_t i) const { return i >= 1 && i <= values_.size() ? values_[i - 1] : std::string(); }

    std::string firstWordOfLabel2() const {
        if (docDefinition().fieldCount < 2) return "";
        const std::string label(trim(docDefinition().fields.at(2).label));
        return label.substr(0, label.find(' '));
    }

    // The package's second label names the kind of source the form's second documentation
    // field holds: the first word of that field's label, or, in a file that is the package's
    // documentation by its name, the earlier name of its column (a data file's header may begin
    // with it: the census's "Tælling").
    bool secondLabelIsExpected(bool earlierNameTaken) const {
        const std::string label(trim(labelAt(2)));
        if (label == firstWordOfLabel2()) return true;
        return earlierNameTaken && docDefinition().fieldCount >= 2 && !isBlank(docDefinition().fields.at(2).altColumnName) &&
               label == exportName(docDefinition().fields.at(2).altColumnName);
    }

    std::string period() const {
        // Searches the raw labels, because the edition is checked before the walk has filled any
        // documentation field. The first column named Periode counts.
        for (std::size_t i = 1; i <= labels_.size(); ++i) {
            if (sameText(labelAt(i).substr(0, kExportNameSize), "Periode")) return std::string(trim(valueAt(i))).substr(0, kPeriodWidth);
        }
        return "Ukendt";
    }

    // Both kinds of package are checked: a register never goes into a census edition.
    bool editionAccepted() {
        std::vector<std::string> titles;
        for (int g = 2; g <= std::min<int>(form_.dataGroupCount, kMaxGroups); ++g) titles.push_back(form_.group(g).groupTitle);
        const EditionVerdict verdict = editionCheck(programName_, labelAt(2), valueAt(2),
                                                    fixedWidth(period(), kPeriodWidth), censusYearsOf(titles));
        // A message can come with an accepted edition as well, so showing it and returning the
        // verdict are separate steps.
        if (!verdict.message.empty()) WARN(verdict.message);
        return verdict.accepted;
    }

    // --- The label walk ---------------------------------------------------------------------

    bool walkLabels() {
        const GroupDefinition& doc = docDefinition();
        settled_ = 0;
        // The export writes a "Sti" field's label but no value: the values of the columns after
        // it stand one place earlier in the value line.
        std::size_t valuesLeftOut = 0;
        for (std::size_t i = 1; i <= labels_.size(); ++i) {
            std::string label = labelAt(i);
            // Text from the first "|" on is not part of the name; the rest is cut to the length of
            // an export name so that it can equal one.
            label = std::string(trim(label.substr(0, label.find('|')).substr(0, kExportNameSize)));
            // With "Sti" as column 3, label 4 belongs to value 3: i = 4 less one value left out.
            // The Sti column itself is still paired with value 3 here, which does no harm because
            // settle puts the package folder in that field and ignores the value.
            const std::string value = valueAt(i - valuesLeftOut);
            // While a user block is open, columns go to users_ without being compared with the
            // form. settled_ stands still until take reports the block closed.
            if (users_.isOpen()) {
                settleUser(users_.take(label, value));
                continue;
            }
            // The package leaves out the fields whose export name begins with "-".
            while (settled_ < doc.fieldCount && startsWith(trimLeft(doc.fields.at(settled_ + 1).columnName), "-")) {
                settleValue(settled_ + 1, "");
            }
            const int f = settled_ + 1;
            if (f > doc.fieldCount) {
                host_.log("Import: kolonnen <" + label + "> har intet felt i dokumentationen og er udeladt");
                continue;
            }
            const FieldDefinition& field = doc.fields.at(f);
            // The opening column belongs to the block, so it is handed to take at once. When
            // canOpen says no, the column is treated like an ordinary one.
            if ((keywordIs(field, "UserID") || keywordIs(field, "CorrID")) && users_.canOpen()) {
                users_.open(f);
                settleUser(users_.take(label, value));
                continue;
            }
            if (labelNames(label, field)) {
                if (keywordIs(field, "Sti")) ++valuesLeftOut;
                if (!settle(f, value)) return false;
            } else if (keywordIs(field, "Sti")) {
                // The form has a "Sti" field here but the package has no such column. The field
                // gets the folder, and the same column is then tried against the field after it.
                settleValue(f, made_.packageFolder);
                if (f + 1 <= doc.fieldCount && labelNames(label, doc.fields.at(f + 1)) && !settle(f + 1, value)) return false;
            } else if (settled_ > 0 && startsWith(keywordOf(doc.fields.at(settled_)), "Skema")) {
                // A column that does not match and follows a "Skema" field continues its text: "x"
                // followed by "y" becomes "x y". settled_ does not move, so several such columns
                // can be added in turn, up to 200 characters.
                doc_.partText = std::string(trim(doc_.partText)) + " " + value;
                doc_.partText = doc_.partText.substr(0, 200);
                doc_.values.at(settled_) = doc_.partText;
            } else {
                const std::string expected = "Under import af dokumentation forventes <" + exportName(field.columnName) + ">";
                host_.log(expected);
                host_.log("     - jeg fik <" + label + ">");
                // On yes the column goes into field f by position, whatever its label, and the
                // walk continues with the next field.
                if (!ASK_YN(expected + "\r- jeg fik <" + label + ">\raccepter alligevel?")) {
                    WARN("Forkert dokumentationsfil - fejl i labels");
                    return false;
                }
                if (!settle(f, value)) return false;
            }
        }
        // A block that runs to the last column has no later column to end it, so it is closed here
        // to get its id into the documentation.
        if (users_.isOpen()) settleUser(users_.close());
        // chooseImportNumber sets the number when a DocID field is settled; an empty one means no
        // column led there.
        if (made_.importNumber.empty()) {
            WARN("Dokumentationen har intet indtastningsnummer - importen opgives");
            return false;
        }
        settleTrailingFields();
        return true;
    }

    void settleValue(int f, const std::string& value) {
        // Storing and moving on belong together: settled_ + 1 is the field walkLabels expects
        // next.
        doc_.values.at(f) = value;
        settled_ = f;
    }

    void settleUser(const std::optional<ClosedUserBlock>& closed) {
        // Nothing is stored while the block goes on. Once it closes, its id goes into the field
        // that opened it.
        if (closed) settleValue(closed->documentationField, closed->id);
    }

    // A column that matches documentation field f.
    bool settle(int f, std::string value) {
        const FieldDefinition& field = docDefinition().fields.at(f);
        const std::string keyword = keywordOf(field);
        if (keywordIs(field, "Sti")) {
            // The data folder of the new transcription is where its database is made.
            settleValue(f, made_.packageFolder);
            return true;
        }
        if (keywordIs(field, "DocID")) {
            // This number replaces the one taken from the file name or first value. The field
            // keeps the package's own value, even when the transcription goes in under another
            // number.
            doc_.packageNumber = std::string(trim(value)).substr(0, kTranscriptionNumberSize);
            if (!numberIsSafe(doc_.packageNumber)) return false;
            settleValue(f, value);
            return chooseImportNumber(doc_.packageNumber);
        }
        if (startsWith(keyword, "Dele") || startsWith(keyword, "Del ")) {
            // The part text is cut to 200 characters while the field keeps the whole value. A
            // later "Skema" field replaces the part text.
            doc_.partText = value.substr(0, 200);
            doc_.partListPosition = f;
        } else if (startsWith(keyword, "Skema")) {
            doc_.partText = value.substr(0, 200);
            // Puts a hyphen after CEN: "CEN1901" becomes "CEN-" + "1901" = "CEN-1901". That adds
            // one character, hence the second cut to 200.
            if (startsWith(doc_.partText, "CEN19")) doc_.partText = ("CEN-" + doc_.partText.substr(3)).substr(0, 200);
            value = doc_.partText;
        } else if (fixedWidth(field.typeCode, 8) == "Dato    " && value.size() >= 8 && value[7] != ' ') {
            // Only a value with a non-blank eighth character comes here; shorter ones are stored
            // as they are. IMPORT_DATE gets 20 characters, and the 12 after the first eight are
            // added again behind the date text. An invalid date is still stored, with a warning.
            const ImportedDate date = IMPORT_DATE(value.substr(0, 20));
            const std::string after = value.size() > 8 ? value.substr(8, 12) : std::string();
            value = std::string(trim(std::string(trim(date.text)) + after)).substr(0, 32);
            if (!date.valid) WARN("Datofejl i Dokumentation - skal kontrolleres");
        }
        settleValue(f, value);
        return true;
    }

    bool transcriptionExists(const std::string& number) {
        // Either trace counts as taken, the entry in the documentation or the database file in the
        // package folder.
        return host_.documentationExists(number) || fileExists(made_.packageFolder + number + ".vdb");
    }

    // The number the package goes in under: its own, or, when the user keeps the transcription
    // that has it, the next free one. An existing database file counts as taken, too.
    bool chooseImportNumber(const std::string& number) {
        host_.openDocumentation();
        made_.importNumber = number;
        made_.replaceExisting = false;
        if (!transcriptionExists(made_.importNumber)) return true;
        if (askReplace(made_.importNumber)) return true;
        made_.importNumber = derivedImportNumber(number);
        // Each number already taken is first offered for replacement, and refusal steps to the
        // next one. The loop ends on a free number, on a replacement the user accepts, or on an
        // empty number when none is left.
        while (!made_.importNumber.empty() && transcriptionExists(made_.importNumber)) {
            if (askReplace(made_.importNumber)) break;
            made_.importNumber = steppedImportNumber(made_.importNumber);
        }
        if (made_.importNumber.empty()) {
            WARN("Der er ikke noget ledigt nummer til " + number + " - importen opgives");
            return false;
        }
        // A true result from WARNC ends the import, so the user can still turn down the new
        // number.
        return !WARNC(number + " importeres som " + made_.importNumber);
    }

    bool askReplace(const std::string& number) {
        // The flag follows the latest answer, so after a refusal it is false when the loop goes on
        // to a free number.
        made_.replaceExisting = host_.mayReplace(number);
        return made_.replaceExisting;
    }

    // The import source and the import log describe this import, whatever the package's own
    // columns of them said about an earlier one.
    void settleTrailingFields() {
        // Runs after the walk, so these texts overwrite what the package's columns put in the same
        // fields. The positions are kept in doc_ along with the log text.
        doc_.importLog = choice_.zip ? "Import log:\r\nUdtrukket af pakken: " + choice_.path : std::string("Import log:");
        const GroupDefinition& doc = docDefinition();
        for (int f = 1; f <= doc.fieldCount; ++f) {
            if (keywordIs(doc.fields.at(f), "Import source")) {
                doc_.sourcePosition = f;
                doc_.values.at(f) = choice_.path;
            } else if (keywordIs(doc.fields.at(f), "Import bem")) {
                doc_.remarkPosition = f;
                doc_.values.at(f) = doc_.importLog;
            }
        }
        settled_ = std::max({settled_, doc_.sourcePosition, doc_.remarkPosition});
    }

    const PackageChoice& choice_;
    PackageImportHost& host_;
    ZipPackage& zip_;
    ImportedPackage& made_;
    PackageDocumentation& doc_;
    const FormDefinition& form_;
    const std::string programName_;
    // Built from form_, so it has to stay declared after it; members are initialized in order of
    // declaration.
    PackageUsers users_;
    std::vector<std::string> labels_;  // line 1 of the documentation file
    std::vector<std::string> values_;  // line 2
    int settled_ = 0;                  // documentation fields settled so far, in field order
};

}  // namespace

bool readPackageDocumentation(const PackageImportSettings& settings, PackageImportHost& host,
                              const PackageChoice& choice, ZipPackage& zip, ImportedPackage& made,
                              PackageDocumentation& doc) {
    // Clearing doc keeps the results of an earlier read out of this one. After a false result doc
    // and made may be partly filled, so they count only when the result is true.
    doc = PackageDocumentation{};
    return DocumentationRun(settings, host, choice, zip, made, doc).run();
}

}  // namespace vurn
