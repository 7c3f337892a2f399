#include "interchange/package_import.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/case_conversion.h"
#include "core/date_forms.h"
#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "interchange/data_file_import.h"
#include "interchange/import_line.h"
#include "interchange/package_import_rules.h"
#include "interchange/package_input.h"
#include "store/base_io.h"
#include "store/block_io.h"
#include "store/link_words.h"
#include "store/sync_at_close.h"
#include "store/write_record.h"

namespace vurn {
namespace {

constexpr std::size_t kKeywordSize = 50;
constexpr std::size_t kNameSize = 40;
constexpr std::size_t kDocumentationMemberCap = 1024 * 1024;
constexpr std::size_t kImportLogSize = 2000;
constexpr int kMaxUserBlocks = 2;
constexpr int kMaxIdSuffix = 99;
constexpr std::string_view kPassingSuffix = ".import";
constexpr std::size_t kUntakenNamed = 5;  // data files not imported that the box names
constexpr std::size_t kHeldBlocks = 2048;  // written blocks of the new database held before they go out (1 MB)
constexpr std::size_t kPeriodWidth = 20;  // the period as a transcription's documentation holds it

std::string keywordOf(const FieldDefinition& field) { return fixedWidth(field.keyword, kKeywordSize); }
bool keywordIs(const FieldDefinition& field, std::string_view word) { return sameText(field.keyword, word); }
// The first 40 characters of a field's export name, trimmed.
std::string nameOf(const FieldDefinition& field) {
    return std::string(trim(std::string(trimLeft(field.columnName)).substr(0, kNameSize)));
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}
std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
// The name part (no folder, no extension) and the lower-cased extension with its dot.
void splitName(const std::string& path, std::string& namePart, std::string& extension) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    namePart = dot == std::string::npos ? name : name.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : lowcase(name.substr(dot));
}

// The file of that name in a folder, its case as the folder spells it (Windows-made packages
// differ in case); nullopt when there is none.
std::optional<std::string> findInFolder(const std::string& folder, const std::string& name) {
    if (fileExists(folder + name)) return folder + name;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string candidate = entry.path().filename().string();
        if (caps(candidate) == caps(name) && entry.is_regular_file(error)) return folder + candidate;
    }
    return std::nullopt;
}

// One of the two people a package names (transcriber, proof-reader).
struct UserBlock {
    int documentationField = 0;    // the documentation field ("UserID" or "CorrID") the block settles
    std::vector<int> columns;      // the user fields its columns fill, in column order
    std::size_t filled = 0;        // columns taken so far
    FieldValues values;            // the profile as the package gives it
    std::string name;
    std::string id;
    bool newProfile = false;
};

// Where the parts of a package come from: the zip file, or the folder of its single files.
class PackageSource {
public:
    virtual ~PackageSource() = default;
    // The first of the names that the package holds and that was not taken before (case ignored).
    virtual std::optional<std::string> find(const std::vector<std::string>& names) = 0;
    // The part of that name, to be read from its start as often as the import needs it.
    virtual std::unique_ptr<PackageStream> stream(const std::string& name) = 0;
    // The data files the package holds that no part took.
    virtual std::vector<std::string> untaken() const = 0;
    // Whether the package holds one of the names, taken by a part or not (case ignored).
    virtual bool holdsAny(const std::vector<std::string>& names) const = 0;
};

class ZipSource : public PackageSource {
public:
    explicit ZipSource(ZipPackage& zip) : zip_(zip) {}
    std::optional<std::string> find(const std::vector<std::string>& names) override {
        for (const std::string& wanted : names) {
            for (const ZipEntry& entry : zip_.entries()) {
                if (caps(fileNameOf(entry.name)) != caps(wanted) || taken_.count(entry.name) != 0) continue;
                taken_.insert(entry.name);
                return entry.name;
            }
        }
        return std::nullopt;
    }
    std::unique_ptr<PackageStream> stream(const std::string& name) override {
        return std::make_unique<ZipMemberStream>(zip_, name);
    }
    std::vector<std::string> untaken() const override {
        std::vector<std::string> left;
        for (const ZipEntry& entry : zip_.entries()) {
            std::string part;
            std::string extension;
            splitName(entry.name, part, extension);
            if (extension == ".csv" && taken_.count(entry.name) == 0) left.push_back(entry.name);
        }
        return left;
    }
    bool holdsAny(const std::vector<std::string>& names) const override {
        for (const std::string& wanted : names) {
            for (const ZipEntry& entry : zip_.entries()) {
                if (caps(fileNameOf(entry.name)) == caps(wanted)) return true;
            }
        }
        return false;
    }
    void take(const std::string& name) { taken_.insert(name); }

private:
    ZipPackage& zip_;
    std::set<std::string> taken_;
};

