#pragma once
// The printer at the window edge: a QPrinter behind the PrintDevice interface, printing to a
// printer queue or to a PDF file. The choice of the two is STARTPRINT's (print_services.h).
#include <QFont>
#include <QFontMetrics>
#include <QPrinter>
#include <memory>
#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>
#include <vector>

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
    // A font the job has asked for, made once: the printouts go back and forth between a few
    // (the running font and its bold, the title lines' sizes) line after line. It keeps the
    // widths of the texts measured in it, as the record printout measures a record when it
    // lays it out and again when it prints it, and its labels record after record.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct MadeFont {
        DeviceFont asked;
        QFont font;
        QFontMetrics metrics;  // on the printer
        int ascent;
        std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths;  // by cp1252 text
    };
    // The widths a font keeps at most; past that it starts afresh, so a long job's memory stays flat.
    static constexpr std::size_t kWidthsKept = 4096;

    bool queueRefusesJobs() const;

    std::unique_ptr<QPrinter> printer_;
    QueueAcceptsJobs acceptsJobs_;
    std::unique_ptr<QPainter> painter_;
    std::vector<std::unique_ptr<MadeFont>> fonts_;  // the first: Qt's default font, until one is asked for
    MadeFont* font_;                                // the current font, one of fonts_
    const MadeFont* painterFont_ = nullptr;         // the font the painter draws in; null: none set yet
};

}  // namespace vurn
