#pragma once
// The printer at the window edge: a QPrinter behind the PrintDevice interface, printing to a
// printer queue or to a PDF file. The choice of the two is STARTPRINT's (print_services.h).
#include <QFont>
#include <QFontMetrics>
#include <QPrinter>
#include <memory>

#include "print/print_device.h"

class QPainter;

namespace vurn {

class QtPrintDevice : public PrintDevice {
public:
    // Takes the printer as the print dialog set it up (a queue, or PDF output to a file).
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer);
    ~QtPrintDevice() override;

    DeviceGeometry geometry() const override;
    std::string destination() const override;
    std::string pdfFile() const override;
    bool startDocument(const std::string& name) override;
    bool newPage() override;
    bool endDocument() override;
    void abortDocument() override;
    void setFont(const DeviceFont& font) override;
    int textWidth(std::string_view cp1252) const override;
    void drawText(int x, int y, std::string_view cp1252) override;

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    std::unique_ptr<QFontMetrics> metrics_;  // of font_ on the printer
};

}  // namespace vurn
