#include "app/help/help_reader.h"

#include "app/definition/edition_files.h"
#include "app/definition/separated_file.h"
#include "core/io_status.h"
#include "core/message_boxes.h"

namespace vurn {
namespace {

constexpr std::size_t kSectionNameWidth = 30;
constexpr int kNoSection = -1;
constexpr int kHighestSection = kHelpSections - 1;
constexpr int kHighestEntry = kHelpEntries - 1;
const std::string kGeneralSection = "Generelt";
const std::string kCommonBlock = "*";
const std::string kReferenceMark = " ---------";

// The reading of one help file: the file, the store being filled and the state that runs from
// line to line.
struct HelpReading {
    HelpReading(SeparatedFile& file, const FormDefinition& definition, HelpStore& store)
        : file(file), definition(definition), store(store) {}

    SeparatedFile& file;
    const FormDefinition& definition;
    HelpStore& store;
    std::string sectionName = fixedWidth("?", kSectionNameWidth);  // column 1 of the section's lines
    int section = kNoSection;    // the current section; entry lines before the first one are skipped
    int sectionNumber = 0;       // the section the next group section and reference section follow
    bool orderMode = true;       // group sections follow the group order until a "*" block was read
    bool commonBlock = false;    // the current section is a "*" block: its lines go to every section
    int entryCounter = 0;        // the number the next numbered entry must have, less one
    bool tooManyReported = false;  // the section's entries above 60 were reported
    std::string failure;           // the message that ended the load

