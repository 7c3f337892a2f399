#include "app/form/start_page_layout.h"

#include <algorithm>
#include "dialogs/d142.h"

namespace vurn {
namespace {

// The least room between two rows of command buttons.
constexpr int kRowGap = 10;
// The least room between two lines of text.
constexpr int kLineGap = 4;

}  // namespace

std::vector<ControlPlace> startPageLayout(int cw, int ch, int winFontSize, int pictureWidth) {
    const int s = usableFontSize(winFontSize);
    const int B = 15 * s;
    const int T = 7 * s + 6;
    const int R = 2 * s + 4;
    const int xm = (cw - B) / 2;
    const int xr = cw - B - 50;
    const int wm = cw - 30 * s - 110;
    // The third and fourth rows spread down as the page grows; on a low page (the smallest
    // frame, 450 high) they would reach into the row above, so each starts below the one above.
    const int y3 = std::max((ch - 580) / 3 + 180, T + 55 + R + kRowGap);
    const int y4 = std::max((2 * ch - 1160) / 3 + 280, y3 + T + kRowGap);
    const int lineStep = 2 * s + 14;
    const int r1 = ch - R - s - 14;
    const int r2 = r1 - lineStep;
    const int r3 = r2 - lineStep;
    const int r4 = r3 - lineStep;
    const int r5 = r4 - lineStep;
    const int valueWidth = cw - 2 * B - 65;
    const int yp = r5 - 3 * (3 * s / 2) + 2 * R - 42;
    const int aboutY = ch - R - 28;
    // The message line (1092, two lines of text) and the status line below it (1091: the
    // census of the transcription, the check of a file) share the middle column between the
    // fourth row and the version lines. The status line keeps its place above the picture where
    // that lies below the message line; on a low page it follows the message line, which
    // gives up room it does not need for its two lines rather than reach into the lines below.
    const int messageBottomLimit = r5 - kLineGap - R - kLineGap;
    const int messageHeight = std::clamp(messageBottomLimit - y4, 0, T);
    const int statusHighest = y4 + messageHeight + kLineGap;
    const int statusY = std::clamp(yp - 3 * s / 2 - 14, statusHighest, std::max(statusHighest, r5 - kLineGap - R));
    std::vector<ControlPlace> places = {
        {dlg142::START, {10, 10, cw - 20, -1}},
        {dlg142::Brugerdata, {50, 50, B, T}},
        {dlg142::DokumentationAfIndtastning, {xm, 50, B, T}},
        {dlg142::IndtastningEtc, {xr, 50, B, T}},
        {dlg142::OversigtBrugere, {50, T + 55, B, R}},
        {dlg142::OversigtDokumentation, {xm, T + 55, B, R}},
        {dlg142::Statistik, {xr, T + 55, B, R}},
        {dlg142::Import, {(xm + 150) / 4, y3, B, T}},
        {dlg142::Eksport, {xm, y3, B, T}},
        {dlg142::Korrektur, {(xm + 3 * xr) / 4, y3, B, T}},
        {dlg142::Sikkerhedskopier, {50, y4, B, T}},
        {dlg142::StatusText, {(cw - wm) / 2, y4, wm, messageHeight}},
        {dlg142::AfslutProgrammet, {xr, y4, B, T}},
        {dlg142::VisHjaelpIBobler, {(cw - B + 22) / 2, r1, B, R}},
        {dlg142::StartPicture, {(cw - pictureWidth) / 2, yp, -1, -1}},
        {dlg142::StatusLine, {(cw - wm) / 2, statusY, wm, R}},
        {dlg142::OmVURN, {xr, aboutY, B, R}},
        {dlg142::GenerelHjaelp, {xr, aboutY - lineStep, B, R}},
        {dlg142::VisLogfilen, {xr, aboutY - 2 * lineStep, B, R}},
        {3, {xr, aboutY - 3 * lineStep, B, R}},
        {4, {xr, aboutY - 4 * lineStep, B, R}},
    };
    const int lines[][3] = {{dlg142::Database, dlg142::VRNnrVdb, r1},
                            {dlg142::Projektbase, dlg142::ProjektVdb, r2},
                            {dlg142::Sogneliste, dlg142::CENSogne, r3},
                            {dlg142::HjaelpVersion, dlg142::VURNCenhlp, r4},
                            {dlg142::DefinitionVersion, dlg142::VURNCendef, r5}};
    for (const auto& [label, value, y] : lines) {
        places.push_back({label, {10, y, B, R}});
        places.push_back({value, {B + 12, y, valueWidth, R}});
    }
    return places;
}

}  // namespace vurn
