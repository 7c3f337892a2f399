#pragma once
// The dialog templates of the programs: one builder per template id that fills an empty QDialog
// with the template's controls (objectName "c" + control id). The templates under
// resources/dialogs/ are compiled by uic into a table that this registry serves; tests and the
// group pages register further builders at run time.
#include <functional>
#include <vector>

class QDialog;

namespace vurn {

using TemplateBuilder = std::function<void(QDialog*)>;

struct BuiltInTemplate {
    int id;
    void (*build)(QDialog*);
};

// The table generated from resources/dialogs/*.ui.
const std::vector<BuiltInTemplate>& builtInDialogTemplates();

// Adds or replaces the builder of a template id.
void registerDialogTemplate(int templateId, TemplateBuilder builder);
bool hasDialogTemplate(int templateId);
// Builds the template into the dialog; false when there is no such template.
bool buildDialogTemplate(int templateId, QDialog* dialog);

}  // namespace vurn
