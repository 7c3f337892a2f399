#include "app/definition/definition_reader.h"

#include "app/definition/edition_files.h"
#include "app/definition/separated_file.h"
#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kGroupNameWidth = 40;
constexpr std::size_t kTitleWidth = 60;
constexpr std::size_t kCaptionWidth = 40;
constexpr std::size_t kVersionWidth = 40;
constexpr std::size_t kListTextWidth = 200;
constexpr std::size_t kListCodeWidth = 20;
constexpr std::size_t kNameWordsWidth = 400;
constexpr std::size_t kSexWordsWidth = 100;
constexpr char kQuote = '"';

// The item's text: a leading double quote removed and the text cut at the next one.
std::string unquotedLead(std::string_view text) {
    if (!text.empty() && text[0] == kQuote) text.remove_prefix(1);
    return std::string(text.substr(0, text.find(kQuote)));
}

// The title of the definition: the text before the first comma when a comma stands after the
// first character and before the first semicolon, else the text before the first semicolon;
// "VURN for ???" when the line has no semicolon.
std::string definitionTitle(std::string_view line) {
    const std::size_t semicolon = line.find(';');
    if (semicolon == std::string_view::npos) return "VURN for ???";
    const std::size_t comma = line.find(',');
    const std::size_t end = (comma != std::string_view::npos && comma > 0 && comma < semicolon) ? comma : semicolon;
    return unquotedLead(line.substr(0, end));
}

// The item just before the first run of four separators.
std::string formTitle(std::string_view line, char separator) {
    const std::size_t run = line.find(std::string(4, separator));
    const std::size_t before = run == 0 ? std::string_view::npos : line.rfind(separator, run - 1);
    const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
    return unquotedLead(line.substr(start, run - start));
}

// The version: the last item of line 1, whether or not the line ends with a separator.
std::string definitionVersion(std::string_view line, char separator) {
    const std::string version = unquotedLead(textAfterLastSeparator(line, separator).substr(0, kVersionWidth));
    return version.substr(0, version.find(separator));
}

// The start of a group name, for a link caption: the text before its first "(" when that is not
// its first character, else the text up to and including its first blank.
std::string nameStart(std::string_view paddedName) {
    const std::size_t parenthesis = paddedName.find('(');
    if (parenthesis != std::string_view::npos && parenthesis > 0) return std::string(paddedName.substr(0, parenthesis));
    const std::size_t blank = paddedName.find(' ');
    return std::string(blank == std::string_view::npos ? paddedName : paddedName.substr(0, blank + 1));
}

// The reading of one definition file: the file, the definition being filled and what the
// reading of the body keeps from line to line.
struct DefinitionReading {
    DefinitionReading(SeparatedFile& file, FormDefinition& definition) : file(file), definition(definition) {}

    SeparatedFile& file;
    FormDefinition& definition;
    std::string previousGroupName = fixedWidth("?", kGroupNameWidth);  // column 1 of the last group line
    int fieldCounter = 0;                                              // the field number the next line must have, less one
    bool headerLineSeen = false;  // a group header line ended the transcription groups
    std::string stopReason;       // the message of the structural error that stopped the reading

    std::string item(std::size_t width) { return memberItem(file, width); }
    void stop(std::string message) {
        WARN(message);
        stopReason = std::move(message);
    }
};

void clearDefinition(FormDefinition& definition) {
    definition.groupCount = 0;
    definition.dataGroupCount = 0;
    definition.docGroup = definition.importDocGroup = definition.userGroup = 0;
    definition.docTitle = definition.importDocTitle = definition.userTitle = fixedWidth("", kTitleWidth);
    definition.DefinitionTitle = definition.FormTitle = fixedWidth("", kTitleWidth);
    definition.DefinitionVersion = fixedWidth("???", kVersionWidth);
    definition.CensusFormFlag = false;
    definition.NameWords = fixedWidth("", kNameWordsWidth);
    definition.SexWordsM = definition.SexWordsK = definition.SexWordsU = fixedWidth("", kSexWordsWidth);
    for (GroupDefinition& group : definition.groups) {
        group.groupTitle = fixedWidth("", kTitleWidth);
        group.linkCaption = fixedWidth("", kCaptionWidth);
        group.groupLink = 0;
        group.fieldCount = 0;
        group.defaultTableColumns.clear();
        for (FieldDefinition& field : group.fields) field = FieldDefinition{};
    }
}

