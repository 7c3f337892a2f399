/*
 * Carries one print job through its steps on a PrintPage: startPrint takes the device,
 * STARTDOCUMENT opens the job, NEWPAGE moves it on, and ENDDOCUMENT completes it and releases the
 * device. The flags failed, documentOpen and stoppedByUser pass the outcome of one step to the
 * next, so that ENDDOCUMENT can tell a refused start, a broken job and a user's stop apart.
 * NEWPAGE drops the font, so SELECTFONT has to run again for the new page.
 */
#include "print/print_page.h"

#include <cmath>
#include <cstdlib>

#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kFaceLength = 31;
constexpr std::size_t kSizeTextLength = 6;
constexpr float kDefaultBaseSize = 10.0f;
constexpr float kIndentCm = 2.5f;

// A distance in cm as device units; the product is formed in extended precision from the
// two single-precision values, as the margins always were.
long double product(double cm, float unitsPerCm) {
    return static_cast<long double>(static_cast<float>(cm)) * static_cast<long double>(unitsPerCm);
}
int cut(long double v) { return static_cast<int>(std::trunc(v)); }
int nearest(long double v) { return static_cast<int>(std::lround(static_cast<double>(v))); }

void releaseFont(PrintPage& page) { page.hasFont = false; }

void deviceFailed(PrintPage& page) {
    if (page.failed) return;
    page.failed = true;
    if (page.device) page.device->abortDocument();
}

}  // namespace

bool startPrint(PrintPage& page, std::unique_ptr<PrintDevice> device, const std::array<double, 4>& margins) {
    const DeviceGeometry g = device->geometry();
    page.unitsPerInchX = g.unitsPerInchX;
    page.unitsPerInchY = g.unitsPerInchY;
    page.pageWidth = g.pageWidth;
    page.pageHeight = g.pageHeight;
    page.unitsPerCm = static_cast<float>(g.unitsPerInchX / 2.54);
    page.unitsPerCmY = static_cast<float>(g.unitsPerInchY / 2.54);
    page.left = cut(product(margins[0], page.unitsPerCm));
    page.indent = page.left + nearest(product(kIndentCm, page.unitsPerCm));
    page.right = g.pageWidth - nearest(product(margins[1], page.unitsPerCm));
    page.top = cut(product(margins[2], page.unitsPerCmY));
    page.bottom = g.pageHeight - nearest(product(margins[3], page.unitsPerCmY));
    page.hasFont = false;
    page.documentOpen = false;
    page.failed = false;
    page.pagesDone = page.itemsDone = page.itemsTotal = 0;
    page.stoppedByUser = false;
    page.y = page.top;
    // The rectangle is checked before the device is taken over. On refusal the page already holds
    // the new measures, while the device, still owned by the parameter, is destroyed with it.
    const bool wideEnough = page.right - page.left >= product(kMinimumPrintableCm, page.unitsPerCm);
    const bool highEnough = page.bottom - page.top >= product(kMinimumPrintableCm, page.unitsPerCmY);
    if (!wideEnough || !highEnough) {
        // The literal is split after \xE5 because a hex escape takes in every hex digit that
        // follows, and the d and e of the next letters would count as such.
        WARN("Marginerne ligger uden for papiret: der skal v\xE6re mindst 2 cm til udskriften b\xE5" "de i "
             "bredden og i h\xF8jden. Ret marginerne under \"Printer Fonts mm.\"");
        return false;
    }
    page.device = std::move(device);
    return true;
}

bool STARTDOCUMENT(PrintPage& page, const std::string& name) {
    if (!page.device || page.failed) return false;
    if (!page.device->startDocument(std::string(trimRight(name)))) {
        // documentOpen stays false here: failed without an open document is how ENDDOCUMENT knows
        // that the user has already been warned.
        page.failed = true;
        WARN("Udskriften blev afvist af " + page.device->destination() + " - intet er udskrevet. "
             "Pr\xF8v igen, eventuelt med en anden printer eller fil");
        return false;
    }
    page.documentOpen = true;
    return true;
}

