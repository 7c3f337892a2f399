#pragma once
// A print device for layout tests: every character is 10 units wide (a text may be given a
// width of its own), and every text drawn is kept with its page, place and font.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "print/print_device.h"
#include "print/print_page.h"

namespace vurn::test {

struct DrawnText {
    int page;  // 1-based
    int x;
    int y;
    std::string text;
    DeviceFont font;
};

struct DeviceLog {
    std::vector<DrawnText> drawn;
    std::vector<DeviceFont> fonts;  // every font made, in order
    int pages = 0;
    bool ended = false;
    std::string documentName;
    int failNewPageAt = 0;          // > 0: the n-th new page fails
    bool refuseStart = false;       // the job is refused at its start, as a queue that accepts no jobs
};

class RecordingDevice : public PrintDevice {
public:
    RecordingDevice(DeviceGeometry geometry, DeviceLog& log) : geometry_(geometry), log_(log) {}
    std::map<std::string, int> widths;  // texts with a width of their own

    DeviceGeometry geometry() const override { return geometry_; }
    std::string destination() const override { return "printeren \"Kontor\""; }
    std::string pdfFile() const override { return {}; }
    bool startDocument(const std::string& name) override {
        if (log_.refuseStart) return false;
        log_.documentName = name;
        log_.pages = 1;
        return true;
    }
    bool newPage() override {
        if (log_.failNewPageAt > 0 && log_.pages == log_.failNewPageAt) return false;
        ++log_.pages;
        return true;
    }
    bool endDocument() override {
        log_.ended = true;
        return true;
    }
    void abortDocument() override {}
    void setFont(const DeviceFont& font) override {
        font_ = font;
        log_.fonts.push_back(font);
    }
    int textWidth(std::string_view text) const override {
        if (const auto it = widths.find(std::string(text)); it != widths.end()) return it->second;
        return 10 * static_cast<int>(text.size());
    }
    void drawText(int x, int y, std::string_view text) override {
        log_.drawn.push_back({log_.pages, x, y, std::string(text), font_});
    }

private:
    DeviceGeometry geometry_;
    DeviceLog& log_;
    DeviceFont font_{"", 1, 400, false};
};

// A page opened on a recording device: 300 units per inch, A4-sized printable area (2480 x
// 3508), 1 cm margins, base size 10 (line height 50).
inline std::unique_ptr<RecordingDevice> recordingDevice(DeviceLog& log, DeviceGeometry g = {300, 300, 2480, 3508}) {
    return std::make_unique<RecordingDevice>(g, log);
}

// The texts drawn, in order, joined with a line feed.
inline std::string drawnTexts(const DeviceLog& log) {
    std::string all;
    for (const DrawnText& d : log.drawn) all += d.text + "\n";
    return all;
}

}  // namespace vurn::test
