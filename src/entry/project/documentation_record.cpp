#include "entry/project/documentation_record.h"

#include <algorithm>

#include "core/number_text.h"
#include "entry/rules/field_frame.h"

namespace vurn {

DocItem documentationPageItem(std::string_view k) {
    if (startsWith(k, "C &I")) return DocItem::IdCode;
    if (startsWith(k, "Skema ") || keywordIs(k, "Dele") || keywordIs(k, "Del")) return DocItem::SourceForm;
    if (keywordIs(k, "Periode")) return DocItem::Periode;
    if (keywordIs(k, "C HMB KMB")) return DocItem::BookKind;
    if (keywordIs(k, "Arkivsignatur")) return DocItem::Arkivsignatur;
    if (keywordIs(k, "Amt")) return DocItem::Amt;
    if (keywordIs(k, "Herred")) return DocItem::Herred;
    if (keywordIs(k, "Sogn")) return DocItem::Sogn;
    if (startsWith(k, "Kildebem")) return DocItem::Kildebem;
    if (startsWith(k, "Indtasterbem")) return DocItem::Indtasterbem;
    if (keywordIs(k, "Eksporttidspunkt")) return DocItem::Eksporttidspunkt;
    return DocItem::None;
}

DocItem groupOneItem(std::string_view k) {
    if (startsWith(k, "ZRV ")) return DocItem::TranscriptionNumber;
    if (keywordIs(k, "Sogn")) return DocItem::Sogn;
    if (keywordIs(k, "Herred")) return DocItem::Herred;
    if (keywordIs(k, "Amt")) return DocItem::Amt;
    if (startsWith(k, "C HMB KMB") || startsWith(k, "Skema ")) return DocItem::BookKind;
    if (keywordIs(k, "Periode")) return DocItem::Periode;
    if (keywordIs(k, "Arkivsignatur")) return DocItem::Arkivsignatur;
    if (keywordIs(k, "Dele") || keywordIs(k, "Del")) return DocItem::SourceForm;
    if (startsWith(k, "C &I")) return DocItem::IdCode;
    if (startsWith(k, "Kildebem")) return DocItem::Kildebem;
    if (startsWith(k, "Indtasterbem")) return DocItem::Indtasterbem;
    if (keywordIs(k, "Eksporttidspunkt")) return DocItem::Eksporttidspunkt;
    return DocItem::None;
}

std::string* itemText(DocumentationRecord& record, DocItem item) {
    switch (item) {
        case DocItem::IdCode: return &record.IdCode;
        case DocItem::SourceForm: return &record.SourceForm;
        case DocItem::Periode: return &record.Periode;
        case DocItem::BookKind: return &record.BookKind;
        case DocItem::Arkivsignatur: return &record.Arkivsignatur;
        case DocItem::Amt: return &record.Amt;
        case DocItem::Herred: return &record.Herred;
        case DocItem::Sogn: return &record.Sogn;
        case DocItem::Kildebem: return &record.Kildebem;
        case DocItem::Indtasterbem: return &record.Indtasterbem;
        case DocItem::Eksporttidspunkt: return &record.Eksporttidspunkt;
        case DocItem::None:
        case DocItem::TranscriptionNumber: break;
    }
    return nullptr;
}

bool documentationGives(const GroupDefinition& docGroup, DocItem item) {
    if (item == DocItem::TranscriptionNumber) return true;
    for (int f = 1; f <= std::min(docGroup.fieldCount, kMaxFields); ++f) {
        const std::string& keyword = docGroup.fields.at(f).keyword;
        if (documentationPageItem(keyword) == item) return true;
        if (item == DocItem::BookKind && startsWith(keyword, "Skema ")) return true;
    }
    return false;
}

bool isPostCountKeyword(std::string_view keyword) { return startsWith(fixedWidth(keyword, 50), "Poster "); }

DocumentedData documentedData(const GroupDefinition& docGroup, const FieldValues& values) {
    DocumentedData data;
    for (int f = 1; f <= std::min(docGroup.fieldCount, kMaxFields); ++f) {
        const std::string& keyword = docGroup.fields.at(f).keyword;
        const std::string_view value = trim(values.at(f));
        if (isPostCountKeyword(keyword)) {
            data.recordCount = std::max<std::int32_t>(readInteger(value).value_or(0), 0);
        } else if (keywordIs(keyword, "Eksporttidspunkt")) {
            data.exportTime = std::string(value);
        }
    }
    return data;
}

std::string withCensusHyphen(std::string_view value) {
    if (!startsWith(value, "CEN1")) return std::string(value);
    std::string hyphened = "CEN-" + std::string(value.substr(3));
    hyphened.resize(value.size());
    return hyphened;
}

namespace {
std::size_t imageRootEnd(std::string_view folder) {
    const std::size_t windows = folder.find("\\data\\");
    const std::size_t local = folder.find("/data/");
    return std::min(windows, local);
}
}  // namespace

std::string imageRootOf(std::string_view folder) {
    const std::size_t data = imageRootEnd(folder);
    if (data == std::string_view::npos) return std::string(folder);
    return std::string(folder.substr(0, data + 6));
}

bool hasImageRoot(std::string_view folder) { return imageRootEnd(folder) != std::string_view::npos; }

std::string versionBeforeDash(std::string_view version) {
    const std::size_t dash = version.find('-');
    if (dash == std::string_view::npos) return std::string(version);
    return std::string(version.substr(0, dash)) + std::string(version.size() - dash, ' ');
}

}  // namespace vurn