class FolderSource : public PackageSource {
public:
    explicit FolderSource(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> find(const std::vector<std::string>& names) override {
        for (const std::string& wanted : names) {
            const std::optional<std::string> path = findInFolder(folder_, wanted);
            if (path && taken_.insert(*path).second) return *path;
        }
        return std::nullopt;
    }
    std::unique_ptr<PackageStream> stream(const std::string& name) override { return std::make_unique<FileStream>(name); }
    // A folder holds other files than the package's: none of them is told about.
    std::vector<std::string> untaken() const override { return {}; }
    bool holdsAny(const std::vector<std::string>& names) const override {
        return std::any_of(names.begin(), names.end(),
                           [this](const std::string& name) { return findInFolder(folder_, name).has_value(); });
    }

private:
    std::string folder_;
    std::set<std::string> taken_;
};

// What the links need of one written record: the block it was written to and the two numbers
// of its link columns ("X+ref" and "X+nr" of a parent, "X-ref" and "X-nr" of a child).
struct WrittenRecord {
    std::int32_t block = 0;
    std::int32_t ref = 0;
    std::int32_t number = 0;
};

// A written part, by running number, as far as the links need it; nothing of a part without links.
struct WrittenPart {
    int group = 0;
    std::vector<WrittenRecord> asParent;  // a part with "X+ref": each record's first child and count
    std::vector<WrittenRecord> asChild;   // a part with "X-ref": each record's parent and place
};

// The links are written a batch at a time, so that they are never all held at once.
constexpr std::size_t kLinkBatch = 4096;

class PackageImportRun {
public:
    PackageImportRun(const PackageImportSettings& settings, PackageImportHost& host, const PackageChoice& choice,
                     ImportedPackage& made)
        : choice_(choice), host_(host), made_(made), form_(*settings.form), store_(*settings.store),
          programName_(settings.programName), partIds_(settings.partIds) {}

    bool run() {
        if (!readDocumentation() || !walkLabels() || !buildDatabase()) return false;
        if (sourcePosition_ > 0) docValues_.at(sourcePosition_) = sourceDescription_.substr(0, 260);
        if (remarkPosition_ > 0) docValues_.at(remarkPosition_) = importLog_.substr(0, kImportLogSize);
        made_.documentation = docValues_;
        for (const UserBlock& block : users_) {
            if (block.newProfile) made_.newProfiles.push_back({block.id, block.values});
        }
        return true;
    }

private:
    void log(const std::string& line) { host_.log(line); }
    int docGroup() const { return form_.docGroup; }
    const GroupDefinition& docDefinition() const { return form_.group(form_.docGroup); }
    // The number of values a record of group g has.
    std::int32_t fieldCount(int g) const {
        if (g < 1 || g > std::min(form_.groupCount, kMaxGroups)) return 0;
        return std::clamp(form_.group(g).fieldCount, 0, kMaxFields);
    }

    // --- The documentation -------------------------------------------------------------------

    bool readDocumentation() {
        if (form_.docGroup < 1 || form_.userGroup < 1) {
            WARN("Definitionen har ingen dokumentations- eller brugergruppe - import umulig");
            return false;
        }
        return choice_.zip ? readDocumentationMember() : readDocumentationFile();
    }

