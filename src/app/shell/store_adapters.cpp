#include "app/shell/store_adapters.h"
#include "dialogs/d142.h"

namespace vurn {

namespace {}

void StartPageStatusLine::showStatus(const std::string& text) { DLGSETTEXT(startPage_, dlg142::StatusLine, text); }

}  // namespace vurn