void readListLine(DefinitionReading& reading) {
    FormDefinition& definition = reading.definition;
    I_PARAM(reading.file);
    const std::string text = reading.item(kListTextWidth);
    for (int column = 4; column <= 7; ++column) reading.item(1);
    const std::string code = reading.item(kListCodeWidth);
    std::string* sexWords = nullptr;
    if (sameText(code, "abc")) {
        definition.NameWords = fixedWidth(" " + text, kNameWordsWidth);
        return;
    }
    if (sameText(code, "CM")) sexWords = &definition.SexWordsM;
    if (sameText(code, "CK")) sexWords = &definition.SexWordsK;
    if (sameText(code, "CU")) sexWords = &definition.SexWordsU;
    if (sexWords == nullptr) {
        WARN("Ukendt specialtype " + std::string(trim(code)));
        return;
    }
    *sexWords = fixedWidth(" " + text.substr(0, kSexWordsWidth - 1), kSexWordsWidth);
    definition.NameWords =
        fixedWidth(std::string(trimRight(definition.NameWords)) + " " + text, kNameWordsWidth);
}

// The field's length: 0 or blank give the default of its type (15 for dates, 8 for the others).
// A length that is no number or is negative is reported and gives the default too: a negative
// width would reach every later computation of the field's window and text.
std::int32_t fieldLengthOrDefault(DefinitionReading& reading, std::optional<std::int32_t> length,
                                  const std::string& typeCode, int field) {
    if (!length) {
        WARN(kNotANumberWarning);
    } else if (*length < 0) {
        WARN("Skema fejl - feltl\xE6" "ngden " + decimal(*length) + " er negativ i gruppen: " +
             std::string(trim(reading.previousGroupName)) + " felt nr. " + decimal(field));
    } else if (*length > 0) {
        return *length;
    }
    return typeCode == "Dato    " ? 15 : 8;
}

void linkToGroupBefore(DefinitionReading& reading, int g) {
    FormDefinition& definition = reading.definition;
    if (g == 1) {
        WARN("Skema fejl - gruppen: " + std::string(trim(reading.previousGroupName)) +
             " er den f\xF8rste gruppe og kan ikke k\xE6" "des til gruppen f\xF8r den");
        return;
    }
    GroupDefinition& child = definition.group(g);
    GroupDefinition& parent = definition.group(g - 1);
    parent.groupLink = g;
    child.groupLink = -(g - 1);
    parent.linkCaption = fixedWidth("&" + nameStart(reading.previousGroupName), kCaptionWidth);
    child.linkCaption = fixedWidth("&" + nameStart(parent.groupTitle), kCaptionWidth);
}

void readFieldLine(DefinitionReading& reading, int g, int f) {
    FormDefinition& definition = reading.definition;
    FieldDefinition& field = definition.field(g, f);
    field.label = reading.item(80);
    field.typeCode = reading.item(8);
    const std::optional<std::int32_t> length = integerItem(reading.file);
    field.obligatory = reading.item(2);
    field.tableColumn = reading.item(2);
    field.keyword = reading.item(50);
    field.layoutCode = reading.item(40);
    field.columnName = reading.item(60);
    field.altColumnName = reading.item(60);
    field.fieldLength = fieldLengthOrDefault(reading, length, field.typeCode, f);
    field.controlId = fieldControlId(g, f);
    definition.group(g).fieldCount = f;
    if (f == 2 && startsWith(field.keyword, "X-")) linkToGroupBefore(reading, g);
}

void readGroupHeaderLine(DefinitionReading& reading, int g) {
    FormDefinition& definition = reading.definition;
    GroupDefinition& group = definition.group(g);
    group.groupTitle = reading.item(kTitleWidth);
    reading.headerLineSeen = true;
    const std::string tag = reading.item(40);
    struct SpecialGroup {
        const char* tag;
        std::int32_t* number;
        std::string* title;
    };
    const SpecialGroup specials[] = {{"-DOC-", &definition.docGroup, &definition.docTitle},
                                     {"-IMPORTDOC-", &definition.importDocGroup, &definition.importDocTitle},
                                     {"-USER-", &definition.userGroup, &definition.userTitle}};
    for (const SpecialGroup& special : specials) {
        if (tag.find(special.tag) == std::string::npos) continue;
        *special.number = g;
        *special.title = group.groupTitle;
        reading.fieldCounter = 0;
        return;
    }
    reading.stop("Skema fejl - gruppen: " + std::string(trim(reading.previousGroupName)) + " starter med felt nr. 0");
}

void readGroupLine(DefinitionReading& reading, const std::string& column1) {
    FormDefinition& definition = reading.definition;
    const std::string name = fixedWidth(column1, kGroupNameWidth);
    if (name != reading.previousGroupName) {
        if (definition.groupCount == kMaxGroups) {
            reading.stop("Der er for mange grupper i skemaet - jeg mangler plads til: " + std::string(trim(name)));
            return;
        }
        if (!reading.headerLineSeen) definition.dataGroupCount = definition.groupCount;
        definition.groupCount += 1;
        GroupDefinition& group = definition.group(definition.groupCount);
        group.groupTitle = fixedWidth(name, kTitleWidth);
        group.linkCaption = fixedWidth("", kCaptionWidth);
        reading.fieldCounter = 0;
        reading.previousGroupName = name;
    }
    const int g = definition.groupCount;
    if (reading.fieldCounter == kMaxFields) {
        reading.stop("Der er for mange felter i gruppen: " + std::string(trim(name)));
        return;
    }
    const int f = ++reading.fieldCounter;
    const std::int32_t n = I_PARAM(reading.file);
    if (n == f) {
        readFieldLine(reading, g, f);
    } else if (n == 0) {
        readGroupHeaderLine(reading, g);
    } else {
        reading.stop("Skema fejl - jeg forventer felt nr. " + rightAligned(f, 2) + " i gruppen: " +
                     std::string(trim(name)) + "\r - jeg fik felt nr:" + rightAligned(n, 4));
    }
}

