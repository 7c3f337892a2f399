#pragma once
// What the help window (dialog 134) shows for one field of one group, or for an entry of the
// general section: the caption, the field's own text (control 1106) and the text of the
// reference entry that the field's key points to (control 1108). HELP shows these and runs the
// dialog; everything it shows is worked out here.
//
//   helpWindowText(store, definition, 1, 0).title == "Generelt vedr. indtastningsprogrammet"
//   helpWindowText(store, definition, 2, 0).title == "Hjælp vedr. " + the key of general entry 2
//   helpWindowText(store, definition, f, g).title == "Hjælp vedr. " + the label of field f of group g
//
// The two characters \n in a text mark a line break; they come out as one carriage return
// (character 13). In the reference text a \n that stands between double quotes ("\n") is an
// example of the notation: it and every later \n stay as written.
#include <string>

#include "core/form_definition.h"
#include "app/help/help_store.h"

namespace vurn {

struct HelpWindowText {
    std::string title;          // the window's caption (at most 100 characters, no trailing blanks)
    std::string fieldText;      // the entry's help text, line breaks as CR, no trailing blanks
    std::string referenceText;  // the reference entry's text found by the entry's key, or empty
};

// field 0..60 and group 0..51 name an entry of the store (group 0: the general section); any
// other numbers show blank texts. For a group of 1 or more the caption names the field's label.
HelpWindowText helpWindowText(const HelpStore& store, const FormDefinition& definition, int field, int group);

}  // namespace vurn