    bool readDocumentationMember() {
        made_.packageFolder = folderOf(choice_.path);
        const Status opened = zip_.open(choice_.path);
        if (!opened.ok()) {
            WARN(opened.message());
            return false;
        }
        for (const ZipEntry& entry : zip_.entries()) {
            if (!isUnsafeMemberName(entry.name)) continue;
            WARN("Zip-filen " + choice_.path + " indeholder filnavnet \"" + entry.name +
                 "\", der peger uden for mappen - importen opgives");
            return false;
        }
        std::string member;
        for (const ZipEntry& entry : zip_.entries()) {
            std::string part;
            std::string extension;
            splitName(entry.name, part, extension);
            if (extension != ".csv" || part.size() <= 3 || lowcase(part.substr(part.size() - 3)) != "dok") continue;
            member = entry.name;
            packageNumber_ = part.substr(0, part.size() - 3).substr(0, kTranscriptionNumberSize);
            break;
        }
        if (member.empty()) {
            WARN("Error calling unzOpenCurrentFile");
            return false;
        }
        zipSource_.emplace(zip_);
        zipSource_->take(member);
        MemberBuffer buffer;
        const Status loaded = zip_.load(member, buffer, kDocumentationMemberCap);
        if (!loaded.ok()) {
            WARN("Error calling unzReadCurrentFile\r" + loaded.message());
            return false;
        }
        if (!readDocumentationLines(buffer)) return false;
        if (!numberIsSafe(packageNumber_) || !editionAccepted()) return false;
        if (!sameText(valueAt(1), packageNumber_)) {
            WARN("Fejl i indtastningsnummeret");
        } else {
            const std::string expected = firstWordOfLabel2();
            if (std::string(trim(labelAt(2))) != expected) WARN("Dokumentationsheaderen er ikke korrekt");
        }
        sourceDescription_ = member + " i pakken " + choice_.path;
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
            if (values_.size() != labels_.size() && values_.size() + 1 != labels_.size()) {
                WARN("Dokumentationsheaderen er ukomplet");
            }
            packageNumber_ = std::string(trim(valueAt(1))).substr(0, kTranscriptionNumberSize);
            if (!numberIsSafe(packageNumber_)) return false;
            made_.packageFolder = folderOf(path);
            sourceDescription_ = path;
            const std::string expected = firstWordOfLabel2();
            if (std::string(trim(labelAt(2))) == expected) return editionAccepted();
            std::string part;
            std::string extension;
            splitName(path, part, extension);
            if (sameText(part, packageNumber_ + "dok") || attempt == 1) {
                WARN("Dokumentations filen " + path + " indeholder en " + std::string(trim(labelAt(2))) +
                     "\r- jeg forventer en " + expected);
                return false;
            }
            const std::optional<std::string> documentation = findInFolder(folderOf(path), packageNumber_ + "dok" + extension);
            path = documentation.value_or(folderOf(path) + packageNumber_ + "dok" + extension);
        }
        return false;
    }

    // A number read from a package names files: only letters and digits pass.
    bool numberIsSafe(const std::string& number) {
        if (!safeTranscriptionNumber(number).empty()) return true;
        WARN("Indtastningsnummeret \"" + number + "\" i pakken kan ikke bruges som filnavn" +
             "\r- kun bogstaver og tal (h\xF8jst 8) - importen opgives");
        return false;
    }

    bool readDocumentationLines(MemberBuffer& buffer) {
        std::string line(1000, ' ');
        std::string rest(200, ' ');
        std::int32_t status = 0;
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
        ImportSeparator separator;
        separator.settled = true;
        int count = 0;
        int last = 0;
        std::vector<std::string> labels(kMaxFields, std::string(60, ' '));
        SPLIT_IMPORTLINE(line, kMaxFields, labels, count, last, separator, LineEscapes::Decoded);
        labels.resize(static_cast<std::size_t>(count));
        std::vector<std::string> items(kMaxFields, std::string(1000, ' '));
        SPLIT_IMPORTLINE(values, kMaxFields, items, count, last, separator, LineEscapes::Decoded);
        items.resize(static_cast<std::size_t>(count));
        for (std::string& label : labels) label = std::string(trimRight(label));
        for (std::string& item : items) item = std::string(trimRight(item));
        labels_ = labels;
        values_ = items;
        return true;
    }

    std::string labelAt(std::size_t i) const { return i >= 1 && i <= labels_.size() ? labels_[i - 1] : std::string(); }
    std::string valueAt(std::size_t i) const { return i >= 1 && i <= values_.size() ? values_[i - 1] : std::string(); }

    std::string firstWordOfLabel2() const {
        if (docDefinition().fieldCount < 2) return "";
        const std::string label(trim(docDefinition().fields.at(2).label));
        return label.substr(0, label.find(' '));
    }

    std::string period() const {
        for (std::size_t i = 1; i <= labels_.size(); ++i) {
            if (sameText(labelAt(i).substr(0, kNameSize), "Periode")) return std::string(trim(valueAt(i))).substr(0, 20);
        }
        return "Ukendt";
    }

    // Both kinds of package are checked: a register never goes into a census edition.
    bool editionAccepted() {
        const EditionVerdict verdict = editionCheck(programName_, labelAt(2), valueAt(2), fixedWidth(period(), kPeriodWidth));
        if (!verdict.message.empty()) WARN(verdict.message);
        return verdict.accepted;
    }

    // --- The label walk ---------------------------------------------------------------------

