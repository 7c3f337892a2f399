// The page model and the text placement on a recording device: margins to device units, fonts
// and their reuse, the four placements, the tab stops and the page check.
#include <gtest/gtest.h>

#include "print/text_output.h"
#include "recording_device.h"
#include "support/scripted_prompter.h"

namespace vurn::test {
namespace {

// In centimetres: the first two are the horizontal margins, the last two the vertical ones.
constexpr std::array<double, 4> kOneCm{1.0, 1.0, 1.0, 1.0};

// The device holds the horizontal and vertical resolution, then the width and height of the paper
// in device units. The expected values are in device units too.
struct GeometryCase {
    DeviceGeometry device;
    std::array<double, 4> margins;
    int left, right, top, bottom, indent;
};

TEST(PrintPageGeometry, MarginsBecomeDeviceUnitsLeftAndTopCutRightAndBottomNearest) {
    // At 360 units an inch one centimetre is 360 / 2.54 = 141.73 units: cut to 141 at the left and
    // top, rounded to 142 at the right and bottom. The indent lies 2.5 cm to the right of the left
    // margin, to the nearest unit: 590.55 becomes 591 at 600 an inch.
    const GeometryCase cases[] = {
        {{360, 360, 3000, 4000}, kOneCm, 141, 3000 - 142, 141, 4000 - 142, 495},
        {{600, 600, 4800, 6800}, {1.9, 1.9, 1.0, 1.0}, 448, 4800 - 449, 236, 6800 - 236, 448 + 591},
        // the vertical margins use the vertical resolution
        {{300, 600, 2400, 6800}, kOneCm, 118, 2400 - 118, 236, 6800 - 236, 118 + 295},
    };
    for (const GeometryCase& c : cases) {
        DeviceLog log;
        PrintPage page;
        ASSERT_TRUE(startPrint(page, recordingDevice(log, c.device), c.margins));
        EXPECT_EQ(page.left, c.left);
        EXPECT_EQ(page.right, c.right);
        EXPECT_EQ(page.top, c.top);
        EXPECT_EQ(page.bottom, c.bottom);
        EXPECT_EQ(page.indent, c.indent);
    }
}

TEST(PrintPageGeometry, MarginsThatLeaveLessThanTwoCentimetresOfPaperAreRefusedWithAMessage) {
    const std::array<double, 4> refused[] = {{10.0, 10.0, 1.0, 1.0}, {1.0, 1.0, 14.0, 14.0}, {20.0, 0, 0, 0}};
    for (const auto& margins : refused) {
        ScriptedPrompter boxes;
        DeviceLog log;
        PrintPage page;
        EXPECT_FALSE(startPrint(page, recordingDevice(log), margins));
        // A refused start leaves no device in the page, and the user gets exactly one message.
        EXPECT_EQ(page.device, nullptr);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find("Marginerne ligger uden for papiret"), std::string::npos);
    }
}

class OpenPage : public ::testing::Test {
protected:
    void open(DeviceGeometry g = {300, 300, 2480, 3508}) {
        auto device = recordingDevice(log, g);
        // Taken before the device is moved into the page, which owns it from then on. The pointer
        // is valid only as long as the page keeps that device.
        recorder = device.get();
        ASSERT_TRUE(startPrint(page, std::move(device), kOneCm));
    }
    void SetUp() override { open(); }

