#pragma once
// The start page's "Import": the import itself belongs to the data interchange, which this
// version does not hold yet; the command says so instead of pretending to import. Nothing
// happens while an import or an export runs.
namespace vurn {

void importCommand();

}  // namespace vurn
