#pragma once
// A group of the entry form made from a few field lines, for the rules that read other fields.
#include <initializer_list>
#include <string>

#include "core/form_definition.h"

namespace vurn::test {

struct FieldLine {
    const char* label;
    const char* keyword;
    const char* typeCode = "";
};

inline GroupDefinition groupOf(std::initializer_list<FieldLine> lines) {
    GroupDefinition group;
    for (const FieldLine& line : lines) {
        FieldDefinition& field = group.fields.at(++group.fieldCount);
        field.label = line.label;
        field.keyword = line.keyword;
        field.typeCode = line.typeCode;
    }
    return group;
}

}  // namespace vurn::test