    ScriptedPrompter boxes;
    // Declared before the page, so it is destroyed after it: the device in the page writes to this
    // log.
    DeviceLog log;
    PrintPage page;
    RecordingDevice* recorder = nullptr;
};

TEST_F(OpenPage, TheBaseSizeGivesFontAndLineHeightAndABlankOrZeroSizeIsTen) {
    // The size is in points: 10 * 300 / 72 = 41.67, cut to 41. The line height is 1.2 times the
    // uncut value, 50 here; computed from 41 it would come out as 49. For 10.5 points the values
    // are 43.75 and 52.5, cut to 43 and 52.
    const struct {
        int dpi;
        std::string size;
        int characterHeight, lineHeight;
    } cases[] = {{300, "10", 41, 50}, {600, "12", 100, 120}, {300, "", 41, 50}, {300, "0", 41, 50}, {300, " 9", 37, 45},
                 {300, "10.5", 43, 52}};
    for (const auto& c : cases) {
        // Each case starts on a new device of its own resolution, so the fonts and the page of the
        // previous case are dropped first.
        log = {};
        page = {};
        open({c.dpi, c.dpi, 4000, 6000});
        SETDEFAULTFONT(page, "Liberation Serif", c.size);
        ASSERT_FALSE(log.fonts.empty());
        EXPECT_EQ(log.fonts.back().characterHeight, c.characterHeight) << c.size;
        EXPECT_EQ(page.lineHeight, c.lineHeight) << c.size;
    }
}

TEST_F(OpenPage, ASizeThatIsNoNumberKeepsTheBaseSizeAndATinySizeStillMakesAFontBelowIt) {
    SETDEFAULTFONT(page, "Serif", "12");
    SETDEFAULTFONT(page, "Serif", "abc");
    EXPECT_EQ(page.baseSize, 12.0f);
    SETDEFAULTFONT(page, "Serif", "0.5");
    // The base size of 0.5 less 1 would be negative, but the font and the line must still have a
    // height.
    SELECTFONT(page, -1, "Normal");
    EXPECT_GT(page.lineHeight, 0);
    EXPECT_GT(log.fonts.back().characterHeight, 0);
}

TEST_F(OpenPage, AFontIsMadeAgainOnlyForAnotherDeltaStyleOrPage) {
    SETDEFAULTFONT(page, "Serif", "10");
    std::size_t made = log.fonts.size();
    SELECTFONT(page, 0, "Normal");
    SELECTFONT(page, 0, "normal");
    EXPECT_EQ(log.fonts.size(), made);
    SELECTFONT(page, 0.5f, "Normal");
    SELECTFONT(page, 0.5f, "Normal");
    // Even the second of two equal calls makes a font, so asking again for a delta with a fraction
    // costs a new one each time.
    EXPECT_EQ(log.fonts.size(), made + 2);  // a delta with a fraction never matches
    made = log.fonts.size();
    SELECTFONT(page, 2, "Bold");
    NEWPAGE(page);
    SELECTFONT(page, 2, "Bold");
    // One font for the first "Bold" and one more because of the new page: a font does not outlast
    // its page.
    EXPECT_EQ(log.fonts.size(), made + 2);
}

TEST_F(OpenPage, TheStyleLetterSetsWeightAndSlant) {
    SETDEFAULTFONT(page, "Serif", "10");
    const struct {
        std::string style;
        int weight;
        bool italic;
    } cases[] = {{"Bold", 700, false}, {"italic", 400, true}, {"normal", 400, false}, {"xyz", 700, true}};
    for (const auto& c : cases) {
        SELECTFONT(page, 1, c.style);
        EXPECT_EQ(log.fonts.back().weight, c.weight) << c.style;
        EXPECT_EQ(log.fonts.back().italic, c.italic) << c.style;
    }
}

TEST_F(OpenPage, ThePlacementsReportWhereTheTextWent) {
    SETDEFAULTFONT(page, "Serif", "10");
    recorder->widths["centre"] = 301;
    int x = 1000, y = 200;
    PRINT_C(page, x, y, "centre   ");
    // Trailing blanks are dropped before measuring, so the width is the 301 set for "centre". Half
    // of it, cut to 150, is taken from 1000.
    EXPECT_EQ(x, 850);
    EXPECT_EQ(log.drawn.back().x, 850);
    x = 1000;
    PRINT_L(page, x, y, "abc  ");
    // Placed to the left, x moves on to the end of the text, three characters of 10 units. Centred
    // or to the right, x becomes the start of the text instead.
    EXPECT_EQ(x, 1030);
    x = 1000;
    PRINT_R(page, x, y, "abc");
    EXPECT_EQ(x, 970);
    EXPECT_EQ(log.drawn.back().text, "abc");
}

TEST_F(OpenPage, WordWrapBreaksAtOneBlankAndPrintsAnOverlongWordWhole) {
    SETDEFAULTFONT(page, "Serif", "10");
    int x = 100, y = 200;
    PRINT_W(page, x, y, "abcd efgh", 160, 50);  // "abcd" fits (40 of 60), "abcd efgh" does not
    ASSERT_EQ(log.drawn.size(), 2u);
    EXPECT_EQ(log.drawn[0].text, "abcd");
    EXPECT_EQ(log.drawn[1].text, "efgh");
    EXPECT_EQ(log.drawn[1].x, 50);
    EXPECT_EQ(y, 200 + page.lineHeight);
    // The second line starts at 50 and "efgh" is 40 wide, so x and y are left where further text
    // would follow on.
    EXPECT_EQ(x, 90);
    log.drawn.clear();
    x = 100, y = 200;
    PRINT_W(page, x, y, "abcd  efgh", 140, 50);  // only one blank is dropped at the wrap
    EXPECT_EQ(log.drawn[1].text, " efgh");
    log.drawn.clear();
    x = 100, y = 200;
    PRINT_W(page, x, y, "abcdefghijklmnop", 160, 50);
    ASSERT_EQ(log.drawn.size(), 1u);
    EXPECT_EQ(y, 200);
    // The word is 160 wide and would not fit on a line of its own either, which has room for 110.
    // It is printed where it stands, past the limit, and y does not move.
    EXPECT_EQ(x, 260);
}

TEST_F(OpenPage, WrappedPiecesNeverPassTheLimitAndCutAWordWithoutBlanks) {
    SETDEFAULTFONT(page, "Serif", "10");
    const std::string word(300, 'x');
    const std::vector<std::string> pieces = wrappedPieces(page, word, 0, 1000, 0);
    std::string joined;
    for (const std::string& p : pieces) {
        // 1000 units hold 100 characters of 10 units, so the 300 letters have to be cut. Joined
        // again they must give the word without loss.
        EXPECT_LE(static_cast<int>(p.size()) * 10, 1000);
        joined += p;
    }
    EXPECT_EQ(joined, word);
    // "aa bb" is exactly 50 wide and still fits; the blank at the break belongs to neither piece.
    EXPECT_EQ(wrappedPieces(page, "aa bb cc", 0, 50, 0), (std::vector<std::string>{"aa bb", "cc"}));
    EXPECT_EQ(wrappedPieces(page, "x", 0, 0, 0), (std::vector<std::string>{"x"}));  // no room: one character a line
}

TEST_F(OpenPage, TabStopsAreMeasuredFromTheLeftTheMiddleOrTheRight) {
    const int middle = (page.left + page.right) / 2;
    // Computes the expected place as origin plus distance, cut to a whole unit only at the end; a
    // centimetre is 118.11 units here.
    const auto from = [](int origin, double cm) { return static_cast<int>(origin + cm * (300 / 2.54)); };
    TAB_STOP(page, {{{-1, "l"}, {0, "r"}, {0, "c"}, {0, "R"}}});
    EXPECT_EQ(page.tabStops.x, (std::array<int, 4>{from(page.left, -1), middle, middle, page.right}));
    EXPECT_EQ(page.tabStops.kind, (std::array<char, 4>{'L', 'R', 'C', 'R'}));
    TAB_STOP(page, {{{1, "L"}, {-1, "L"}, {-1, "L"}, {-1, "L"}}});
    // With -1 the second stop counts from the middle and the last two from the right margin. A
    // positive distance counts from the left margin, for the second stop as well: 3.2 cm is 377
    // units in the case below.
    EXPECT_EQ(page.tabStops.x, (std::array<int, 4>{from(page.left, 1), from(middle, -1), from(page.right, -1),
                                                    from(page.right, -1)}));
    TAB_STOP(page, {{{0, "L"}, {3.2f, "R"}, {3.5f, "L"}, {1, "L"}}});
    EXPECT_EQ(page.tabStops.x[1], page.left + 377);
}

TEST_F(OpenPage, AlignedTextsStayRightOfTheLeftMarginAndAnUnknownKindIsReported) {
    SETDEFAULTFONT(page, "Serif", "10");
    TAB_STOP(page, {{{0, "L"}, {0.5f, "R"}, {0, "C"}, {0, "X"}}});
    // The second text is 250 units wide and its stop lies only 59 from the left margin, so it is
    // moved to start at the margin. The blank text and the one of unknown kind draw nothing, which
    // leaves two.
    LINE_OUT(page, {"  ", "  far too long for the room  ", "mid", "z"});
    ASSERT_EQ(log.drawn.size(), 2u);
    EXPECT_EQ(log.drawn[0].x, page.left);
    EXPECT_EQ(log.drawn[0].text, "far too long for the room");
    EXPECT_EQ(log.drawn[1].x, (page.left + page.right) / 2 - 15);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Unknown kind of print \"X\""});
}

