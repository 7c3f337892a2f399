#pragma once
// The documentation of a transcription on paper: a title block (form title; where and what),
// then every field of the documentation with its label. The parts field becomes the number of
// records of each part in use, "Poster" the total, a remark a paragraph block one point smaller
// that starts on the line below its label at the left margin (its lines wrap there too), set off
// by an empty line before and after, and the transcriber and proof-reader the details of their
// user profiles.
// Values are printed whole; a page that is full goes on on the next one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "print/list_printouts.h"
#include "print/print_page.h"

namespace vurn {

enum class PrintEdition { Census, Register, Unknown };

struct LabelledValue {
    std::string label;  // 80: the label to print (for "Sogn" and "Herred", the page's own label text)
    std::string name;   // 50: the field's name (keyword), which steers how it is printed
    std::string value;  // the field's value
};

struct DocumentationPrintout {
    std::string formTitle;                 // 60
    std::string documentName;              // the definition's program line (60)
    PrintEdition edition = PrintEdition::Census;
    std::string transcriptionNumber;       // 8
    std::string skema;                     // the "Skema " field: the source description (census)
    std::string parish;                    // "Sogn"
    std::string period;                    // "Periode"
    std::vector<std::string> groupTitles;  // titles of data groups 1..n
    std::vector<int> recordCounts;         // records of data groups 1..n
    std::vector<LabelledValue> fields;     // the documentation group's fields, in order
    std::vector<LabelledValue> userFields;  // the user group's fields (label and name; no value)
    // The values of the user group's fields for a user id, in their order; nothing when no
    // profile has that id.
    std::function<std::optional<std::vector<std::string>>(const std::string& id)> lookupUser;
};

void printDocumentation(PrintPage& page, const DocumentationPrintout& doc, const PrintFont& font);

// "what" of the title block in the register edition: the titles of the data groups from the
// second on that hold records, each up to its first ")" (or first blank), the last two joined
// by " og": groups 2, 3 and 5 give "A, B og C".
std::string registerPartsText(const std::vector<std::string>& groupTitles, const std::vector<int>& recordCounts);
// A group title up to and including its first ")", or when it has none its first blank,
// without trailing blanks: "Døbte (drenge) 1814" -> "Døbte (drenge)", "Viede 1814" -> "Viede".
std::string shortGroupTitle(const std::string& title);

}  // namespace vurn
