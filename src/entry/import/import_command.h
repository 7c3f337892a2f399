#pragma once
// IMPORT, the start page's "Import": asks whether a package of this program's own (Yes) or a file
// of another format (No) is to be imported. Yes lets the user pick the zip package or the
// documentation file and imports it; the start page then shows the transcription the import
// made, or, after a failure, still the one it showed before. The import of other formats comes
// in a later version and says so. Nothing happens while an import or an export runs.
namespace vurn {

void IMPORT();

}  // namespace vurn
