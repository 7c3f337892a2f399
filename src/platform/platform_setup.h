#pragma once
// Once per process, after the QApplication exists and before any dialog is loaded:
// - the dialog templates name the classic 8-point dialog font, which Linux does not have; it is
//   replaced by the metric-compatible Liberation Sans so that texts fit where they were placed;
// - a button's Alt letter presses it at once. Qt's own handling shows the button down and
//   emits the click 100 ms later, so the first keys a fast typist presses after Alt+G ("&Gem")
//   or Alt+I ("&Indsæt") would still reach the record being left instead of the next one.
namespace vurn {

void setUpPlatform();

}  // namespace vurn
