#pragma once
// Once per process, after the QApplication exists and before any dialog is loaded: the
// dialog templates name the classic 8-point dialog font, which Linux does not have; it is
// replaced by the metric-compatible Liberation Sans so that texts fit where they were placed.
namespace vurn {

void setUpPlatform();

}  // namespace vurn
