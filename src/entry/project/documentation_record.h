#pragma once
// DocumentationRecord: the documentation of the current transcription as the documentation
// lookup found it last, and the keywords by which documentation items find their fields: the
// fields of the documentation page that fill each item, and the fields of group 1
// ("Hovedvinduet") that repeat an item and are kept in step with it when a transcription is
// opened. Texts are blank-padded cp1252.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "core/text.h"
#include "store/store_state.h"

namespace vurn {

struct DocumentationRecord {
    std::string IdCode = fixedWidth("", 6);             // 6: the source's code ("C &I" field)
    std::string SourceForm = fixedWidth("", 200);       // 200: the census form or the parts text; "???" when not found
    std::string Periode = fixedWidth("", 20);           // 20: period of years
    std::string BookKind = fixedWidth("", 20);          // 20: register kind code
    std::string Arkivsignatur = fixedWidth("", 20);     // 20: archive signature
    std::string Amt = fixedWidth("", 30);               // 30: county
    std::string Herred = fixedWidth("", 30);            // 30: hundred
    std::string Sogn = fixedWidth("", 100);             // 100: parish
    std::string Kildebem = fixedWidth("", 2000);        // 2000: source remarks
    std::string Indtasterbem = fixedWidth("", 2000);    // 2000: transcriber remarks
    std::string Eksporttidspunkt = fixedWidth("", 40);  // 40: time of the last export
};

// The items of the record, and the transcription number that group 1 also repeats.
enum class DocItem {
    None,
    TranscriptionNumber,
    IdCode,
    SourceForm,
    Periode,
    BookKind,
    Arkivsignatur,
    Amt,
    Herred,
    Sogn,
    Kildebem,
    Indtasterbem,
    Eksporttidspunkt,
};

// The item a field of the documentation page fills (the lookup), by its 50-character keyword:
// "C &I..." IdCode; "Skema ...", "Dele", "Del" SourceForm; "Periode"; "C HMB KMB" BookKind;
// "Arkivsignatur"; "Amt"; "Herred"; "Sogn"; "Kildebem..."; "Indtasterbem..."; "Eksporttidspunkt".
DocItem documentationPageItem(std::string_view keyword);

// The item a field of group 1 repeats (the opening of a transcription), the first that applies:
// "ZRV ..." the transcription number; "Sogn"; "Herred"; "Amt"; "C HMB KMB..." and "Skema ..."
// BookKind; "Periode"; "Arkivsignatur"; "Dele" and "Del" SourceForm; "C &I..." IdCode;
// "Kildebem..."; "Indtasterbem..."; "Eksporttidspunkt".
DocItem groupOneItem(std::string_view keyword);

// The record's text of an item (None and TranscriptionNumber have none: nullptr).
std::string* itemText(DocumentationRecord& record, DocItem item);

// Whether the documentation page (the fields of docGroup) gives `item` a value: a field fills it
// (documentationPageItem), or, for the BookKind, a census form field ("Skema ...") from which the
// form type takes it. The transcription number is always given. A definition whose
// documentation keeps no export time (no "Eksporttidspunkt" field) gives no Eksporttidspunkt:
// the record's slot says nothing of the transcription then, and group 1's "Eksporteret" is the
// only place the time of its last export is kept.
bool documentationGives(const GroupDefinition& docGroup, DocItem item);

// The documentation field that counts the transcription's records ("Antal poster"): its keyword
// is "Poster", alone or followed by a blank and more ("Poster", "Poster x"; not "Posterne").
bool isPostCountKeyword(std::string_view keyword);

// What a stored documentation record says of its transcription's data: the count its "Poster"
// field holds (0 when blank or not a number) and the time of its last export ("Eksporttidspunkt",
// trimmed; empty when it was never exported). A record that counts records or was exported
// belongs to a transcription whose database holds data: "Poster" 7 -> holdsData(); "Poster"
// blank and never exported -> a transcription with nothing typed yet.
struct DocumentedData {
    std::int32_t recordCount = 0;
    std::string exportTime;
    bool backupCopies = false;  // backup copies of the database lie in the data folder: an exit saved it
    bool holdsData() const { return recordCount > 0 || !exportTime.empty() || backupCopies; }
};
DocumentedData documentedData(const GroupDefinition& docGroup, const FieldValues& values);

// A census form value gets its hyphen: "CEN1801  " -> "CEN-1801 ". The width stays (the last
// character drops off; values are blank-padded). Any other value is returned as it is.
std::string withCensusHyphen(std::string_view value);

// An image root folder is cut after its first "\data\" (or "/data/" on this system):
// "D:\a\data\b\c" -> "D:\a\data\", "/home/ao/data/b" -> "/home/ao/data/". hasImageRoot tells
// whether the folder has one.
std::string imageRootOf(std::string_view folder);
bool hasImageRoot(std::string_view folder);

// A version text cut at its first "-" (blanks from there on): "3.12 - 3. oktober" -> "3.12 ".
std::string versionBeforeDash(std::string_view version);

}  // namespace vurn