void NEWPAGE(PrintPage& page) {
    releaseFont(page);
    if (!page.device || page.failed) return;
    ++page.pagesDone;
    if (page.progress && !page.progress->pageDone(page.pagesDone, page.itemsDone, page.itemsTotal)) {
        // Unlike deviceFailed, a stop does not abort the job, so ENDDOCUMENT can still complete it
        // with the pages done.
        page.stoppedByUser = true;
        page.failed = true;
        return;
    }
    if (!page.device->newPage()) deviceFailed(page);
}

bool ENDDOCUMENT(PrintPage& page) {
    releaseFont(page);
    // A job the printer refused at its start was told then.
    const bool refusedAtStart = page.failed && !page.documentOpen;
    // A stop by the user sets failed too, yet its pages are kept; any other failure gives the job
    // up.
    const bool keepsPages = page.documentOpen && (!page.failed || page.stoppedByUser);
    bool ended = false;
    std::string told;
    if (page.device && keepsPages && page.device->endDocument()) {
        ended = true;
        if (!page.stoppedByUser) ++page.pagesDone;  // the last page, ended with the job
        const std::string file = page.device->pdfFile();
        if (page.stoppedByUser) {
            told = "Udskriften er afbrudt: " + decimal(page.pagesDone) + (page.pagesDone == 1 ? " side er " : " sider er ") +
                   (file.empty() ? "sendt til " + page.device->destination() : "gemt som PDF-fil i " + file);
        } else if (!file.empty()) {
            told = "Udskriften er gemt som PDF-fil i " + file;
        }
    } else if (page.device && page.documentOpen) {
        page.device->abortDocument();
    }
    // The text in told needed the device and is complete by now, so the device can go and the
    // progress display can close before a message appears.
    page.documentOpen = false;
    page.device.reset();
    if (page.progress) page.progress->jobEnded();
    if (!told.empty()) TELL(told);
    if (!ended && !refusedAtStart) {
        WARN("Udskriften blev ikke fuldf\xF8rt: printeren eller filen tog ikke imod den. Pr\xF8v igen, "
             "eventuelt med en anden printer eller fil");
    }
    return ended && !page.stoppedByUser;
}

void STOPPRINT(PrintPage& page) {
    releaseFont(page);
    if (page.device && page.documentOpen) page.device->abortDocument();
    page.documentOpen = false;
    page.device.reset();
}

std::optional<float> readFontSize(const std::string& size) {
    const std::string item(trim(std::string_view(size).substr(0, std::min(size.size(), kSizeTextLength))));
    if (item.empty()) return 0.0f;
    char* end = nullptr;
    const float value = std::strtof(item.c_str(), &end);
    if (end != item.c_str() + item.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

void SETDEFAULTFONT(PrintPage& page, const std::string& face, const std::string& size) {
    page.face = std::string(trimRight(std::string_view(face).substr(0, std::min(face.size(), kFaceLength))));
    // A size that is not a number leaves the base size of the job before; a blank one reads as 0
    // and so becomes 10, and 1 is raised to 2.
    if (const std::optional<float> read = readFontSize(size)) page.baseSize = *read;
    if (page.baseSize <= 0) page.baseSize = kDefaultBaseSize;
    if (page.baseSize < kSmallestBaseSize) page.baseSize = kSmallestBaseSize;
    // Without this, SELECTFONT would return early when delta and style match the last ones, and
    // the new face or size would not reach the device.
    releaseFont(page);
    SELECTFONT(page, 0, "Normal");
}

void SELECTFONT(PrintPage& page, float delta, const std::string& style) {
    std::string first(1, style.empty() ? ' ' : style.front());
    CAPS(first);
    const char letter = first.front();
    if (page.hasFont && delta == static_cast<float>(page.lastDelta) && letter == page.lastStyle) return;
    const int weight = letter == 'N' || letter == 'I' ? 400 : 700;
    const bool italic = letter != 'N' && letter != 'B';
    const double m = (static_cast<double>(page.baseSize) + delta) * page.unitsPerInchY;
    page.lineHeight = static_cast<int>(std::trunc(m / 60));
    const int characterHeight = static_cast<int>(std::trunc(m / 72));
    if (page.device) page.device->setFont({page.face, characterHeight > 0 ? characterHeight : 1, weight, italic});
    page.hasFont = true;
    page.lastDelta = static_cast<int>(std::trunc(delta));
    page.lastStyle = letter;
}

}  // namespace vurn
