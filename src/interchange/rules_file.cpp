/*
 * Saves an import rule set as a text file beside the import file and reads it back.
 * composeRulesFile and RulesFileReader share one layout and must be changed together: a head, then
 * the rule numbers, texts, names and skip flags of the fields, then the data type's field names
 * and the mapping, closed by a line with 0. The reader works on a copy of the current rules and
 * stops at the first line it cannot use. LOAD_RULES replaces the caller's rules only when the
 * whole file was read and its field names match the data type.
 */
#include "interchange/rules_file.h"

#include <algorithm>
#include <fstream>

#include "app/definition/separated_file.h"
#include "core/case_conversion.h"
#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/replace_file.h"
#include "core/system_path.h"
#include "core/text.h"
#include "interchange/import_line.h"

namespace vurn {

namespace {

// A rules file of 60 fields is some 40 kB; anything far larger is not one.
constexpr std::size_t kLargestRulesFile = 1024 * 1024;
// A line quoted in a message is cut to this length.
constexpr std::size_t kQuotedLineWidth = 200;

// The captions are both written and compared, so changing one makes files with the old wording
// unreadable.
constexpr std::string_view kRuleCaption = "Nr Type A1  A2 Navn";
constexpr std::string_view kTextCaption = "Import filtre";
constexpr std::string_view kNameCaption = "Importfeltnavne for reglerne";

// A minus sign counts as a character: -999 fits in 4, -1000 does not.
bool fitsWidth(long long n, std::size_t width) { return decimal(n).size() <= width; }

// A line that ends before the column gives an empty view; substr alone would throw when from lies
// beyond the end.
std::string_view column(std::string_view line, std::size_t from, std::size_t width) {
    if (from >= line.size()) return {};
    return line.substr(from, width);
}

std::string_view after(std::string_view line, std::size_t from) { return from >= line.size() ? std::string_view{} : line.substr(from); }

std::string_view firstLinePart(std::string_view text, std::size_t width) { return text.substr(0, std::min(text.size(), width)); }

// The file's lines without their line ends (LF or CR LF).
std::vector<std::string_view> splitLines(std::string_view bytes) {
    // The views point into the bytes, which have to outlive them. A last line without a line end
    // counts, but a final line end adds no empty line: "a\r\nb\n" gives "a" and "b".
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

// The reading of one file: a cursor over its lines and the way each failure is worded.
class RulesFileReader {
public:
    // The reader keeps views of the bytes and a reference to the target, so both must live until
    // read is done. The current rules are copied in because the head is compared with their data
    // type.
    RulesFileReader(std::string_view bytes, const ImportRuleSet& current, const RulesFileTarget& target)
        : lines_(splitLines(bytes)), number_(trimRight(target.transcriptionNumber)), target_(target) {
        reading_.rules = current;
    }

    RulesFileReading read();

private:
    // Carries no data: the reason is already among the warnings, and read turns the exception into
    // an incomplete reading.
    struct Stop {};  // thrown by the helpers below once the reading's warning is written

    // Running out of lines means a file cut short, so it is reported as incomplete and not as a
    // bad line.
    std::string_view next() {
        if (position_ >= lines_.size()) {
            reading_.warnings.push_back("Regels\xE6ttet for " + number_ + " er ukomplet - revid\xE9r og gem p\xE5ny");
            throw Stop{};
        }
        return lines_[position_++];
    }
    [[noreturn]] void badLine(std::string_view line) {
        reading_.warnings.push_back("L\xE6sefejl i regels\xE6ttet for " + number_ + " ved linien\r" +
                                    std::string(trimRight(firstLinePart(line, kQuotedLineWidth))));
        throw Stop{};
    }
    // Takes the whole line beside the part to convert, so that a failure can quote the line as the
    // user sees it.
    int number(std::string_view line, std::string_view text) {
        const std::optional<std::int32_t> value = readInteger(text);
        if (!value) badLine(line);
        return *value;
    }
    // Takes the first number of a line that goes on with words, as in "12 felter (incl. ...", and
    // refuses it outside the given limits.
    int leadingNumber(std::string_view line, int lowest, int highest) {
        const IntegerItems items = readIntegerItems(line);
        if (items.numbers.empty() || items.numbers[0] < lowest || items.numbers[0] > highest) badLine(line);
        return items.numbers[0];
    }
    void caption(std::string_view expected) {
        const std::string_view line = next();
        if (trimRight(line) != expected) badLine(line);
    }
    // A text of a numbered line: nothing beyond its width may be written.
    std::string text(std::string_view line, std::size_t from, std::size_t width) {
        // A text longer than its column is refused rather than cut, so no part of a rule is lost
        // silently.
        if (!isBlank(after(line, from + width))) badLine(line);
        return fixedWidth(column(line, from, width), width);
    }

    void readHead();
    void readRuleLines(int fields);
    void readTexts(int fields);
    void readNames(int fields);
    void readFlags(int fields);
    void readFieldList();
    void readMapping();

    // Views into the bytes given to the constructor, not copies.
    std::vector<std::string_view> lines_;
    std::size_t position_ = 0;
    // The transcription number without its padding, as the messages show it.
    std::string number_;
    const RulesFileTarget& target_;
    RulesFileReading reading_;
};

// The calls follow the order of the lines, since each one takes up where the last stopped. A
// reader can be used once: the reading is moved out at the end.
RulesFileReading RulesFileReader::read() {
    try {
        readHead();
        // This count controls the next four sections, and keeping it within kRuleFields keeps
        // every rule number in range.
        const int fields = leadingNumber(next(), 0, kRuleFields);
        readRuleLines(fields);
        readTexts(fields);
        readNames(fields);
        for (int k = 1; k <= fields; ++k) {
            // A field without a rule keeps no parameters; its skip flag is read next.
            if (reading_.rules.rule(k).type == kRuleNone) reading_.rules.rule(k) = ImportRule{};
        }
        readFlags(fields);
        // fieldsInUse is one more than the number of fields; composeRulesFile subtracts the 1
        // again.
        reading_.rules.fieldsInUse = fields + 1;
        readFieldList();
        readMapping();
        reading_.complete = true;
    } catch (const Stop&) {
        // The rules may be half filled at this point, so a caller must look at complete before
        // using them.
        reading_.complete = false;
    }
    return std::move(reading_);
}

void RulesFileReader::readHead() {
    const std::string_view first = next();
    // The number starts at column 17, right after "Importregler for ", and is compared in 8
    // characters without regard to case. The words before it are not checked.
    if (caps(fixedWidth(column(first, 17, 8), 8)) != caps(fixedWidth(number_, 8))) {
        reading_.warnings.push_back("Filen indeholder " + std::string(trimRight(firstLinePart(first, kQuotedLineWidth))) +
                                    " og ikke et regels\xE6t for " + number_);
        throw Stop{};
    }
    const std::string_view typeLine = next();
    const int dataType = number(typeLine, column(typeLine, 0, 2));
    ImportRuleSet& rules = reading_.rules;
    if (dataType != rules.dataType) {
        reading_.warnings.push_back("Import" "s\xE6ttet h\xF8rer til datatypen: " + std::string(trimRight(after(typeLine, 2))));
        // A rule set with data type 0 has none yet and takes over the file's, provided the target
        // knows that group. With any other type a difference ends the reading; the warning is
        // written in both cases.
        if (rules.dataType != 0) throw Stop{};
        if (!target_.group || !target_.group(dataType)) badLine(typeLine);
        rules.dataType = dataType;
    }
    rules.recordsToSkip = leadingNumber(next(), 0, 32767);
}

// Columns 0-1 hold the field number, 2-5 the type, 6-9 and 10-13 the two parameters, and the name
// follows from 14. The line " 3   5   0 -94 Alder" is field 3 with type 5, a1 0, a2 -94 and the
// name "Alder".
void RulesFileReader::readRuleLines(int fields) {
    ImportRuleSet& rules = reading_.rules;
    for (int k = 1; k <= fields; ++k) {
        std::string_view line = next();
        const auto readable = [](std::string_view l) {
            return readInteger(column(l, 0, 2)) && readInteger(column(l, 2, 4)) && readInteger(column(l, 6, 4)) &&
                   readInteger(column(l, 10, 4));
        };
        // The caption may be absent: it is skipped only when the first line cannot be read as a
        // rule and has exactly this text.
        if (k == 1 && !readable(line) && trimRight(line) == kRuleCaption) line = next();
        // The numbers must run 1, 2, 3 without gaps, so a missing or repeated line is found at
        // once.
        if (!readable(line) || *readInteger(column(line, 0, 2)) != k) badLine(line);
        ImportRule& rule = rules.rule(k);
        rule.type = *readInteger(column(line, 2, 4));
        rule.a1 = *readInteger(column(line, 6, 4));
        rule.a2 = *readInteger(column(line, 10, 4));
        // A partner or a count read from the file is used as it stands (the preview assigns only
        // the helper fields), so it must name a field that exists or a count the rule can make.
        const bool typeKnown = rule.type >= kRuleNone && rule.type <= kLastRuleType;
        const bool partnerValid = rule.type != kRuleMerge || (rule.a1 >= 1 && rule.a1 <= fields);
        const bool countValid = rule.type != kRuleMultipleSplit || (rule.a1 >= 2 && rule.a1 <= 9);
        if (!typeKnown || !partnerValid || !countValid) badLine(line);
        const std::string_view name = trim(after(line, 14));
        if (name.size() > kRuleNameWidth) badLine(line);
        rules.fieldNames.at(k) = fixedWidth(name, kRuleNameWidth);
    }
}

// The text starts at column 3, after a two-character number and a blank. Its leading blanks are
// kept, and the trailing ones dropped by the writer are padded back.
void RulesFileReader::readTexts(int fields) {
    caption(kTextCaption);
    for (int k = 1; k <= fields; ++k) {
        const std::string_view line = next();
        if (number(line, column(line, 0, 3)) != k) badLine(line);
        reading_.rules.rule(k).text = text(line, 3, kRuleTextWidth);
    }
}

void RulesFileReader::readNames(int fields) {
    caption(kNameCaption);
    for (int k = 1; k <= fields; ++k) {
        const std::string_view line = next();
        if (number(line, column(line, 0, 3)) != k) badLine(line);
        ImportRule& rule = reading_.rules.rule(k);
        // The two names stand side by side at full width, so name2 starts at a fixed column even
        // when name1 is blank. Only name2 is tested for text beyond its column, as it ends the
        // line.
        rule.name1 = fixedWidth(column(line, 3, kRuleNameWidth), kRuleNameWidth);
        rule.name2 = text(line, 3 + kRuleNameWidth, kRuleNameWidth);
    }
}

void RulesFileReader::readFlags(int fields) {
    const std::string_view line = next();
    for (int k = 1; k <= fields; ++k) {
        // Each field has two characters, a blank and a letter: in " T F" field 1 reads positions
        // 0-1 and field 2 reads positions 2-3.
        const std::string_view flag = column(line, static_cast<std::size_t>(2 * k - 2), 2);
        const std::string_view letter = trim(flag);
        if (letter != "T" && letter != "t" && letter != "F" && letter != "f") badLine(line);
        reading_.rules.rule(k).skipIfBlank = letter == "T" || letter == "t";
    }
    if (!isBlank(after(line, static_cast<std::size_t>(2 * fields)))) badLine(line);
}

// Compares the field names stored in the file with those of the data type now. A difference does
// not stop the reading; it only clears fieldsMatch, which LOAD_RULES refuses later.
void RulesFileReader::readFieldList() {
    next();  // the data type again; its number is not checked a second time
    const std::string_view line = next();
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) badLine(line);
    const int stored = number(line, line.substr(0, comma));
    std::vector<std::string> names(static_cast<std::size_t>(kRuleFields), std::string(kRuleNameWidth, ' '));
    int count = 0;
    int last = 0;
    ImportSeparator separator{';', true};
    // The names are split literally because composeRulesFile writes them without any escaping.
    SPLIT_IMPORTLINE(line.substr(comma + 1), kRuleFields, names, count, last, separator, LineEscapes::Literal);
    const std::optional<RulesFileGroup> group =
        target_.group ? target_.group(reading_.rules.dataType) : std::optional<RulesFileGroup>{};
    // For " 2,Navn;Alder;" the stated count 2, the number of names split out and the group's
    // number of fields must all agree before the names are compared one by one.
    bool match = group && count == stored && static_cast<std::size_t>(stored) == group->exportNames.size();
    for (int k = 0; match && k < count; ++k) {
        const std::size_t index = static_cast<std::size_t>(k);
        match = names[index] == fixedWidth(group->exportNames[index], kRuleNameWidth);
    }
    reading_.fieldsMatch = match;
}

void RulesFileReader::readMapping() {
    ImportRuleSet& rules = reading_.rules;
    // The rules began as a copy of the current ones, so the old mapping has to go before the
    // file's is entered.
    rules.mapping.fill(0);
    while (true) {
        const std::string_view line = next();
        const std::size_t first = line.find(',');
        // The closing line " 0" has no comma; the whole line is then read as the number.
        const int field = number(line, line.substr(0, std::min(first, line.size())));
        if (field <= 0) return;
        const std::size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
        if (second == std::string_view::npos) badLine(line);
        const int source = number(line, line.substr(first + 1, second - first - 1));
        if (source <= 0) return;
        if (field > kDatabaseFields || source > kImportFields) badLine(line);
        // " 4,12,Alder" maps database field 4 to import field 12 only if field 12 is named
        // "Alder". Otherwise the line is passed over and the field stays unmapped.
        if (sameText(rules.fieldNames.at(source), firstLinePart(line.substr(second + 1), kRuleNameWidth))) {
            rules.mapping.at(field) = source;
        }
    }
}

// At most limit + 1 bytes of the file, so that a file far too large is told apart without being read whole.
Status readBoundedFile(const std::string& path, std::size_t limit, std::string& bytes) {
    std::ifstream in(systemPath(path), std::ios::binary);
    if (!in) return Status::notFound(path);
    bytes.assign(limit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reading a file shorter than the buffer ends with eof and fail set, which is normal here;
    // only bad means a real read error.
    if (in.bad()) return Status::ioError(1, path);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return Status::okStatus();
}

}  // namespace

RulesFileTarget rulesFileTargetOf(const FormDefinition& form, std::string transcriptionNumber) {
    RulesFileTarget target;
    target.transcriptionNumber = std::move(transcriptionNumber);
    // The form is captured by reference, so it must outlive the returned target. A group number
    // outside 1 to dataGroupCount gives nothing, which the reader treats as an unknown data type.
    target.group = [&form](int g) -> std::optional<RulesFileGroup> {
        if (g < 1 || g > form.dataGroupCount) return std::nullopt;
        const GroupDefinition& group = form.group(g);
        RulesFileGroup found;
        found.title = group.groupTitle;
        for (int f = 1; f <= std::min(group.fieldCount, kMaxFields); ++f) found.exportNames.push_back(group.fields.at(f).columnName);
        return found;
    };
    return target;
}

std::string rulesFileName(std::string_view importPath) {
    const std::size_t folderEnd = importPath.find_last_of("/\\");
    const std::size_t nameStart = folderEnd == std::string_view::npos ? 0 : folderEnd + 1;
    const std::size_t dot = importPath.rfind('.');
    // A dot in a folder name is no extension: "data/personer.csv" becomes "data/personer.imp", and
    // "a.b/personer" becomes "a.b/personer.imp".
    const std::size_t nameEnd = dot == std::string_view::npos || dot < nameStart ? importPath.size() : dot;
    return std::string(trimRight(importPath.substr(0, nameEnd))) + ".imp";
}

// The numbers are checked before any line is built, and bytes is assigned only at the end, so a
// failed call leaves the caller's text untouched.
Status composeRulesFile(const ImportRuleSet& rules, const RulesFileTarget& target, std::string& bytes) {
    // A rule set without fields has a fieldsInUse of 1 or less and is written with 0 fields.
    const int fields = std::clamp(rules.fieldsInUse - 1, 0, kRuleFields);
    const std::optional<RulesFileGroup> group = target.group ? target.group(rules.dataType) : std::nullopt;
    const std::string title = group ? std::string(trimRight(group->title)) : std::string();
    for (int k = 1; k <= fields; ++k) {
        const ImportRule& rule = rules.rule(k);
        // A wider number would push the columns after it to the right, and readRuleLines would
        // then read wrong values.
        if (!fitsWidth(rule.type, 4) || !fitsWidth(rule.a1, 4) || !fitsWidth(rule.a2, 4)) {
            return Status::invalidArgument("field " + decimal(k) + " has a rule number wider than 4 characters");
        }
    }
    if (!fitsWidth(rules.dataType, 2) || rules.recordsToSkip < 0) return Status::invalidArgument("data type " + decimal(rules.dataType));

    std::string out;
    const auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    line("Importregler for " + fixedWidth(target.transcriptionNumber, 8));
    line(rightAligned(rules.dataType, 2) + " " + title);
    // A count wider than its two characters is written whole: the reader takes the leading number.
    const std::size_t skipWidth = std::max<std::size_t>(2, decimal(rules.recordsToSkip).size());
    line(rightAligned(rules.recordsToSkip, skipWidth) + " post(er) skippes inden import");
    line(rightAligned(fields, 2) + " felter (incl. hj\xE6lpefelter) er i brug");
    line(kRuleCaption);
    for (int k = 1; k <= fields; ++k) {
        const ImportRule& rule = rules.rule(k);
        line(rightAligned(k, 2) + rightAligned(rule.type, 4) + rightAligned(rule.a1, 4) + rightAligned(rule.a2, 4) + " " +
             std::string(trimRight(rules.fieldNames.at(k))));
    }
    line(kTextCaption);
    for (int k = 1; k <= fields; ++k) line(rightAligned(k, 2) + " " + std::string(trimRight(rules.rule(k).text)));
    line(kNameCaption);
    for (int k = 1; k <= fields; ++k) {
        const ImportRule& rule = rules.rule(k);
        line(rightAligned(k, 2) + " " + fixedWidth(rule.name1, kRuleNameWidth) + fixedWidth(rule.name2, kRuleNameWidth));
    }
    std::string flags;
    for (int k = 1; k <= fields; ++k) flags += rules.rule(k).skipIfBlank ? " T" : " F";
    line(flags);
    line(rightAligned(rules.dataType, 2) + "," + title);
    // Every field's name is written, however many fields the group has.
    std::string names = rightAligned(group ? static_cast<long long>(group->exportNames.size()) : 0, 2) + ",";
    if (group) {
        for (const std::string& name : group->exportNames) names += std::string(trimRight(name)) + ";";
    }
    line(names);
    for (int k = 1; k <= kDatabaseFields; ++k) {
        // Only a real import field is written: a reader stops at the first field number below 1.
        const int source = rules.mapping.at(k);
        if (source < 1 || source > kImportFields) continue;
        line(rightAligned(k, 2) + "," + rightAligned(source, 2) + "," + std::string(trimRight(rules.fieldNames.at(source))));
    }
    // readMapping stops at this line; without it the reader would run out of lines and call the
    // file incomplete.
    line(rightAligned(0, 2));
    bytes = std::move(out);
    return Status::okStatus();
}

RulesFileReading readRulesFile(std::string_view bytes, const ImportRuleSet& current, const RulesFileTarget& target) {
    return RulesFileReader(bytes, current, target).read();
}

namespace {

// SAVE_RULES; true when the file was written.
bool saveRules(std::string_view importPath, const ImportRuleSet& rules, const RulesFileTarget& target) {
    std::string bytes;
    Status status = composeRulesFile(rules, target, bytes);
    // The file is touched only when the text could be composed; otherwise the first status is the
    // one reported.
    if (status.ok()) status = replaceFileContents(rulesFileName(importPath), bytes);
    if (!status.ok()) WARN("Jeg kan ikke gemme regels\xE6ttet - (iostat=" + decimal(status.ioStatus()) + ")");
    return status.ok();
}

}  // namespace

void SAVE_RULES(std::string_view importPath, const ImportRuleSet& rules, const RulesFileTarget& target) {
    // A failure is told to the user; the caller has nothing more to do with it.
    static_cast<void>(saveRules(importPath, rules, target));
}

// True when the file already holds these rules or has been written, false when the user keeps the
// old file or the writing fails.
bool saveRulesAtStart(std::string_view importPath, const ImportRuleSet& rules, const RulesFileTarget& target) {
    const std::string path = rulesFileName(importPath);
    if (fileExists(path)) {
        std::string wanted;
        std::string stored;
        // The comparison is byte for byte, so the same rules with other spacing count as
        // different. A stored file that cannot be read also leads to the question.
        const bool same = composeRulesFile(rules, target, wanted).ok() &&
                          readBoundedFile(path, kLargestRulesFile, stored).ok() && stored == wanted;
        if (same) return true;
        if (!ASK_YN("Filen " + path + " indeholder andre importregler - m\xE5 de erstattes af de nuv\xE6rende?")) return false;
    }
    return saveRules(importPath, rules, target);
}

// Takes the path of the rules file itself, while SAVE_RULES takes that of the import file and
// derives the name. The caller's rules stay as they were whenever it returns false.
bool LOAD_RULES(const std::string& rulesPath, ImportRuleSet& rules, const RulesFileTarget& target) {
    std::string bytes;
    // readBoundedFile may return one byte more than the limit, and that extra byte is how a file
    // that is too large shows.
    if (!readBoundedFile(rulesPath, kLargestRulesFile, bytes).ok() || bytes.size() > kLargestRulesFile) {
        WARN("Det lykkedes ikke at l\xE6se regels\xE6ttet");
        return false;
    }
    RulesFileReading reading = readRulesFile(bytes, rules, target);
    // Shown for a complete reading too, since taking over the file's data type also leaves a
    // warning.
    for (const std::string& warning : reading.warnings) WARN(warning);
    if (!reading.complete) return false;
    if (!reading.fieldsMatch) {
        WARN("Felterne i regels\xE6ttet passer ikke til datatypens felter - reglerne bruges ikke");
        return false;
    }
    rules = std::move(reading.rules);
    return true;
}

}  // namespace vurn
