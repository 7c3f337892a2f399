#include "input/names_file.h"

#include <algorithm>
#include <optional>

#include "app/definition/separated_file.h"
#include "core/number_text.h"
#include "core/text.h"
#include "input/line_reader.h"

namespace vurn {
namespace {

constexpr std::size_t kListLineWidth = 200;  // a remember list line counts with its first 200 characters
constexpr std::size_t kDamageLinesShown = 5;
constexpr int kLowestWidth = -999;
constexpr int kHighestWidth = 9999;
constexpr std::string_view kListTitle = "Huskeliste nr.";
constexpr std::string_view kWidthsTitle = "Tabel kolonnebredde";
constexpr std::string_view kChoiceTitle = "Tabel kolonnevalg";

// A number in its 4 positions, or after a blank when it fills them: 80 -> "  80", 1000 -> " 1000".
std::string column4(long long n) {
    const std::string digits = decimal(n);
    return digits.size() >= 4 ? " " + digits : rightAligned(n, 4);
}

int dataGroupCount(const FormDefinition& form) { return std::clamp<int>(form.dataGroupCount, 0, kMaxGroups); }
int fieldCount(const FormDefinition& form, int g) { return std::clamp<int>(form.group(g).fieldCount, 0, kMaxFields); }

// The widths title is known by its first 30 characters wherever it stands, so that the names,
// the lists and the sections agree on it.
bool isWidthsTitle(std::string_view line) { return sameText(line.substr(0, kLearnedNameWidth), kWidthsTitle); }

// A line that opens a section ends the names before it, even without the empty line that
// stands before every section in a written file.
bool isSectionTitle(std::string_view line) {
    return startsWith(line, kListTitle) || isWidthsTitle(line) || sameText(line, kChoiceTitle);
}

// The text before the first control character: a NUL or other binary byte ends a line's text.
std::string_view textPart(std::string_view line) {
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t';
    });
    return line.substr(0, static_cast<std::size_t>(control - line.begin()));
}

enum class NumbersRead { Complete, EndOfFile, NotANumber };

class NamesFileReader {
public:
    NamesFileReader(std::istream& file, const FormDefinition& form, NamesTables& tables)
        : lines_(file, kNamesLineWidth), form_(form), tables_(tables) {}

    NamesFileReading read() {
        emptyNamesAndLists(tables_);
        readNames();
        std::string line;
        while (nextLine(line) && actOn(line, true)) {
        }
        if (lines_.endedInsideLine()) damaged("filen slutter midt i en linie");
        reading_.readFailed = lines_.readFailed();
        return reading_;
    }

private:
    void damaged(const std::string& what) {
        ++reading_.damageCount;
        if (reading_.damage.size() < kDamageLinesShown) reading_.damage.push_back(what);
    }
    // A damage of the line just read; one is enough for a line.
    void damagedLine(const std::string& what) {
        if (lines_.lineNumber() == lastLineDamaged_) return;
        lastLineDamaged_ = lines_.lineNumber();
        damaged("linie " + decimal(lines_.lineNumber()) + ": " + what);
    }

    // The next line; its damage is noted once, however often it is given back.
    bool nextLine(std::string& line) {
        if (!lines_.next(line)) return false;
        if (lines_.lineNumber() > lastLineChecked_) {
            lastLineChecked_ = lines_.lineNumber();
            if (lines_.lineWasCut()) {
                damagedLine("linien er for lang; kun de f\xF8rste " + decimal(kNamesLineWidth) + " tegn er l\xE6st");
            }
            if (lines_.hasControlCharacters()) damagedLine("linien indeholder ugyldige tegn");
        }
        return true;
    }

    // One line after the names: a list title, a section title, a blank line, or names again.
    // False when the reading ends.
    bool actOn(const std::string& line, bool listTitleCounts) {
        const std::string_view text = textPart(line);
        if (listTitleCounts && startsWith(text, kListTitle)) {
            const std::optional<std::string> ending = readList(text);
            return ending && actOn(*ending, false);
        }
        if (isWidthsTitle(text)) return readWidths();
        if (sameText(text, kChoiceTitle)) return readChoice();
        if (isBlank(text)) return true;
        lines_.giveBack();
        readNames();
        return true;
    }