TEST_F(OpenPage, ThePageBreaksWhenTheNextLineWouldEndBelowTheBottomMargin) {
    SETDEFAULTFONT(page, "Serif", "10");
    page.y = page.bottom - 2 * page.lineHeight;  // the next line ends on the bottom margin
    CHECKPAGE(page, 0, "N");
    EXPECT_EQ(log.pages, 0);
    EXPECT_EQ(page.y, page.bottom - page.lineHeight);
    STARTDOCUMENT(page, "doc");
    const std::size_t fonts = log.fonts.size();
    // One unit lower than before, and the line no longer fits. STARTDOCUMENT opened page 1, so the
    // break makes it 2; y returns to the top and the font is made again for the new page.
    page.y = page.bottom - 2 * page.lineHeight + 1;
    CHECKPAGE(page, 0, "N");
    EXPECT_EQ(log.pages, 2);
    EXPECT_EQ(page.y, page.top);
    EXPECT_EQ(log.fonts.size(), fonts + 1);
}

TEST_F(OpenPage, APageTheDeviceRefusesStopsThePrintoutWithAMessage) {
    log.failNewPageAt = 1;
    SETDEFAULTFONT(page, "Serif", "10");
    STARTDOCUMENT(page, "doc");
    NEWPAGE(page);
    EXPECT_TRUE(page.failed);
    int x = 0;
    // After a failure printing goes on being called but draws nothing, so callers need not check
    // after every line. ENDDOCUMENT reports the failure by returning false.
    PRINT_L(page, x, page.y, "lost");
    EXPECT_TRUE(log.drawn.empty());
    EXPECT_FALSE(ENDDOCUMENT(page));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("Udskriften blev ikke fuldf\xF8rt"), std::string::npos);
}

// A queue that accepts no jobs refuses the printout at its start: the user is told which printer
// refused it, once, and nothing is drawn.
TEST_F(OpenPage, AJobThePrinterRefusesAtItsStartIsToldOnceNamingThePrinter) {
    log.refuseStart = true;
    SETDEFAULTFONT(page, "Serif", "10");
    EXPECT_FALSE(STARTDOCUMENT(page, "doc"));
    EXPECT_TRUE(page.failed);
    int x = 0;
    PRINT_L(page, x, page.y, "lost");
    NEWPAGE(page);
    EXPECT_TRUE(log.drawn.empty());
    EXPECT_FALSE(ENDDOCUMENT(page));
    // The whole list is compared: the calls made after the refusal must not add a second message.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Udskriften blev afvist af printeren \"Kontor\" - intet er "
                                                      "udskrevet. Pr\xF8v igen, eventuelt med en anden printer eller fil"});
}

}  // namespace
}  // namespace vurn::test
