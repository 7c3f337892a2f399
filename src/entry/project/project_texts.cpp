/*
 * Joins fixed Danish texts with the caller's values into captions, questions and messages, and
 * derives database paths and user ids. The functions keep no state; unusedUserId learns which ids
 * exist only through its callback. Numbers and paths may arrive blank-padded and are trimmed
 * before joining, except in extractedPostsText. Danish letters are written as Latin-1 bytes, and
 * kCR parts the lines.
 */
#include "entry/project/project_texts.h"

#include "core/case_conversion.h"
#include "core/text.h"

namespace vurn {

std::string transcriptionCaption(std::string_view lead, std::string_view number, std::string_view parish,
                                 std::string_view period) {
    return std::string(lead) + std::string(trimRight(number)) + kCR + std::string(trimRight(parish)) + kCR +
           std::string(trimRight(period));
}

std::string readyForEntryStatus(std::string_view number) {
    return "Nu kan du indtaste data til " + std::string(trim(number)) + kCR +
           " eller v\xE6lge en anden indtastning ved tryk p\xE5 Dokumentation";
}

std::string parishListVersion(std::string_view firstLine) {
    const std::string_view line = firstLine.substr(0, 100);
    // The separators are tried by rank, not by position: "a,b;c,d" gives "c,d", because the
    // semicolon wins over the later comma. A separator that ends the line gives an empty version.
    for (const char separator : {';', '\t', ','}) {
        const std::size_t at = line.rfind(separator);
        if (at != std::string_view::npos) return std::string(line.substr(at + 1));
    }
    return std::string(line);
}

std::string transcriptionDatabasePath(std::string_view dataFolder, std::string_view number) {
    // No separator is added: "/data/" and "K1845  " give "/data/K1845.vdb", while "/data" would
    // give "/dataK1845.vdb".
    return std::string(trimRight(dataFolder)) + std::string(trim(number)) + ".vdb";
}

std::string missingDatabaseQuestion(std::string_view path, std::string_view number, const DocumentedData& data) {
    const std::string name(trim(number));
    std::string says;
    if (data.recordCount > 0) says = "der er indtastet " + decimal(data.recordCount) + " poster";
    if (!data.exportTime.empty()) {
        // The joining words appear only when a record count came first; with neither clause, the
        // whole sentence drops out of the question.
        says += (says.empty() ? "" : ", og at ") + std::string("den er eksporteret ") + data.exportTime;
    }
    const std::string documentation = says.empty() ? "" : "Dokumentationen af " + name + " siger, at " + says + "." + kCR;
    const std::string copies = data.backupCopies ? std::string("Der ligger sikkerhedskopier af den i mappen.") + kCR : "";
    return "Databasen " + std::string(trim(path)) + " findes ikke." + kCR + documentation + copies + "Jeg opretter ikke en ny, tom database i dens sted." + kCR + kCR +
           "Ja: v\xE6lg en sikkerhedskopi, der kan genskabe den" + kCR + "Nej: udpeg den mappe, hvor " + name +
           ".vdb ligger" + kCR + "Annuller: tilbage til startsiden";
}

std::string databaseNotInFolderMessage(std::string_view folder, std::string_view number) {
    return "Der er ingen " + std::string(trim(number)) + ".vdb i " + std::string(trim(folder)) +
           " - databasen er ikke fundet";
}

bool isUsableTranscriptionNumber(std::string_view number) {
    const std::string_view name = trim(number);
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        // The cast matters where char is signed: there the Latin-1 byte 0xE5 is negative, and
        // without the cast the letter would be refused as a control character.
        if (static_cast<unsigned char>(c) < 32) return false;
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    return true;
}

std::string unusableNumberMessage(std::string_view number) {
    return "Indtastningsnummeret " + std::string(trim(number)) + " kan ikke bruges som navn p\xE5 en fil i datamappen";
}

std::string missingFieldMessage(int field, std::string_view label) {
    std::string number = decimal(field);
    if (number.size() < 2) number = " " + number;
    return "Manglende obligatoriske data - felt nr. " + number + " - " + fixedWidth(label, 80);
}

std::string extractedPostsText(std::int32_t first, std::int32_t last, std::int32_t count, std::string_view partLabel,
                               std::string_view number) {
    const std::string inTranscription = " i indtastningen " + std::string(number);
    // A run that leaves out posts at either end is named by its numbers, even a run of one; past
    // this test the count alone decides the wording.
    if (first > 1 || last < count) {
        return "Posterne mellem nr. " + decimal(first) + " og nr. " + decimal(last) + " i " + std::string(partLabel) +
               inTranscription;
    }
    if (count == 1) return "Den ene post med " + std::string(partLabel) + inTranscription;
    return "Alle " + decimal(count) + " poster med " + std::string(partLabel) + inTranscription;
}

std::string userIdFromName(std::string_view name) {
    std::string rest = fixedWidth(name, 30);
    std::string id;
    for (int k = 0; k < 3 && !isBlank(rest); ++k) {
        id += rest[0];
        const std::size_t blank = rest.find(' ');
        // Drops the word just used and the blanks after it. A leading blank counts as a word of
        // its own, so " Anna Berg" gives " AB   ". The new string is built before rest is
        // replaced, because the view points into rest.
        rest = blank == std::string::npos ? std::string() : std::string(trimLeft(std::string_view(rest).substr(blank)));
    }
    CAPS(id);
    return fixedWidth(id, 6);
}

std::string unusedUserId(std::string_view id, const std::function<bool(const std::string&)>& taken) {
    const std::string base(trimRight(id));
    if (!taken(fixedWidth(base, 6))) return fixedWidth(base, 6);
    for (int n = 2; n < 100000; ++n) {
        const std::string digits = decimal(n);
        if (digits.size() >= 6) break;
        // The base gives way to the digits: "ABCDEF" becomes "ABCDE2", and from 10 on "ABCD10".
        const std::string variant = fixedWidth(base.substr(0, 6 - digits.size()) + digits, 6);
        if (!taken(variant)) return variant;
    }
    return fixedWidth("", 6);
}

}  // namespace vurn
