#pragma once
// The printer at the window edge: a QPrinter behind the PrintDevice interface, printing to a
// printer queue or to a PDF file. The choice of the two is STARTPRINT's (print_services.h).
#include <QFont>
#include <QFontMetrics>
#include <QPrinter>
#include <memory>

#include "print/print_device.h"
#include "print/printer_queue.h"

class QPainter;

namespace vurn {

class QtPrintDevice : public PrintDevice {
public:
    // Takes the printer as the print dialog set it up (a queue, or PDF output to a file), and
    // what says whether a queue takes jobs: a queue that refuses them refuses the document at
    // its start, so the printout tells the user and nothing goes to the queue.
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer,
                           QueueAcceptsJobs acceptsJobs = printSystemQueueAcceptsJobs);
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
    bool queueRefusesJobs() const;

    std::unique_ptr<QPrinter> printer_;
    QueueAcceptsJobs acceptsJobs_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    std::unique_ptr<QFontMetrics> metrics_;  // of font_ on the printer
};

}  // namespace vurn