    // Learned names, one a line, up to a blank name or a section title (given back).
    void readNames() {
        LearnedNameTable& names = tables_.learnedNames;
        std::string line;
        while (nextLine(line)) {
            if (isSectionTitle(line)) {
                lines_.giveBack();
                return;
            }
            const std::string name = fixedWidth(line, kLearnedNameWidth);
            if (isBlank(name)) return;
            if (names.size() >= static_cast<std::size_t>(kMaxLearnedNames)) {
                if (!tooManyNames_) damaged("filen har flere end 2000 navne; de f\xF8rste 2000 er taget");
                tooManyNames_ = true;
                return;
            }
            if (lines_.hasControlCharacters() || lines_.lineWasCut()) continue;
            if (name[0] == ' ') {
                damagedLine("navnet st\xE5r ikke forrest i linien");
                continue;
            }
            const char sex = line.size() > kLearnedNameWidth ? line[kLearnedNameWidth] : ' ';
            const std::string_view word = firstWord(name);
            if (sex != ' ' && learnedName(names, word) == nullptr) names.push_back({fixedWidth(word, kLearnedNameWidth), sex});
        }
    }

    // The entries of the list the title names, up to a blank line or the widths title, which is
    // handed back to be acted on; nothing at the end of the file.
    std::optional<std::string> readList(std::string_view title) {
        const std::string number(title.substr(kListTitle.size(), 3));
        const std::optional<std::int32_t> listNumber = readInteger(number);
        const bool known = listNumber && RememberListSet::inRange(*listNumber) && !isBlank(number);
        if (!known) damagedLine("huskeliste nr. \"" + std::string(trim(number)) + "\" findes ikke; listen er sprunget over");
        int filled = 0;
        std::string line;
        while (nextLine(line)) {
            const std::string_view text = textPart(line).substr(0, kListLineWidth);
            if (isBlank(text) || isWidthsTitle(text)) return std::string(text);
            if (!known) continue;
            RememberList& list = tables_.rememberLists.at(*listNumber);
            const std::string entry = fixedWidth(text, kRememberEntryWidth);
            if (std::find(list.begin(), list.begin() + filled, entry) != list.begin() + filled) continue;
            filled = std::min(filled + 1, kRememberEntries);
            list[static_cast<std::size_t>(filled - 1)] = entry;
        }
        return std::nullopt;
    }

    // count numbers in free format, from as many lines as needed; the rest of the last line is
    // skipped. A line with an item that is not a number before the count is full is given back.
    NumbersRead readNumbers(std::size_t count, std::vector<std::int32_t>& numbers) {
        numbers.clear();
        std::string line;
        while (numbers.size() < count) {
            if (!nextLine(line)) return NumbersRead::EndOfFile;
            const IntegerItems items = readIntegerItems(line);
            const std::size_t taken = std::min(items.numbers.size(), count - numbers.size());
            numbers.insert(numbers.end(), items.numbers.begin(), items.numbers.begin() + static_cast<long>(taken));
            if (numbers.size() < count && !items.allNumbers) {
                damagedLine("et tal kan ikke l\xE6ses");
                lines_.giveBack();
                return NumbersRead::NotANumber;
            }
        }
        return NumbersRead::Complete;
    }

    // Per group a line with its number (4 positions) and its widths in free format, up to a
    // number of 0 or less (an empty line). False when the file ended.
    bool readWidths() {
        for (auto& widths : tables_.columnWidths) widths.fill(0);
        std::string line;
        std::vector<std::int32_t> widths;
        while (nextLine(line)) {
            const std::optional<std::int32_t> g = readInteger(line.substr(0, 4));
            if (!g) {
                damagedLine("et gruppenummer kan ikke l\xE6ses");
                lines_.giveBack();
                return true;
            }
            if (*g <= 0) return true;
            if (*g > dataGroupCount(form_)) {
                damagedLine("gruppe " + decimal(*g) + " findes ikke");
                if (!nextLine(line)) return false;
                continue;
            }
            const NumbersRead read = readNumbers(static_cast<std::size_t>(fieldCount(form_, *g)) + 1, widths);
            std::array<int, kMaxFields + 1>& groupWidths = tables_.columnWidths.at(*g);
            for (std::size_t i = 0; i < widths.size(); ++i) {
                const bool fits = widths[i] >= kLowestWidth && widths[i] <= kHighestWidth;
                if (!fits) damagedLine("kolonnebredden " + decimal(widths[i]) + " er for stor");
                groupWidths[i] = fits ? widths[i] : 0;
            }
            if (read == NumbersRead::EndOfFile) damaged("filen slutter midt i tabellerne");
            if (read != NumbersRead::Complete) return read == NumbersRead::NotANumber;
        }
        return false;
    }

