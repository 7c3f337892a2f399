#include "app/shell/store_adapters.h"

namespace vurn {

namespace {
constexpr int kStatusText = 1091;
}

void StartPageStatusLine::showStatus(const std::string& text) { DLGSETTEXT(startPage_, kStatusText, text); }

}  // namespace vurn
