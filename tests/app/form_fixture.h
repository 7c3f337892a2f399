#pragma once
// Small FormDefinitions for the entry-form tests, filled as the definition reader fills them
// (every text blank-padded to its member's width), and a text measurer with fixed metrics.
//
//   FormFixture form;
//   form.addGroup("Personer", {{"Navn", "   1 120  50"}, {"Alder", "", 3, "Tal"}});
//   layOutGroup(form.definition(), 1, {800, 600, 8}, FixedMetrics(), carry);
#include <memory>
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "app/form/form_layout.h"
#include "core/text.h"

namespace vurn::test {

struct FieldLine {
    std::string label;
    std::string layoutCode;
    int length = 8;
    std::string typeCode{};    // "Tal", "Dato" ... (padded to 8)
    std::string keyword{};
    std::string obligatory{};  // "Ja" for an obligatory field
};

class FormFixture {
public:
    FormFixture() : definition_(std::make_unique<FormDefinition>()) {}

    // Appends a data group; returns its number.
    int addGroup(const std::string& title, const std::vector<FieldLine>& fields) {
        FormDefinition& d = *definition_;
        const int g = ++d.groupCount;
        d.dataGroupCount = g;
        GroupDefinition& group = d.group(g);
        group.groupTitle = fixedWidth(title, 60);
        group.linkCaption = fixedWidth("", 40);
        group.fieldCount = static_cast<int>(fields.size());
        for (int f = 1; f <= group.fieldCount; ++f) {
            const FieldLine& fieldLine = fields[static_cast<std::size_t>(f - 1)];
            FieldDefinition& field = group.fields.at(f);
            field.label = fixedWidth(fieldLine.label, 80);
            field.typeCode = fixedWidth(fieldLine.typeCode, 8);
            field.fieldLength = fieldLine.length;
            field.obligatory = fixedWidth(fieldLine.obligatory, 2);
            field.tableColumn = fixedWidth("", 2);
            field.keyword = fixedWidth(fieldLine.keyword, 50);
            field.layoutCode = fixedWidth(fieldLine.layoutCode, 40);
            field.columnName = fixedWidth(fieldLine.label, 60);
            field.altColumnName = fixedWidth("", 60);
            field.controlId = fieldControlId(g, f);
        }
        return g;
    }

    // Appends the documentation page (special: its field 1 lies at y 50, it has no tab).
    int addDocumentationGroup(const std::vector<FieldLine>& fields) {
        const int dataGroups = definition_->dataGroupCount;
        const int g = addGroup("Dokumentation", fields);
        definition_->dataGroupCount = dataGroups;
        definition_->docGroup = g;
        return g;
    }

    // Links group child to group parent the way the reader does for an "X-" field.
    void link(int parent, int child, const std::string& parentCaption, const std::string& childCaption) {
        definition_->group(parent).groupLink = child;
        definition_->group(child).groupLink = -parent;
        definition_->group(parent).linkCaption = fixedWidth(parentCaption, 40);
        definition_->group(child).linkCaption = fixedWidth(childCaption, 40);
    }

    FormDefinition& definition() { return *definition_; }

private:
    std::unique_ptr<FormDefinition> definition_;
};

// 6 pixels a character in the normal font, 7 in bold.
class FixedMetrics : public TextMeasurer {
public:
    int textWidth(std::string_view text, FontWeight weight) const override {
        return static_cast<int>(text.size()) * (weight == FontWeight::Bold ? 7 : 6);
    }
};

}  // namespace vurn::test