    // Per group its number and count, then the chosen fields, all in free format, up to a
    // number of 0 or less. A count of 0 or less keeps the group's choice. False when the file
    // ended.
    bool readChoice() {
        std::vector<std::int32_t> numbers;
        while (true) {
            const NumbersRead head = readNumbers(2, numbers);
            if (head == NumbersRead::EndOfFile && !numbers.empty()) damaged("filen slutter midt i tabellerne");
            if (head != NumbersRead::Complete) return head == NumbersRead::NotANumber;
            const int g = numbers[0];
            const int n = numbers[1];
            if (g <= 0) return true;
            const bool known = g <= dataGroupCount(form_);
            if (!known) damagedLine("gruppe " + decimal(g) + " findes ikke");
            if (n <= 0) continue;
            if (n > kMaxFields) {
                damagedLine("gruppe " + decimal(g) + " kan ikke have " + decimal(n) + " kolonner");
                std::string skipped;
                if (!nextLine(skipped)) return false;
                continue;
            }
            const NumbersRead read = readNumbers(static_cast<std::size_t>(n), numbers);
            if (read == NumbersRead::EndOfFile) damaged("filen slutter midt i tabellerne");
            if (read != NumbersRead::Complete) return read == NumbersRead::NotANumber;
            if (known) takeChoice(g, numbers);
        }
    }

    void takeChoice(int g, const std::vector<std::int32_t>& fields) {
        std::vector<int> chosen;
        for (std::int32_t f : fields) {
            if (f >= 1 && f <= fieldCount(form_, g)) {
                chosen.push_back(f);
            } else {
                damagedLine("felt " + decimal(f) + " findes ikke i gruppe " + decimal(g));
            }
        }
        if (!chosen.empty()) tables_.columnChoice.at(g) = std::move(chosen);
    }

    LineReader lines_;
    const FormDefinition& form_;
    NamesTables& tables_;
    NamesFileReading reading_;
    int lastLineChecked_ = 0;    // the last line checked for over-length and binary bytes
    int lastLineDamaged_ = 0;    // the last line with a damage noted
    bool tooManyNames_ = false;  // the names past 2000 were reported
};

}  // namespace

std::string namesFilePath(std::string_view dataFolder, std::string_view transcriptionNumber) {
    return std::string(trimRight(dataFolder)) + std::string(trimRight(transcriptionNumber)) + ".nam";
}

void emptyNamesAndLists(NamesTables& tables) {
    tables.learnedNames.clear();
    tables.rememberLists.fill(blankRememberList());
}

std::string namesFileText(const FormDefinition& form, const NamesTables& tables) {
    std::string text;
    const auto line = [&text](std::string_view s) {
        text += s;
        text += "\r\n";
    };
    for (const LearnedName& learned : tables.learnedNames) line(fixedWidth(learned.name, kLearnedNameWidth) + learned.sex);
    for (int l = 1; l <= kRememberLists; ++l) {
        const RememberList& list = tables.rememberLists.at(l);
        if (isBlank(list[0])) continue;
        line("");
        line("Huskeliste nr. " + rightAligned(l, 2));
        for (const std::string& entry : list) {
            if (isBlank(entry)) break;
            line(trimRight(entry));
        }
    }
    line("");
    line(kWidthsTitle);
    for (int g = 1; g <= dataGroupCount(form); ++g) {
        line(column4(g));
        std::string widths;
        for (int i = 0; i <= fieldCount(form, g); ++i) widths += column4(tables.columnWidths.at(g)[static_cast<std::size_t>(i)]);
        line(widths);
    }
    line("");
    line(kChoiceTitle);
    for (int g = 1; g <= dataGroupCount(form); ++g) {
        const std::vector<int>& chosen = tables.columnChoice.at(g);
        const std::size_t n = std::min<std::size_t>(chosen.size(), kMaxFields);
        line(column4(g) + column4(static_cast<long long>(n)));
        std::string fields;
        for (std::size_t i = 0; i < n; ++i) fields += column4(chosen[i]);
        line(fields);
    }
    line("");
    return text;
}

NamesFileReading readNamesFile(std::istream& file, const FormDefinition& form, NamesTables& tables) {
    return NamesFileReader(file, form, tables).read();
}

std::string namesFileDamageText(std::string_view path, const NamesFileReading& reading) {
    std::string text = "Navnefilen " + std::string(path) + " er beskadiget:";
    for (const std::string& damage : reading.damage) text += "\n" + damage;
    const int more = reading.damageCount - static_cast<int>(reading.damage.size());
    if (more > 0) text += "\nog " + decimal(more) + " fejl mere";
    return text + "\nDet, der kunne l\xE6ses, er hentet.";
}

}  // namespace vurn
