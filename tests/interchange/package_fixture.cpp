/*
 * Builds a small church-register transcription in memory and serves it to the package export, and
 * reads a finished zip back for comparison. The constructor parses the definition text into
 * `form`, then fills the settings, the profile and the records that the export callbacks answer
 * from. `exportTo` passes the fixture itself as both source and progress receiver, so changes a
 * test makes to the public fields beforehand show in the next export. `readZip` is independent of
 * the fixture and collects the members into plain values.
 */
#include "interchange/package_fixture.h"

#include "app/definition/definition_reader.h"
#include "core/cp1252.h"
#include "interchange/package_input.h"
#include "support/temp_folder.h"

namespace vurn::test {

std::string registerDefinitionText() {
    // Literals such as "D\xC3\xA5" "b" are split because a hex escape takes every hex digit that
    // follows; joined, the b would become part of the escape.
    const std::string utf8 =
        "VURN_reg for kirkeb\xC3\xB8ger;Kirkebog;;;;Definition 1.0 - 2025\r\n"
        "Skema;Nr;Ledetekst;Type;L\xC3\xA6ngde;Obligatorisk;Tabel;N\xC3\xB8gleord;Layout;Kolonnenavn;Alternativt kolonnenavn\r\n"
        "Hovedvinduet;1;Indtastningsnr.;;8;Ja;;ZRV;   1 150  48;Indtastningsnr\r\n"
        "Hovedvinduet;2;Dele;;200;Ja;;Dele;;Kirkebog;Dele\r\n"
        "Hovedvinduet;3;Eksporteret;;40;;;Eksporttidspunkt;;Eksporttidspunkt\r\n"
        "D\xC3\xA5" "b (efter 1814);1;L\xC3\xB8" "benr.;Tal     ;6;;Ja;Auto;;L\xC3\xB8" "be nr.\r\n"
        "D\xC3\xA5" "b (efter 1814);2;D\xC3\xA5" "bsdato;Dato    ;0;Ja;Ja;;;D\xC3\xA5" "bsdato\r\n"
        "D\xC3\xA5" "b (efter 1814);3;Barnets navn;;60;Ja;Ja;Abc:01;;Navn\r\n"
        "D\xC3\xA5" "b (efter 1814);4;Forrige navn;;60;;;Kopi:   3prev;;-Forrige navn\r\n"
        "D\xC3\xA5" "b (efter 1814);5;Bem\xC3\xA6rkninger;Tekst   ;500;;;Bem;;Bem\xC3\xA6rkninger\r\n"
        "Bruger;0;Brugere;-USER-\r\n"
        "Bruger;1;Bruger-id;;6;Ja;;UserID;;UserID;Bruger ID\r\n"
        "Bruger;2;Navn;;40;Ja;;Navn;;Navn\r\n"
        "Bruger;3;Adresse;;60;;;;;Adresse\r\n"
        "Dok;0;Dokumentation;-DOC-\r\n"
        "Dok;1;Indtastningsnr.;;8;Ja;;DocID;;Indtastningsnr\r\n"
        "Dok;2;Dele;;200;Ja;;Dele;;Dele\r\n"
        "Dok;3;Sogn;;40;Ja;;Sogn;;Sogn\r\n"
        "Dok;4;Periode;;9;Ja;;Periode;;Periode\r\n"
        "Dok;5;Indtaster;;6;Ja;;UserID;;Indtaster\r\n"
        "Dok;6;Korrekturl\xC3\xA6ser;;6;;;CorrID;;Korrekturl\xC3\xA6ser\r\n"
        "Dok;7;Indtastningsdato;Dato    ;0;;;;;Indtastningsdato\r\n"
        "Dok;8;Brug dags dato;;3;;;Now;;-Dags dato\r\n"
        "Dok;9;Eksporteret;;40;;;Eksporttidspunkt;;Eksporttidspunkt\r\n"
        "Dok;10;Kildebem\xC3\xA6rkninger;Tekst   ;1000;;;Kildebem;;Kildebem\xC3\xA6rkninger\r\n"
        "Dok;11;Datamappe;;200;;;Sti;;Datamappe\r\n";
    return utf8ToCp1252(utf8);
}

PackageFixture::PackageFixture() {
    const Status read = readDefinition(registerDefinitionText(), "VURN_reg", form);
    if (!read.ok()) throw std::runtime_error("the fixture's definition: " + read.message());
    // `settings` holds a pointer to this object's `form`, and the log callback below captures
    // `this`, so a copied fixture would still refer to the original.
    settings.form = &form;
    settings.number = "K1234";
    settings.documentation.at(1) = "K1234";
    settings.documentation.at(2) = "D\xE5" "b";
    settings.documentation.at(3) = "Ribe";
    settings.documentation.at(4) = "1814 - 1835";
    // Eleven characters, while the definition gives Periode a length of 9; the tests that import
    // the package set "1814-1835" instead.
    settings.documentation.at(5) = "AMB";
    settings.documentation.at(7) = "12 maj 2020";
    settings.documentation.at(10) = "C:\\arkiv \"gammel\"\r\nlinje 2";
    settings.documentation.at(11) = "/data";
    settings.programStamp = "VURN_reg 3.12 - 3. oktober 2013";
    settings.editionSuffix = "XY";
    settings.partIds.at(2) = "dab";
    settings.currentYear = 2026;
    settings.time = ExportTime{2026, 12, 31, 9, 5};
    settings.log = [this](const std::string& line) { logLines.push_back(line); };
    profiles["AMB"] = {{1, "AMB"}, {2, "Anna Berg"}, {3, "Ribe"}};
    records[1] = {{{1, "k1234"}, {2, "D\xE5" "b"}}};
    // Fields left out of a record read as empty. The values include quotes, a backslash, a
    // semicolon, a leading digit and a leading hyphen, which the export has to escape or mark.
    records[2] = {
        {{1, "1"}, {2, "3 okt 1801"}, {3, "Maren \"Lille\" Hansdatter"}, {4, "---"}},
        {{1, "2"}, {2, "\xE5r 1802"}, {3, "12a"}, {5, "a\\b;c"}},
        {{1, "3"}, {3, "-x"}},
    };
}

ExportOutcome PackageFixture::exportTo(const std::filesystem::path& target, bool zip) {
    return exportPackage(settings, *this, *this, programPath(target), zip);
}

// Returns false for an unknown id and leaves `values` as it was; otherwise the array is cleared
// first, so nothing from an earlier profile remains.
bool PackageFixture::userProfile(const std::string& id, FieldValues& values) {
    const auto found = profiles.find(id);
    if (found == profiles.end()) return false;
    values.fill(std::string());
    for (const auto& [f, value] : found->second) values.at(f) = value;
    return true;
}

std::int32_t PackageFixture::recordCount(int group) {
    const auto found = records.find(group);
    return found == records.end() ? 0 : static_cast<std::int32_t>(found->second.size());
}

Status PackageFixture::readRecord(int group, std::int32_t seq, FieldValues& values, std::int32_t& crossLinkSeq) {
    crossLinkSeq = 0;
    // Tested before the lookup, so the chosen failure wins even for a record that doesn't exist.
    // Numbers start at 1, so a `failRecord` of 0 matches none of them.
    if (group == failGroup && seq == failRecord) return Status::ioError(5, "read failed");
    const auto found = records.find(group);
    if (found == records.end() || seq < 1 || seq > static_cast<std::int32_t>(found->second.size())) {
        return Status::notFound("no such record");
    }
    values.fill(std::string());
    for (const auto& [f, value] : found->second[static_cast<std::size_t>(seq - 1)]) values.at(f) = value;
    // The count is checked first because `operator[]` on the map would insert a zero link for a
    // record without one.
    if (group == 2 && crossLinks.count(seq) != 0) crossLinkSeq = crossLinks[seq];
    return Status::okStatus();
}

ZipContents readZip(const std::filesystem::path& path) {
    ZipContents contents;
    ZipPackage package;
    // Each early return leaves `readable` false, though the comment and the members loaded so far
    // stay in the result.
    if (!package.open(programPath(path)).ok()) return contents;
    contents.comment = package.comment();
    for (const ZipEntry& entry : package.entries()) {
        MemberBuffer member;
        if (!package.load(entry.name, member).ok()) return contents;
        // The DOS date sits in the upper 16 bits, with the month in its bits 5 to 8, hence the
        // shift by 21. For 31 December 2026 the upper half is 0x5D9F, which gives 12.
        contents.members.push_back(ZipMember{entry.name, member.bytes, static_cast<int>((entry.dosDate >> 21) & 0xF)});
    }
    contents.readable = true;
    return contents;
}

}  // namespace vurn::test
