/*
 * Prints through a QPainter that lives only from startDocument to endDocument or abortDocument, so
 * a painter means an open document. Fonts and measuring need just the printer, and text can be
 * laid out before the document starts. setFont merely picks the current font; drawText gives it to
 * the painter when the two differ.
 */
#include "print/qt_print_device.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include "platform/qt_text.h"

namespace vurn {

namespace {

bool sameFont(const DeviceFont& a, const DeviceFont& b) {
    return a.characterHeight == b.characterHeight && a.weight == b.weight && a.italic == b.italic && a.face == b.face;
}

}  // namespace

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer, QueueAcceptsJobs acceptsJobs)
    : printer_(std::move(printer)), acceptsJobs_(std::move(acceptsJobs)) {
    const QFont standard;
    const QFontMetrics metrics(standard, printer_.get());
    // A default font is there from the start, so font_ is never null. Each font has its own
    // allocation, which keeps font_ and painterFont_ valid when the vector grows.
    fonts_.push_back(std::make_unique<MadeFont>(MadeFont{{}, standard, metrics, metrics.ascent(), {}}));
    font_ = fonts_.front().get();
}

// A device dropped in mid-document aborts the job; after endDocument the painter is gone and this
// does nothing.
QtPrintDevice::~QtPrintDevice() { abortDocument(); }

DeviceGeometry QtPrintDevice::geometry() const {
    const QRect area = printer_->pageLayout().paintRectPixels(printer_->resolution());
    return {printer_->logicalDpiX(), printer_->logicalDpiY(), area.width(), area.height()};
}

std::string QtPrintDevice::destination() const {
    const QString file = printer_->outputFileName();
    if (!file.isEmpty()) return "PDF-filen " + fromQString(QFileInfo(file).absoluteFilePath());
    return "printeren \"" + fromQString(printer_->printerName()) + "\"";
}

// Output to a file goes to no queue; a printer queue is asked.
bool QtPrintDevice::queueRefusesJobs() const {
    if (!printer_->outputFileName().isEmpty()) return false;
    // An empty function counts as a queue that accepts.
    return acceptsJobs_ && !acceptsJobs_(fromQString(printer_->printerName()));
}

bool QtPrintDevice::startDocument(const std::string& name) {
    // Asked before the painter begins, since begin opens the job.
    if (queueRefusesJobs()) return false;
    printer_->setDocName(toQString(name));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        return false;
    }
    painter_->setPen(Qt::black);
    painter_->setBackgroundMode(Qt::TransparentMode);
    painterFont_ = nullptr;
    return true;
}

bool QtPrintDevice::newPage() {
    // Forgotten at each page, so the first text on it sets the font again even if it is the same.
    painterFont_ = nullptr;
    return painter_ && printer_->newPage();
}

bool QtPrintDevice::endDocument() {
    if (!painter_) return false;
    const bool ended = painter_->end();
    painter_.reset();
    const QString file = printer_->outputFileName();
    // For a file, a painter that ended well is not enough: the file must also exist.
    return ended && (file.isEmpty() || QFileInfo(file).isFile());
}

std::string QtPrintDevice::pdfFile() const {
    const QString file = printer_->outputFileName();
    return file.isEmpty() ? std::string() : fromQString(QFileInfo(file).absoluteFilePath());
}

void QtPrintDevice::abortDocument() {
    if (!painter_) return;
    // Abort goes before end, which would otherwise finish the job normally.
    printer_->abort();
    painter_->end();
    painter_.reset();
}

void QtPrintDevice::setFont(const DeviceFont& font) {
    for (const std::unique_ptr<MadeFont>& made : fonts_) {
        // The first entry is skipped: its request is an empty DeviceFont, and matching it would
        // hand out Qt's default font.
        if (made.get() != fonts_.front().get() && sameFont(made->asked, font)) {
            font_ = made.get();
            return;
        }
    }
    QFont qfont(toQString(font.face));
    // The height is in device pixels and must be above 0, as QFont ignores other sizes.
    qfont.setPixelSize(font.characterHeight);
    qfont.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    qfont.setItalic(font.italic);
    const QFontMetrics metrics(qfont, printer_.get());
    fonts_.push_back(std::make_unique<MadeFont>(MadeFont{font, qfont, metrics, metrics.ascent(), {}}));
    font_ = fonts_.back().get();
}

int QtPrintDevice::textWidth(std::string_view cp1252) const {
    auto& widths = font_->widths;
    if (const auto known = widths.find(cp1252); known != widths.end()) return known->second;
    // Checked only after the lookup failed, so a known text never empties the store.
    if (widths.size() >= kWidthsKept) widths.clear();
    const int width = font_->metrics.horizontalAdvance(toQString(cp1252));
    widths.emplace(cp1252, width);
    return width;
}

void QtPrintDevice::drawText(int x, int y, std::string_view cp1252) {
    if (!painter_) return;
    if (painterFont_ != font_) {
        painter_->setFont(font_->font);
        painterFont_ = font_;
    }
    // Callers give the top of the line, Qt wants the baseline: y 100 with an ascent of 40 draws at
    // 140.
    painter_->drawText(x, y + font_->ascent, toQString(cp1252));
}

}  // namespace vurn
