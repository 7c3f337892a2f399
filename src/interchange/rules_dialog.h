#pragma once
// The import rules dialog (186, "Regelopsætning for Import"): the rule of one import field set up
// by choosing a rule and filling its texts. The import panel sets the rule set's current field
// and the text of "Felt nr:", runs the dialog modally and, unless it ended with "Afbryd", calls
// SETUP_RULE to store what the dialog holds.
//
//   installed<ImportRulesState>().rules.currentField = 3;
//   DLGSETTEXT(dialog, dlg186::FieldName, "  03 Navn");
//   if (DLGRUNMODAL(dialog) != dlg186::Afbryd) SETUP_RULE();
//
// OK is refused, with a warning that says why, while the chosen rule cannot be stored: a merge
// without a partner field, a number shift on a field or to a target that is not a number of at
// most four characters, a translation table longer than the rule text.
#include "platform/dialog_layer.h"

namespace vurn {

// Registers RULE_SETUP for the dialog's events.
void wireRulesDialog(DialogRecord& dialog);

// The dialog's callback: fills the controls from the current field's rule at INIT and keeps
// them consistent while the user works.
void RULE_SETUP(DialogRecord& dialog, int controlId, int eventKind);

// Stores the state of the rules dialog (the shell's dialog 186) into the current field's rule.
void SETUP_RULE();

}  // namespace vurn