void computeDefaultTableColumns(FormDefinition& definition) {
    for (int g = 1; g <= definition.dataGroupCount; ++g) {
        GroupDefinition& group = definition.group(g);
        for (int f = 1; f <= group.fieldCount; ++f) {
            if (group.fields.at(f).tableColumn == "Ja") group.defaultTableColumns.push_back(f);
        }
    }
}

// Line 1: the separator, the form title and the version; then the header check against the
// program's name. Empty when the header is accepted, else the message already shown.
std::string readHeader(SeparatedFile& file, std::string_view programName, FormDefinition& definition) {
    const bool lineOneRead = file.readLine(kHeaderLineWidth);
    const std::string lineOne = file.line;
    if (lineOneRead) {
        const std::optional<char> separator = findSeparator(lineOne);
        if (!separator) {
            const std::string message = "Field separator not identified !";
            WARN(message);
            return message;
        }
        file.separator = *separator;
        definition.FormTitle = fixedWidth(formTitle(lineOne, file.separator), kTitleWidth);
        definition.DefinitionVersion = fixedWidth(definitionVersion(lineOne, file.separator), kVersionWidth);
    }
    file.readLine();
    std::string_view unquoted = lineOne;
    if (!unquoted.empty() && unquoted[0] == kQuote) unquoted.remove_prefix(1);
    const std::string_view firstWord = unquoted.substr(0, unquoted.find(' '));
    if (!lineOneRead || firstWord != programName || lineOne.find(" for ") == std::string::npos) {
        const std::string message =
            "Fejl i definitions header \"" + std::string(firstWord) + "\" - programmet afbrydes";
        WARN(message);
        return message;
    }
    definition.DefinitionTitle = fixedWidth(definitionTitle(unquoted), kTitleWidth);
    return {};
}

}  // namespace

Status readDefinition(std::string_view bytes, std::string_view programName, FormDefinition& definition) {
    clearDefinition(definition);
    SeparatedFile file(bytes);
    const std::string headerError = readHeader(file, trim(programName), definition);
    if (!headerError.empty()) return Status::corruption(headerError);

    while (file.ioStatus == 0 && fixedWidth(file.line, 6) == "      ") file.readLine();
    if (file.ioStatus == 0) {
        definition.CensusFormFlag = startsWith(file.line, "Skema;") || startsWith(file.line, "\"Skema\";");
        file.readLine();
    }

    DefinitionReading reading(file, definition);
    while (file.ioStatus == 0 && reading.stopReason.empty()) {
        const std::string column1 = reading.item(kGroupNameWidth);
        if (startsWith(column1, "-----")) {
            readListLine(reading);
        } else {
            readGroupLine(reading, column1);
        }
        if (reading.stopReason.empty()) file.readLine();
    }
    computeDefaultTableColumns(definition);

    if (!reading.stopReason.empty()) return Status::corruption(reading.stopReason);
    if (!definition.CensusFormFlag) {
        return Status::corruption("The column-heading line of the definition does not begin \"Skema;\"");
    }
    return Status::okStatus();
}

bool READ_DEFS(int unit, const std::string& path, std::string_view programFolder, std::string_view programName,
               FormDefinition& definition) {
    const WholeFile file = readWholeFile(path);
    const std::string shownPath(trimRight(path));
    switch (file.outcome) {
        case WholeFile::Outcome::Missing:
            WARN("Jeg kan ikke finde definitionsfilen: " + shownPath + "\rPath: \"" +
                 std::string(trim(programFolder)) + "\" - type: \"" + std::string(trim(programName)) + "\"");
            return false;
        case WholeFile::Outcome::NotOpened:
            WARN("Jeg kan ikke \xE5" "bne definitionsfilen: " + shownPath + "\rDen bruges m\xE5" "ske af et andet program");
            return false;
        case WholeFile::Outcome::ReadFailed:
            connectUnit(unit);
            IOSTAT_ERROR(unit, file.errorNumber, "Read_Defs");
            disconnectUnit(unit);
            return false;
        case WholeFile::Outcome::Read:
            break;
    }
    return readDefinition(file.bytes, programName, definition).ok();
}

}  // namespace vurn
