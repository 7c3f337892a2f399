#include "interchange/package_parts.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "interchange/package_format.h"
#include "store/base_io.h"
#include "store/link_words.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// The links are written a batch at a time, so that they are never all held at once.
constexpr std::size_t kLinkBatch = 4096;
// The most characters an edition puts behind a register member's part id ("A", "B", "--").
constexpr std::size_t kLongestEditionSuffix = 2;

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

// Group 1 has a "Del" field: the census parts, whose data files the number names.
bool groupOneHasParts(const FormDefinition& form) {
    const GroupDefinition& main = form.group(1);
    for (int f = 1; f <= main.fieldCount; ++f) {
        if (sameText(main.fields.at(f).keyword, "Del")) return true;
    }
    return false;
}

}  // namespace

PackageParts::PackageParts(const PackageImportSettings& settings, PackageImportHost& host, ImportedPackage& made,
                           PackageSource& source, PackagePartsSetting setting)
    : host_(host), made_(made), form_(*settings.form), store_(*settings.store), partIds_(settings.partIds),
      source_(source), setting_(std::move(setting)), schema_(groupOneHasParts(form_)) {}

std::int32_t PackageParts::fieldCount(int g) const {
    if (g < 1 || g > std::min(form_.groupCount, kMaxGroups)) return 0;
    return std::clamp(form_.group(g).fieldCount, 0, kMaxFields);
}

// The group whose title the token names: its first m characters, m the token's length and one
// (a blank after it), at most 12; else the group whose name the export writes in the part list
// is the token ("Dåb" of the title "Dåb(efter 1891)").
int PackageParts::groupOfToken(const std::string& token) const {
    const int last = std::min<int>(form_.dataGroupCount, kMaxGroups);
    const std::size_t m = std::min<std::size_t>(trim(token).size() + 1, 12);
    for (int g = 2; g <= last; ++g) {
        if (fixedWidth(form_.group(g).groupTitle, m) == fixedWidth(token, m)) return g;
    }
    for (int g = 2; g <= last; ++g) {
        if (partListName(form_.group(g).groupTitle) == trim(token)) return g;
    }
    return 0;
}

// The names a part's data file may have, in the order they are tried. A register part's zip
// member carries the exporting edition's characters behind its part id ("Rb1dabB.csv" from
// VURN_regB, "Rg1dab.csv" from VURN_reg); single files and packages of earlier versions have none.
std::vector<std::string> PackageParts::dataFileNames(int group, const ImportedPartName& name) const {
    const std::string& number = setting_.packageNumber;
    const std::string id(trim(partIds_.at(group)));
    if (schema_) {
        return {number + ".csv", number + "cen.csv", number + "fk.csv", number + "fb.csv", number + id + ".csv"};
    }
    const std::string code = name.fileCode.empty() ? id : name.fileCode;
    const std::string year = periodYear(setting_.period) < 1892 ? "91" : "92";
    std::vector<std::string> names = {number + code + ".csv", number + code + year + ".csv"};
    const std::string stem = caps(number + code);
    for (const std::string& member : setting_.memberNames) {
        const std::string file = fileNameOf(member);
        if (file.size() <= stem.size() + 4 || file.size() > stem.size() + kLongestEditionSuffix + 4) continue;
        if (caps(file.substr(0, stem.size())) == stem && lowcase(file.substr(file.size() - 4)) == ".csv") {
            names.push_back(file);
        }
    }
    return names;
}

bool PackageParts::failPart(const std::string& token) {
    WARN("Importen af \"" + std::string(trim(token)) + "\" mislykkedes");
    made_.reported = true;
    return false;
}

bool PackageParts::importPart(const ImportedPartName& name, std::string& importLog) {
    const int g = groupOfToken(name.token);
    if (g == 0) return failPart(name.token);
    const std::vector<std::string> names = dataFileNames(g, name);
    const std::optional<std::string> found = source_.find(names);
    if (!found && schema_ && source_.holdsAny(names)) return emptyPart(g, importLog);
    if (!found) {
        if (setting_.zip) {
            WARN("Filen " + names.front() + " mangler i pakken");
            return false;
        }
        WARN("Jeg kan ikke finde filen: " + names.front() + "\rDen er n\xF8" "dvendig for en korrekt import");
        return failPart(name.token);
    }
    lastFile_ = *found;
    const std::unique_ptr<PackageStream> stream = source_.stream(*found);
    DataFileRequest request;
    request.form = &form_;
    request.group = g;
    request.number = setting_.packageNumber;
    request.name = *found;
    request.documentation = &setting_.checkedDocumentation;
    request.log = [this](const std::string& line) { host_.log(line); };
    DataFileImport file(request, *stream);
    CheckedDataFile part;
    if (!file.check(part) || !writePart(g, *found, part, file)) {
        if (file.sourceFault().ok()) return false;
        tellUnreadable(*found, file.sourceFault());
        return failPart(name.token);
    }
    const std::string title(trim(form_.group(g).groupTitle));
    importLog = std::string(trimRight(importLog)) + "\r\n" + decimal(static_cast<long long>(part.recordCount)) + " " +
                title + " fra: " + *found;
    if (part.dateErrors > 0) {
        importLog += "\r\n" + decimal(part.dateErrors) + " datoer er bevaret som de stod - se logfilen";
    }
    return true;
}

// A data file the package holds but that cannot be read through.
void PackageParts::tellUnreadable(const std::string& file, const Status& fault) {
    WARN((setting_.zip ? "Error calling unzReadCurrentFile\r" : "") + fault.message());
    WARN("Jeg kan ikke finde filen: " + file + "\rDen er n\xF8" "dvendig for en korrekt import");
}

// A census part that held no records when the package was made has no data file: the export
// names the first part's file after the number alone, and a part of its own only when there is
// a second. The part comes in empty.
bool PackageParts::emptyPart(int g, std::string& importLog) {
    const std::string title(trim(form_.group(g).groupTitle));
    host_.log("Import: " + title + " har ingen poster i pakken og importeres tom");
    importLog = std::string(trimRight(importLog)) + "\r\n0 " + title + " - ingen poster i pakken";
    return true;
}

// The part's records written one at a time as the file gives them. False when the import stops:
// told here, unless the file could not be read through (the caller tells it).
bool PackageParts::writePart(int g, const std::string& fileName, const CheckedDataFile& part, DataFileImport& file) {
    const std::string title(trim(form_.group(g).groupTitle));
    const std::int32_t total = part.recordCount;
    host_.progressStart();
    host_.progressPhase(decimal(total) + " dataposter importeres til " + title, " fra: " + fileName);
    host_.log(decimal(total) + " dataposter importeres til " + title + " fra: " + fileName);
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
        host_.log("Nu krydslinkes til " + title + " fra: " + parentTitle);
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

// The links between a child part and the parent part imported just before it: each child names
// its parent's block, each parent its first child's block. A reference outside the parts, or a
// child part without its parent part, links nothing and is logged.
bool PackageParts::linkChildren(const WrittenPart& child) {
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
                host_.log("Import: post " + decimal(static_cast<std::int32_t>(i + 1)) + " henviser til " +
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

}  // namespace vurn
