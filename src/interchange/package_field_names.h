#pragma once
// How the package export and import know a field of the form: by its keyword, compared without
// regard to case, and by its export name, the first 40 characters of its column name, trimmed.
//
//   keywordIs(a field whose keyword is "UserID", "userid")   == true
//   exportName("  Bruger ID                ")                == "Bruger ID"
#include <cstddef>
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "core/text.h"

namespace vurn {

inline constexpr std::size_t kExportNameSize = 40;

inline bool keywordIs(const FieldDefinition& field, std::string_view word) { return sameText(field.keyword, word); }

inline std::string exportName(std::string_view columnName) {
    return std::string(trim(trimLeft(columnName).substr(0, kExportNameSize)));
}

}  // namespace vurn