    std::string item(std::size_t width) { return memberItem(file, width); }
    void fail(std::string message) {
        WARN(message);
        failure = std::move(message);
    }
    // The name the warnings give the current section: its group's title, or its own name.
    std::string sectionTitle() const {
        if (section >= 1 && section <= definition.groupCount) return std::string(trim(definition.group(section).groupTitle));
        return std::string(trim(sectionName));
    }
};

void startSection(HelpReading& reading, int section) {
    reading.section = section;
    reading.sectionNumber = section;
    reading.entryCounter = 0;
    reading.tooManyReported = false;
}

// Opens the section that a new name in column 1 stands for. False when no group answers to it.
bool openNamedSection(HelpReading& reading, const std::string& name) {
    const FormDefinition& definition = reading.definition;
    reading.commonBlock = false;
    reading.entryCounter = 0;
    reading.tooManyReported = false;
    if (sameText(name, kGeneralSection)) {
        startSection(reading, 0);
        return true;
    }
    if (reading.orderMode) {
        if (sameText(name, kCommonBlock)) {
            reading.commonBlock = reading.section != kNoSection;
            return true;
        }
        const int next = reading.sectionNumber + 1;
        if (next > definition.groupCount) {
            reading.fail("Jeg mangler hj\xE6" "lpetekster for: " + std::string(trim(name)));
            return false;
        }
        const std::string& title = definition.group(next).groupTitle;
        const std::string firstWord = name.substr(0, name.find(' '));
        if (title.find(firstWord) == std::string::npos) {
            reading.fail("Jeg mangler hj\xE6" "lpetekster for: " + std::string(trim(title)) +
                         "\rFik hj\xE6" "lpetekster for: " + std::string(trimRight(name)));
            return false;
        }
        startSection(reading, next);
        return true;
    }
    for (int g = 1; g <= definition.groupCount; ++g) {
        if (startsWith(definition.group(g).groupTitle, trim(name))) {
            startSection(reading, g);
            return true;
        }
    }
    reading.fail("Jeg mangler hj\xE6" "lpetekster for: " + std::string(trim(name)));
    return false;
}

// " ---------": the reference section takes the number after the section read before it.
void openReferenceSection(HelpReading& reading) {
    reading.commonBlock = false;
    const int number = reading.sectionNumber + 1;
    if (number > kHighestSection) {
        WARN("Der er ikke plads til flere opslagsafsnit i hj\xE6" "lpefilen - afsnittet springes over");
        reading.section = kNoSection;
        reading.entryCounter = 0;
        return;
    }
    startSection(reading, number);
    reading.store.ReferenceSection = number;
}

// The entry part of a line (what is left after column 1, or after columns 1 and 2 when
// column 1 is blank): entry number, key and text.
void readEntry(HelpReading& reading) {
    if (isBlank(reading.file.line)) return;
    if (reading.section == kNoSection) {
        for (int column = 2; column <= 4; ++column) reading.item(1);
        return;
    }
    HelpStore& store = reading.store;
    const std::int32_t n = I_PARAM(reading.file);
    if (n > 0) reading.entryCounter += 1;
    const std::string key = reading.item(kHelpKeyWidth);
    int overflow = 0;
    const std::string text = fixedWidth(A_PARAM(reading.file, overflow), kHelpTextWidth);

    if (n != reading.entryCounter) {
        WARN("Manglende felt # " + rightAligned(reading.entryCounter, 2) + " i hj\xE6" "lp for " + reading.sectionTitle());
    } else if (n > kHighestEntry) {
        if (!reading.tooManyReported) {
            WARN("Der er for mange felter i hj\xE6" "lp for " + reading.sectionTitle() + " - felt # " + decimal(n) +
                 " og de efterf\xF8" "lgende springes over");
            reading.tooManyReported = true;
        }
    } else if (reading.commonBlock) {
        store.setEntryOfEverySection(n, HelpEntry{key, text});
    } else {
        store.setEntry(n, reading.section, HelpEntry{key, text});
        if (overflow != 0) WARN("Felt # " + rightAligned(n, 2) + " for " + reading.sectionTitle());
        if (reading.section == store.ReferenceSection) store.ReferenceCount = n;
    }
    if (reading.commonBlock) reading.orderMode = false;
}

void readBodyLine(HelpReading& reading) {
    std::string name = reading.item(kSectionNameWidth);
    if (startsWith(name, kReferenceMark)) {
        openReferenceSection(reading);
        if (!reading.file.readLine()) return;
        reading.sectionName = reading.item(kSectionNameWidth);
        readEntry(reading);
        return;
    }
    if (isBlank(name)) {
        reading.item(1);
    } else if (name != reading.sectionName) {
        reading.sectionName = name;
        if (!openNamedSection(reading, name)) return;
    }
    readEntry(reading);
}

void clearStore(HelpStore& store) {
    store.HelpVersion = fixedWidth("???", 40);
    store.clearEntries();
    store.ReferenceSection = 0;
    store.ReferenceCount = 0;
}

}  // namespace

Status loadHelp(std::string_view bytes, const FormDefinition& definition, HelpStore& store) {
    clearStore(store);
    SeparatedFile file(bytes);
    file.readLine(kHeaderLineWidth);
    const std::string lineOne = file.line;
    const std::optional<char> separator = findSeparator(lineOne);
    if (!separator) {
        const std::string message = "Field separator not identified !";
        WARN(message);
        return Status::corruption(message);
    }
    file.separator = *separator;
    const std::string_view lastItem = textAfterLastSeparator(lineOne, file.separator);
    store.HelpVersion = fixedWidth(lastItem.substr(0, lastItem.find(file.separator)), 40);

    file.readLine();
    if (startsWith(lineOne, "Hj\xE6" "lp") || startsWith(lineOne, "\"Hj\xE6" "lp")) {
        while (file.ioStatus == 0 && isBlank(file.line)) file.readLine();
        int overflow = 0;
        for (int column = 1; column <= 8 && file.ioStatus == 0; ++column) A_PARAM(file, overflow);
        file.readLine();
    }

    HelpReading reading(file, definition, store);
    while (file.ioStatus == 0) {
        readBodyLine(reading);
        if (!reading.failure.empty()) return Status::corruption(reading.failure);
        file.readLine();
    }
    return Status::okStatus();
}

bool LOAD_HELP(std::string_view programFolder, std::string_view programName, const FormDefinition& definition,
               HelpStore& store) {
    store.HelpPath = editionFilePath(programFolder, programName, "hlp.csv");
    store.HelpVersion = fixedWidth("???", 40);
    const WholeFile file = readWholeFile(store.HelpPath);
    switch (file.outcome) {
        case WholeFile::Outcome::Missing:
            WARN("Jeg kan ikke finde Hj\xE6" "lpefilen: " + store.HelpPath);
            return false;
        case WholeFile::Outcome::NotOpened:
            WARN("Jeg har ikke adgang til Hj\xE6" "lpefilen: " + store.HelpPath);
            return false;
        case WholeFile::Outcome::ReadFailed:
            connectUnit(unit::kDefinition);
            IOSTAT_ERROR(unit::kDefinition, file.errorNumber, "Load_Help");
            disconnectUnit(unit::kDefinition);
            return false;
        case WholeFile::Outcome::Read:
            break;
    }
    return loadHelp(file.bytes, definition, store).ok();
}

}  // namespace vurn
