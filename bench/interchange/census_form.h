#pragma once
// The form of the interchange benches: group 1 ("Hovedvinduet") and the persons of 1801
// (group 2), a running number and nine plain fields, as the census edition has them.
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {

constexpr int kCensusPersonFields = 10;
constexpr int kCensusPersons = 2;

inline FieldDefinition benchField(const std::string& name, const std::string& keyword = "",
                                  const std::string& type = "        ") {
    FieldDefinition f;
    f.columnName = fixedWidth(name, 60);
    f.keyword = fixedWidth(keyword, 50);
    f.typeCode = fixedWidth(type, 8);
    f.obligatory = "  ";
    return f;
}

inline void setBenchGroup(FormDefinition& form, int g, const std::string& title, const std::vector<FieldDefinition>& fields) {
    GroupDefinition& group = form.group(g);
    group.groupTitle = fixedWidth(title, 60);
    group.fieldCount = static_cast<int>(fields.size());
    for (int f = 1; f <= group.fieldCount; ++f) group.fields.at(f) = fields[static_cast<std::size_t>(f - 1)];
}

// Groups 1 and 2; the bench adds any others and sets the counts.
inline void addCensusGroups(FormDefinition& form) {
    setBenchGroup(form, 1, "Hovedvinduet", {benchField("Indtastningsnr", "ZRV"), benchField("T\xE6lling", "Del")});
    std::vector<FieldDefinition> persons = {benchField("L\xF8" "be nr.", "Auto", "Tal     ")};
    for (int f = 2; f <= kCensusPersonFields; ++f) persons.push_back(benchField("Felt" + decimal(f)));
    setBenchGroup(form, kCensusPersons, "CEN-1801", persons);
}

}  // namespace vurn
