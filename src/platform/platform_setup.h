#pragma once
// Once per process, after the QApplication exists and before any dialog is loaded:
// - the dialog templates name the classic 8-point dialog font, which Linux does not have; it is
//   replaced by the metric-compatible Liberation Sans so that texts fit where they were placed;
//   Qt's own windows (message boxes, file dialogs, menus) use that family too, at the size the
//   desktop chose for them;
// - a button's Alt letter presses it at once. Qt's own handling shows the button down and
//   emits the click 100 ms later, so the first keys a fast typist presses after Alt+G ("&Gem")
//   or Alt+I ("&Indsæt") would still reach the record being left instead of the next one;
// - Qt's own texts (the file dialog's "Filnavn:", a standard button's "Annuller") are in Danish,
//   the program's language, from the translation Qt ships (qtbase_da); without that file they
//   stay in English and nothing else changes.
namespace vurn {

void setUpPlatform();

}  // namespace vurn