    bool walkLabels() {
        const GroupDefinition& doc = docDefinition();
        settled_ = 0;
        for (std::size_t i = 1; i <= labels_.size(); ++i) {
            std::string label = labelAt(i);
            label = std::string(trim(label.substr(0, label.find('|')).substr(0, kNameSize)));
            const std::string value = valueAt(i);
            if (open_ != nullptr) {
                if (!fillUserBlock(label, value)) return false;
                continue;
            }
            // The package leaves out the fields whose export name begins with "-".
            while (settled_ < doc.fieldCount && startsWith(trimLeft(doc.fields.at(settled_ + 1).columnName), "-")) {
                settleValue(settled_ + 1, "");
            }
            const int f = settled_ + 1;
            if (f > doc.fieldCount) {
                log("Import: kolonnen <" + label + "> har intet felt i dokumentationen og er udeladt");
                continue;
            }
            const FieldDefinition& field = doc.fields.at(f);
            if ((keywordIs(field, "UserID") || keywordIs(field, "CorrID")) && users_.size() < kMaxUserBlocks) {
                openUserBlock(f);
                if (!fillUserBlock(label, value)) return false;
                continue;
            }
            if (label == nameOf(field)) {
                if (!settle(f, value)) return false;
            } else if (keywordIs(field, "Sti")) {
                settleValue(f, made_.packageFolder);
                if (f + 1 <= doc.fieldCount && label == nameOf(doc.fields.at(f + 1)) && !settle(f + 1, value)) return false;
            } else if (settled_ > 0 && startsWith(keywordOf(doc.fields.at(settled_)), "Skema")) {
                partText_ = std::string(trim(partText_)) + " " + value;
                partText_ = partText_.substr(0, 200);
                docValues_.at(settled_) = partText_;
            } else {
                const std::string expected = "Under import af dokumentation forventes <" + nameOf(field) + ">";
                log(expected);
                log("     - jeg fik <" + label + ">");
                if (!ASK_YN(expected + "\r- jeg fik <" + label + ">\raccepter alligevel?")) {
                    WARN("Forkert dokumentationsfil - fejl i labels");
                    return false;
                }
                if (!settle(f, value)) return false;
            }
        }
        if (open_ != nullptr && !closeUserBlock()) return false;
        if (made_.importNumber.empty()) {
            WARN("Dokumentationen har intet indtastningsnummer - importen opgives");
            return false;
        }
        settleTrailingFields();
        return true;
    }

