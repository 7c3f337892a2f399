#pragma once
// What the rest of the program calls of the data interchange's windows: the import rules
// dialog (dialog 186).
#include "interchange/rules_dialog.h"
