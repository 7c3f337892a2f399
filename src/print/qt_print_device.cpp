#include "print/qt_print_device.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include "platform/qt_text.h"

namespace vurn {

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer, QueueAcceptsJobs acceptsJobs)
    : printer_(std::move(printer)),
      acceptsJobs_(std::move(acceptsJobs)),
      metrics_(std::make_unique<QFontMetrics>(font_, printer_.get())) {}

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
    return acceptsJobs_ && !acceptsJobs_(fromQString(printer_->printerName()));
}

bool QtPrintDevice::startDocument(const std::string& name) {
    if (queueRefusesJobs()) return false;
    printer_->setDocName(toQString(name));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        return false;
    }
    painter_->setPen(Qt::black);
    painter_->setBackgroundMode(Qt::TransparentMode);
    return true;
}

bool QtPrintDevice::newPage() { return painter_ && printer_->newPage(); }

bool QtPrintDevice::endDocument() {
    if (!painter_) return false;
    const bool ended = painter_->end();
    painter_.reset();
    const QString file = printer_->outputFileName();
    return ended && (file.isEmpty() || QFileInfo(file).isFile());
}

std::string QtPrintDevice::pdfFile() const {
    const QString file = printer_->outputFileName();
    return file.isEmpty() ? std::string() : fromQString(QFileInfo(file).absoluteFilePath());
}

void QtPrintDevice::abortDocument() {
    if (!painter_) return;
    printer_->abort();
    painter_->end();
    painter_.reset();
}

void QtPrintDevice::setFont(const DeviceFont& font) {
    font_ = QFont(toQString(font.face));
    font_.setPixelSize(font.characterHeight);
    font_.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    font_.setItalic(font.italic);
    metrics_ = std::make_unique<QFontMetrics>(font_, printer_.get());
    if (painter_) painter_->setFont(font_);
}

int QtPrintDevice::textWidth(std::string_view cp1252) const {
    return metrics_->horizontalAdvance(toQString(cp1252));
}

void QtPrintDevice::drawText(int x, int y, std::string_view cp1252) {
    if (!painter_) return;
    painter_->setFont(font_);
    painter_->drawText(x, y + metrics_->ascent(), toQString(cp1252));
}

}  // namespace vurn