    void settleValue(int f, const std::string& value) {
        docValues_.at(f) = value;
        settled_ = f;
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
            packageNumber_ = std::string(trim(value)).substr(0, kTranscriptionNumberSize);
            if (!numberIsSafe(packageNumber_)) return false;
            settleValue(f, value);
            return chooseImportNumber(packageNumber_);
        }
        if (startsWith(keyword, "Dele") || startsWith(keyword, "Del ")) {
            partText_ = value.substr(0, 200);
            partListPosition_ = f;
        } else if (startsWith(keyword, "Skema")) {
            partText_ = value.substr(0, 200);
            if (startsWith(partText_, "CEN19")) partText_ = ("CEN-" + partText_.substr(3)).substr(0, 200);
            value = partText_;
        } else if (fixedWidth(field.typeCode, 8) == "Dato    " && value.size() >= 8 && value[7] != ' ') {
            const ImportedDate date = IMPORT_DATE(value.substr(0, 20));
            const std::string after = value.size() > 8 ? value.substr(8, 12) : std::string();
            value = std::string(trim(std::string(trim(date.text)) + after)).substr(0, 32);
            if (!date.valid) WARN("Datofejl i Dokumentation - skal kontrolleres");
        }
        settleValue(f, value);
        return true;
    }

    bool transcriptionExists(const std::string& number) {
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
        while (!made_.importNumber.empty() && transcriptionExists(made_.importNumber)) {
            if (askReplace(made_.importNumber)) break;
            made_.importNumber = steppedImportNumber(made_.importNumber);
        }
        if (made_.importNumber.empty()) {
            WARN("Der er ikke noget ledigt nummer til " + number + " - importen opgives");
            return false;
        }
        return !WARNC(number + " importeres som " + made_.importNumber);
    }

    bool askReplace(const std::string& number) {
        made_.replaceExisting = host_.mayReplace(number);
        return made_.replaceExisting;
    }

    void openUserBlock(int f) {
        UserBlock block;
        block.documentationField = f;
        const GroupDefinition& user = form_.group(form_.userGroup);
        // The name column comes first, then the others in field order; the id has no column.
        int nameField = 0;
        for (int u = 1; u <= user.fieldCount; ++u) {
            const FieldDefinition& field = user.fields.at(u);
            if (keywordIs(field, "UserID") || nameOf(field) == "Bruger ID") {
                idField_ = u;
            } else if (nameOf(field) == "Navn" && nameField == 0) {
                nameField = u;
            } else {
                block.columns.push_back(u);
            }
        }
        if (nameField != 0) block.columns.insert(block.columns.begin(), nameField);
        users_.reserve(kMaxUserBlocks);
        users_.push_back(block);
        open_ = &users_.back();
    }

    bool fillUserBlock(const std::string& label, const std::string& value) {
        UserBlock& block = *open_;
        if (block.filled < block.columns.size()) {
            if (label.find("navn") != std::string::npos) {
                block.name = value.substr(0, 30);
            }
            block.values.at(block.columns[block.filled]) = value.substr(0, 100);
            ++block.filled;
        }
        if (block.filled < block.columns.size()) return true;
        return closeUserBlock();
    }

    // Whether a stored profile holds the block's data (its id aside).
    bool profileIsTheBlocks(const FieldValues& profile, const UserBlock& block) const {
        const GroupDefinition& user = form_.group(form_.userGroup);
        for (int u = 1; u <= user.fieldCount; ++u) {
            if (u == idField_) continue;
            const std::string stored(trim(profile.at(u)));
            const std::string given(trim(block.values.at(u)));
            const bool same = stored == given || (sameText(trim(user.fields.at(u).label), "Telefonnummer") &&
                                                  NOSPACE(stored).substr(0, 20) == NOSPACE(given).substr(0, 20));
            if (!same) return false;
        }
        return true;
    }

    // The id of a stored profile that holds the block's data, "" when none does. The package
    // carries the user's data, not the id: a package exported from this project base brings
    // its user back under the id the user has (MLA), not under a new one made from the name (ML).
    std::string knownProfileOf(const UserBlock& block) {
        FieldValues profile;
        for (const std::string& stored : host_.userIds()) {
            const std::string id(trim(stored));
            if (!id.empty() && host_.userProfile(id, profile) && profileIsTheBlocks(profile, block)) return id;
        }
        return "";
    }

    // The block's id: a known profile's with the same data; else its initials, then with "1" to
    // "99" behind them, until an id is free or names a profile with the same data.
    bool closeUserBlock() {
        UserBlock& block = *open_;
        open_ = nullptr;
        std::string initials = userInitials(block.name);
        CAPS(initials);
        if (!initials.empty()) block.id = knownProfileOf(block);
        for (int suffix = 0; !initials.empty() && block.id.empty() && suffix <= kMaxIdSuffix; ++suffix) {
            const std::string candidate = initials + (suffix == 0 ? std::string() : decimal(suffix));
            if (candidate.size() > 6) break;
            FieldValues profile;
            if (!host_.userProfile(candidate, profile)) {
                block.id = candidate;
                block.newProfile = true;
                break;
            }
            if (profileIsTheBlocks(profile, block)) {
                block.id = candidate;
                break;
            }
            TELL("Bruger " + candidate + " er m\xE5ske allerede kendt med lidt afvigende data");
        }
        if (!initials.empty() && block.id.empty()) log("Import: der er ingen ledig bruger-id til " + block.name);
        if (idField_ != 0) block.values.at(idField_) = block.id;
        settleValue(block.documentationField, block.id);
        return true;
    }

    // The import source and the import log describe this import, whatever the package's own
    // columns of them said about an earlier one.
    void settleTrailingFields() {
        importLog_ = choice_.zip ? "Import log:\r\nUdtrukket af pakken: " + choice_.path : std::string("Import log:");
        const GroupDefinition& doc = docDefinition();
        for (int f = 1; f <= doc.fieldCount; ++f) {
            if (keywordIs(doc.fields.at(f), "Import source")) {
                sourcePosition_ = f;
                docValues_.at(f) = choice_.path;
            } else if (keywordIs(doc.fields.at(f), "Import bem")) {
                remarkPosition_ = f;
                docValues_.at(f) = importLog_;
            }
        }
        settled_ = std::max({settled_, sourcePosition_, remarkPosition_});
    }

    // --- The new database -------------------------------------------------------------------

    std::string passingName() const { return made_.importNumber + std::string(kPassingSuffix); }
    std::string passingPath() const { return made_.passingPath(); }

    bool buildDatabase() {
        std::vector<ImportedPartName> names;
        const CheckedParts checked = CHECKIMPORT(partText_, names);
        if (checked.translated && partListPosition_ > 0) docValues_.at(partListPosition_) = checked.list;
        docValues_.at(1) = made_.importNumber;
        if (store_.database.isOpen) closeBase(store_);
        std::error_code error;
        std::filesystem::remove(passingPath(), error);
        SyncAtCloseFileSystem syncAtClose(*store_.fileSystem, kHeldBlocks);
        const FileSystemSwap swap(store_, syncAtClose);
        // The new transcription lies beside its package; the data folder follows it there.
        const NewTranscription made =
            host_.createDatabase(made_.packageFolder, passingName(), made_.importNumber, docValues_, period_);
        if (made == NewTranscription::NotCreated) {
            WARN("Jeg kan ikke oprette en ny database \"" + std::string(trim(sourceDescription_)) + "\"");
            return false;
        }
        made_.databaseMade = true;
        if (made == NewTranscription::GroupOneNotWritten) return false;
        schema_ = groupOneHasParts();
        checkedDocumentation_ = docValues_;
        for (const ImportedPartName& name : names) {
            if (!importPart(name)) return false;
        }
        const std::vector<std::string> left = source().untaken();
        if (!left.empty()) {
            // The first few by name: a package of thousands of stray files gets a box that fits the screen.
            std::string list;
            for (std::size_t k = 0; k < std::min(left.size(), kUntakenNamed); ++k) list += "\r" + left[k];
            if (left.size() > kUntakenNamed) list += "\r... og " + decimal(static_cast<long long>(left.size() - kUntakenNamed)) + " filer mere";
            WARN("Pakken indeholder datafiler, som dokumentationens liste over dele ikke n\xE6vner, og som ikke er importeret:" + list);
        }
        const bool closed = closeBase(store_);
        if (!closed) WARN("Den nye database " + passingPath() + " kunne ikke skrives f\xE6rdig - importen opgives");
        made_.reported = made_.reported || !closed;
        return closed;
    }

    PackageSource& source() {
        if (zipSource_) return *zipSource_;
        if (!folderSource_) folderSource_.emplace(made_.packageFolder);
        return *folderSource_;
    }

    // Group 1 has a "Del" field: the census parts, whose data files the number names.
    bool groupOneHasParts() const {
        const GroupDefinition& main = form_.group(1);
        for (int f = 1; f <= main.fieldCount; ++f) {
            if (keywordIs(main.fields.at(f), "Del")) return true;
        }
        return false;
    }

    // The group whose title the token names: its first m characters, m the token's length and
    // one (a blank after it), at most 12.
    int groupOfToken(const std::string& token) const {
        const std::size_t m = std::min<std::size_t>(trim(token).size() + 1, 12);
        for (int g = 2; g <= std::min<int>(form_.dataGroupCount, kMaxGroups); ++g) {
            if (fixedWidth(form_.group(g).groupTitle, m) == fixedWidth(token, m)) return g;
        }
        return 0;
    }

    // The names a part's data file may have, in the order they are tried.
    std::vector<std::string> dataFileNames(int group, const ImportedPartName& name) const {
        const std::string number = packageNumber_;
        const std::string id(trim(partIds_.at(group)));
        if (schema_) {
            return {number + ".csv", number + "cen.csv", number + "fk.csv", number + "fb.csv", number + id + ".csv"};
        }
        const std::string code = name.fileCode.empty() ? id : name.fileCode;
        const std::string year = periodYear(period_) < 1892 ? "91" : "92";
        std::vector<std::string> names = {number + code + ".csv", number + code + year + ".csv"};
        // A zip member carries the edition's two characters after the part id ("--" for none).
        names.push_back(number + code + "--.csv");
        for (const ZipEntry& entry : zip_.entries()) {
            const std::string file = fileNameOf(entry.name);
            if (file.size() == number.size() + code.size() + 6 && caps(file.substr(0, number.size() + code.size())) == caps(number + code) &&
                lowcase(file.substr(file.size() - 4)) == ".csv") {
                names.push_back(file);
            }
        }
        return names;
    }

    bool failPart(const std::string& token) {
        WARN("Importen af \"" + std::string(trim(token)) + "\" mislykkedes");
        made_.reported = true;
        return false;
    }

    bool importPart(const ImportedPartName& name) {
        const int g = groupOfToken(name.token);
        if (g == 0) return failPart(name.token);
        const std::vector<std::string> names = dataFileNames(g, name);
        const std::optional<std::string> found = source().find(names);
        if (!found && schema_ && source().holdsAny(names)) return emptyPart(g);
        if (!found) {
            if (choice_.zip) {
                WARN("Filen " + names.front() + " mangler i pakken");
                return false;
            }
            WARN("Jeg kan ikke finde filen: " + names.front() + "\rDen er n\xF8" "dvendig for en korrekt import");
            return failPart(name.token);
        }
        sourceDescription_ = *found;
        const std::unique_ptr<PackageStream> stream = source().stream(*found);
        DataFileRequest request;
        request.form = &form_;
        request.group = g;
        request.number = packageNumber_;
        request.name = *found;
        request.documentation = &checkedDocumentation_;
        request.log = [this](const std::string& line) { log(line); };
        DataFileImport file(request, *stream);
        CheckedDataFile part;
        if (!file.check(part) || !writePart(g, *found, part, file)) {
            if (file.sourceFault().ok()) return false;
            tellUnreadable(*found, file.sourceFault());
            return failPart(name.token);
        }
        const std::string title(trim(form_.group(g).groupTitle));
        importLog_ = std::string(trimRight(importLog_)) + "\r\n" + decimal(static_cast<long long>(part.recordCount)) +
                     " " + title + " fra: " + *found;
        if (part.dateErrors > 0) {
            importLog_ += "\r\n" + decimal(part.dateErrors) + " datoer er bevaret som de stod - se logfilen";
        }
        return true;
    }

    // A data file the package holds but that cannot be read through.
    void tellUnreadable(const std::string& file, const Status& fault) {
        WARN((choice_.zip ? "Error calling unzReadCurrentFile\r" : "") + fault.message());
        WARN("Jeg kan ikke finde filen: " + file + "\rDen er n\xF8" "dvendig for en korrekt import");
    }

    // A census part that held no records when the package was made has no data file: the
    // export names the first part's file after the number alone, and a part of its own only
    // when there is a second. The part comes in empty.
    bool emptyPart(int g) {
        const std::string title(trim(form_.group(g).groupTitle));
        log("Import: " + title + " har ingen poster i pakken og importeres tom");
        importLog_ = std::string(trimRight(importLog_)) + "\r\n0 " + title + " - ingen poster i pakken";
        return true;
    }

    // The part's records written one at a time as the file gives them. False when the import
    // stops: told here, unless the file could not be read through (the caller tells it).
    bool writePart(int g, const std::string& fileName, const CheckedDataFile& part, DataFileImport& file) {
        const std::string title(trim(form_.group(g).groupTitle));
        const std::int32_t total = part.recordCount;
        host_.progressStart();
        host_.progressPhase(decimal(total) + " dataposter importeres til " + title, " fra: " + fileName);
        log(decimal(total) + " dataposter importeres til " + title + " fra: " + fileName);
        WrittenPart written;
        written.group = g;
        if (part.hasForwardLinks) written.asParent.reserve(static_cast<std::size_t>(total));
        if (part.hasBackLinks) written.asChild.reserve(static_cast<std::size_t>(total));
        bool stored = true;
        bool inStep = true;
        std::int32_t r = 0;
        FieldValues values;
        bool ok = file.eachRecord([&](const ImportedRecord& record) {
            ++r;
            for (std::size_t k = 0; k < record.values.size() && k < kMaxFields; ++k) values.at(static_cast<int>(k) + 1) = record.values[k];
            stored = appendToDatabaseBeingBuilt(store_, g, values, fieldCount(g));
            if (!stored) return false;
            // The part held records before its file came in (a part listed twice): the file's
            // record r is not the part's record r. Said once; every record is kept.
            if (inStep && store_.cursors.at(g).seq != r) {
                WARN("Sekvensfejl ved skrivning af databasepost");
                inStep = false;
            }
            const std::int32_t block = store_.cursors.at(g).currentPost;
            if (part.hasForwardLinks) written.asParent.push_back({block, record.forwardRef, record.forwardCount});
            if (part.hasBackLinks) written.asChild.push_back({block, record.backRef, record.backNumber});
            if (r % 256 == 0 || r == total) host_.progressStep(r, total);
            return true;
        });
        if (ok && part.hasBackLinks) {
            const int parentGroup = -form_.group(g).groupLink;
            const std::string parentTitle =
                parentGroup >= 1 && parentGroup <= kMaxGroups ? std::string(trim(form_.group(parentGroup).groupTitle)) : "";
            host_.progressPhase("Nu krydslinkes til " + title, " fra: " + parentTitle);
            log("Nu krydslinkes til " + title + " fra: " + parentTitle);
            ok = stored = linkChildren(written);
        }
        host_.progressEnd();
        if (!ok) {
            if (!stored) WARN("Fejl ved skrivning af databasen - importen opgives");
            made_.reported = made_.reported || !stored;
            return false;
        }
        if (part.hasForwardLinks) parent_ = std::move(written);
        return true;
    }

    // The links between a child part and the parent part imported just before it: each child
    // names its parent's block, each parent its first child's block. A reference outside the
    // parts, or a child part without its parent part, links nothing and is logged.
    bool linkChildren(const WrittenPart& child) {
        const int link = form_.group(child.group).groupLink;
        const bool parentImported = link < 0 && parent_.group == -link;
        LinkBatches links(store_.database);
        // Each record of `from` links the block of the record of `to` that its reference names;
        // `named` says what the reference names in the log ("post", "underpost").
        auto linkEach = [&](const std::vector<WrittenRecord>& from, const std::vector<WrittenRecord>& to,
                            std::string_view named) {
            const auto count = static_cast<std::int32_t>(to.size());
            for (std::size_t i = 0; i < from.size(); ++i) {
                const WrittenRecord& record = from[i];
                std::int32_t target = 0;
                if (record.ref >= 1 && record.ref <= count) {
                    target = to[static_cast<std::size_t>(record.ref - 1)].block;
                } else if (record.ref != 0) {
                    log("Import: post " + decimal(static_cast<std::int32_t>(i + 1)) + " henviser til " +
                        std::string(named) + " " + decimal(record.ref) + ", som ikke findes - den er ikke l\xE6nket");
                }
                if (!links.add({record.block, target, target == 0 ? 0 : record.number})) return false;
            }
            return true;
        };
        const std::vector<WrittenRecord> noParents;
        if (!linkEach(child.asChild, parentImported ? parent_.asParent : noParents, "post")) return false;
        if (parentImported && !linkEach(parent_.asParent, child.asChild, "underpost")) return false;
        return links.flush();
    }

    // Cross links gathered and written kLinkBatch at a time, in the order they were added.
    class LinkBatches {
    public:
        explicit LinkBatches(OpenDatabase& database) : database_(database) { links_.reserve(kLinkBatch); }
        bool add(const CrossLink& link) {
            links_.push_back(link);
            return links_.size() < kLinkBatch || flush();
        }
        bool flush() {
            const bool written = links_.empty() || writeCrossLinks(database_, links_).ok();
            links_.clear();
            return written;
        }

    private:
        OpenDatabase& database_;
        std::vector<CrossLink> links_;
    };

    const PackageChoice& choice_;
    PackageImportHost& host_;
    ImportedPackage& made_;            // what the import made so far, for the window half
    const FormDefinition& form_;
    StoreState& store_;
    const std::string programName_;
    const OneBasedArray<std::string, kMaxGroups> partIds_;
    ZipPackage zip_;
    std::optional<ZipSource> zipSource_;
    std::optional<FolderSource> folderSource_;
    std::string sourceDescription_;
    std::string packageNumber_;
    std::string period_;               // the period of the new transcription's documentation
    std::vector<std::string> labels_;  // line 1 of the documentation file
    std::vector<std::string> values_;  // line 2
    FieldValues docValues_;            // the documentation record being built, by field
    FieldValues checkedDocumentation_; // what the data files' check lines are compared with (they never change docValues_)
    int settled_ = 0;                  // documentation fields settled so far, in field order
    std::vector<UserBlock> users_;
    UserBlock* open_ = nullptr;        // the user block taking columns (none: the walk matches fields)
    int idField_ = 0;                  // the user field of the id
    std::string partText_;
    int partListPosition_ = 0;
    int sourcePosition_ = 0;
    int remarkPosition_ = 0;
    std::string importLog_;
    bool schema_ = false;              // group 1 has a "Del" field: census parts, named by the number
    WrittenPart parent_;               // the last parent part written in this import
};

}  // namespace

std::string ImportedPackage::passingPath() const { return packageFolder + importNumber + std::string(kPassingSuffix) + ".vdb"; }

std::string ImportedPackage::finalPath() const { return packageFolder + importNumber + ".vdb"; }

bool readAndWritePackage(const PackageImportSettings& settings, PackageImportHost& host, const PackageChoice& choice,
                         ImportedPackage& made) {
    made = ImportedPackage{};
    PackageImportRun run(settings, host, choice, made);
    return run.run();
}

}  // namespace vurn
