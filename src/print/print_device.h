#pragma once
// The printer as the printing layer sees it: a page of device units that measures and draws
// cp1252 text in one current font. The window layer gives a QPrinter behind it (a real printer
// or a PDF file); tests give a device that measures every character alike and records what was
// drawn where. Coordinates: (0,0) is the top-left corner of the printable area, y grows down.
#include <string>
#include <string_view>

namespace vurn {

struct DeviceGeometry {
    int unitsPerInchX = 0;  // horizontal resolution
    int unitsPerInchY = 0;  // vertical resolution
    int pageWidth = 0;      // the printable area in device units
    int pageHeight = 0;
};

struct DeviceFont {
    std::string face;      // family name
    int characterHeight;   // the em height in device units (always > 0)
    int weight;            // 400 normal, 700 bold
    bool italic;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual DeviceGeometry geometry() const = 0;
    // Where the job goes, as the user chose it, in the words of a message: printeren "Kontor"
    // for a printer queue, PDF-filen /home/anna/liste.pdf for a PDF file.
    virtual std::string destination() const = 0;
    // The absolute path of the PDF file the job is written to; empty for a printer queue.
    virtual std::string pdfFile() const = 0;
    // Starts the job and its first page; false when the printer or file refused it.
    virtual bool startDocument(const std::string& name) = 0;
    // Ends the current page and starts the next; false when the device failed.
    virtual bool newPage() = 0;
    // Ends the last page and the job; false when the output could not be completed.
    virtual bool endDocument() = 0;
    // Gives up a job that was started (nothing more is drawn).
    virtual void abortDocument() = 0;
    virtual void setFont(const DeviceFont& font) = 0;
    virtual int textWidth(std::string_view cp1252) const = 0;
    // Draws the text with the top of its line at y.
    virtual void drawText(int x, int y, std::string_view cp1252) = 0;
};

}  // namespace vurn
