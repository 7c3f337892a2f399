// The printouts of VURN_cenA on real widgets, printed where this machine has no printer queue:
// the print dialog asks for a PDF file, the program says where it wrote it, and the file read
// back by pdftotext holds every value, nothing cut at page ends and the right page numbers.
// The print options (192) and print setup (156) dialogs are driven by real key and mouse events.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "../entry/entry_program.h"
#include "../entry/person_file.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d142.h"
#include "dialogs/d156.h"
#include "dialogs/d157.h"
#include "dialogs/d192.h"
#include "entry/table/list_view_control.h"
#include "entry/table/table_state.h"
#include "platform/qt_text.h"
#include "platform/progress_window.h"
#include "print/documentation_printout.h"
#include "print/print_progress_window.h"
#include "print/print_services.h"
#include "print/print_state.h"
#include "print/qt_print_device.h"
#include "support/escape_on_progress.h"
#include "support/modal_answer.h"
#include "support/pdf_text.h"

namespace vurn::test {
namespace {

// Selects all of an edit's text and types over it, as the user does.
void typeOver(QWidget* dialog, int controlId, const QString& text) {
    auto* w = dialog->findChild<QWidget*>(QStringLiteral("c%1").arg(controlId));
    ASSERT_NE(w, nullptr);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
}

QString shown(QWidget* dialog, int controlId) {
    QWidget* w = dialog->findChild<QWidget*>(QStringLiteral("c%1").arg(controlId));
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    return {};
}

class PrintWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer queue";
        ASSERT_TRUE(program.start());
    }
    std::filesystem::path pdf(const std::string& name) { return program.startFolderPath() / name; }
    // Answers the PDF file question with the path.
    void answerPdfFile(const std::filesystem::path& path) {
        answerNextModal([path](QWidget* w) { chooseFile(w, QString::fromStdString(path.string())); });
    }
    void expectToldWhere(const std::filesystem::path& path) {
        const std::vector<std::string> texts = program.boxes.texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), "Udskriften er gemt som PDF-fil i " + test::programPath(path));
    }

    // "Tabelvisning" of the current part, "Print" with the options as they are, and the PDF
    // file's text.
    QString printTableView(const std::string& name) {
        program.pressFrame(dlg101::TabelVisning);
        program.boxes.clear();
        answerNextModal([](QWidget* options) { clickControl(options, 1); });
        const std::filesystem::path file = pdf(name);
        answerPdfFile(file);
        program.press(program.shell().dialogs.tableView, dlg139::Print);
        expectToldWhere(file);
        return QString::fromStdString(pdfText(file));
    }

    // The documentation's source remark ("Kildebemærkninger") typed as lines with "Ret" and
    // saved with "Gem"; the documentation page is shown again.
    void typeSourceRemark(const std::vector<std::string>& lines) {
        program.clickFrame(dlg101::Ret);
        program.typeLines(program.form().docGroup, 24, lines);
        program.clickFrame(dlg101::Gem);
        program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
        ASSERT_TRUE(program.runMessageLoop());
    }

    // Alt+U on the documentation page, the PDF file named, and the file's text.
    QString printDocumentationPage(const std::string& name) {
        program.boxes.clear();
        const std::filesystem::path file = pdf(name);
        answerPdfFile(file);
        QTest::keyClick(widgetOf(program.shell().formWindows.input.at(program.form().docGroup).at(1)), Qt::Key_U,
                        Qt::AltModifier);
        EXPECT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
        expectToldWhere(file);
        return QString::fromStdString(pdfText(file));
    }

    EntryProgram program;
};

TEST_F(PrintWindows, TheLogPrintsEveryLineWithItsPageNumbers) {
    LogFile& log = program.shell().log;
    for (int i = 1; i <= 150; ++i) log.writeLine("logline " + std::to_string(i));
    answerNextModal([](QWidget* viewer) { clickControl(viewer, dlg157::VisAlle); });
    answerNextModal([](QWidget* viewer) { clickControl(viewer, dlg157::PrintLogfilen); });
    const std::filesystem::path file = pdf("log.pdf");
    answerPdfFile(file);
    program.press(program.startPage(), dlg142::VisLogfilen);
    EXPECT_EQ(pendingModalAnswers(), 0);
    expectToldWhere(file);
    const std::vector<QString> pages = pdfPages(file);
    ASSERT_GE(pages.size(), 3u);
    QString all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("side %1").arg(p + 1))) << p;
        all += pages[p];
    }
    for (int i = 1; i <= 150; ++i) EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("\\blogline %1\\b").arg(i))), 1) << i;
}

TEST_F(PrintWindows, MarginsThatLeaveNoRoomOnThePaperAreRefusedAndNothingIsWritten) {
    installed<PrintState>().Margins = {10.0, 10.0, 1.0, 1.0};
    program.shell().log.writeLine("a line");
    answerNextModal([](QWidget* viewer) { clickControl(viewer, dlg157::PrintLogfilen); });
    const std::filesystem::path file = pdf("refused.pdf");
    answerPdfFile(file);
    program.press(program.startPage(), dlg142::VisLogfilen);
    ASSERT_EQ(program.boxes.texts().size(), 1u);
    EXPECT_NE(program.boxes.texts()[0].find("Marginerne ligger uden for papiret"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PrintWindows, ThePrintSetupShowsTheSettingsAndTakesFontSizeAndMarginsOnOk) {
    PrintState& print = installed<PrintState>();
    print.Margins = {2.0, 1.0, 0.7, 1.0};
    answerNextModal([](QWidget* setup) {
        auto* sizes = setup->findChild<QComboBox*>(QStringLiteral("c1149"));
        ASSERT_NE(sizes, nullptr);
        ASSERT_EQ(sizes->count(), 12);
        EXPECT_EQ(sizes->itemText(0), QStringLiteral(" 6"));
        EXPECT_EQ(sizes->itemText(11), QStringLiteral("24"));
        EXPECT_EQ(shown(setup, dlg156::FontSize), QStringLiteral("10"));
        EXPECT_GT(setup->findChild<QComboBox*>(QStringLiteral("c1148"))->count(), 0);
        EXPECT_EQ(shown(setup, dlg156::LeftMargin), QStringLiteral("2.0"));
        EXPECT_EQ(shown(setup, dlg156::TopMargin), QStringLiteral("0.7"));
        typeOver(setup, dlg156::LeftMargin, QStringLiteral("abc"));
        typeOver(setup, dlg156::RightMargin, QStringLiteral("3"));
        typeOver(setup, dlg156::TopMargin, QStringLiteral("25"));
        auto* bottomSpin = setup->findChild<QSpinBox*>(QStringLiteral("c1211"));
        bottomSpin->setFocus();
        QTest::keyClick(bottomSpin, Qt::Key_Up);
        EXPECT_EQ(shown(setup, dlg156::BottomMargin), QStringLiteral("1.1"));
        typeOver(setup, dlg156::FontSize, QStringLiteral("12"));
        clickControl(setup, 1);
    });
    program.press(program.startPage(), dlg142::PrinterFontsMm);
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(print.Margins, (std::array<double, 4>{2.0, 3.0, 0.7, 1.1}));
    EXPECT_EQ(std::string(trim(print.FontSize)), "12");
    std::array<int, 4> spins{};
    for (std::size_t m = 0; m < 4; ++m)
        DLGGETNUMBER(program.shell().dialogs.printSetup, dlg156::LeftMarginSpin + static_cast<int>(m), spins[m],
                     POSITION);
    EXPECT_EQ(spins, (std::array<int, 4>{20, 30, 7, 11}));  // 0.7 cm is 7 tenths, not 6
    ASSERT_EQ(program.boxes.texts().size(), 1u);  // the top margin of 25 cm
    EXPECT_NE(program.boxes.texts()[0].find("(25 cm) ligger uden for papiret"), std::string::npos);
}

TEST_F(PrintWindows, AfbrydInThePrintSetupChangesNothing) {
    PrintState& print = installed<PrintState>();
    const std::array<double, 4> before = print.Margins;
    answerNextModal([](QWidget* setup) {
        typeOver(setup, dlg156::LeftMargin, QStringLiteral("5"));
        clickControl(setup, 2);
    });
    program.press(program.startPage(), dlg142::PrinterFontsMm);
    EXPECT_EQ(print.Margins, before);
}

// The print setup with its controls named otherwise, as a copy of the dialog with other ids
// has them: here the left and right margins (and their spins) trade places.
constexpr PrintSetupIds kTradedMargins{
    dlg156::FontName, dlg156::FontSize,
    {dlg156::RightMargin, dlg156::LeftMargin, dlg156::BottomMargin, dlg156::TopMargin},
    {dlg156::RightMarginSpin, dlg156::LeftMarginSpin, dlg156::BottomMarginSpin, dlg156::TopMarginSpin}};
void tradedMarginsSetup(DialogRecord& dialog, int controlId, int eventKind) {
    setupFontsAndMargins(dialog, controlId, eventKind, kTradedMargins);
}

TEST_F(PrintWindows, ThePrintSetupServesTheControlIdsItIsGiven) {
    DialogRecord setup;
    ASSERT_TRUE(DLGLOAD(dlg156::Template, setup));
    for (int id : {dlg156::Template, dlg156::LeftMarginSpin, dlg156::RightMarginSpin, dlg156::TopMarginSpin,
                   dlg156::BottomMarginSpin})
        DLGSETCALLBACK(setup, id, tradedMarginsSetup);
    installed<PrintState>().Margins = {2.0, 1.0, 1.5, 0.5};
    answerNextModal([](QWidget* dialog) {
        EXPECT_EQ(shown(dialog, dlg156::RightMargin), QStringLiteral("2.0"));  // the left margin in its own edit
        EXPECT_EQ(shown(dialog, dlg156::LeftMargin), QStringLiteral("1.0"));
        EXPECT_GT(dialog->findChild<QComboBox*>(QStringLiteral("c1148"))->count(), 0);
        typeOver(dialog, dlg156::RightMargin, QStringLiteral("2.5"));
        clickControl(dialog, 1);
    });
    runPrintSetup(setup, kTradedMargins);
    EXPECT_EQ(installed<PrintState>().Margins, (std::array<double, 4>{2.5, 1.0, 1.5, 0.5}));
    int leftSpin = 0;
    DLGGETNUMBER(setup, dlg156::RightMarginSpin, leftSpin, POSITION);
    EXPECT_EQ(leftSpin, 25);
    DLGRELEASE(setup);
}

class TablePrint : public PrintWindows {
protected:
    void SetUp() override { setUpWithPersons(60); }
    // The persons' table view of a transcription of that many persons.
    void setUpWithPersons(int persons) {
        PrintWindows::SetUp();
        if (IsSkipped()) return;
        program.createUserAndDocumentation("k1801", "CEN-1801");
        program.openForEntry();
        program.pressFrame(dlg101::Tilbage);
        program.exit();
        ASSERT_TRUE(appendPersons(test::programPath(program.startFolderPath() / "K1801.vdb"), persons).ok());
        ASSERT_TRUE(program.start());
        program.openForEntry();
        program.selectTab(kPersonPart);
        program.boxes.clear();
        program.pressFrame(dlg101::TabelVisning);
    }
    void selectRow(int row) {
        const WindowHandle list = tableViewState().TableListView;
        LISTVIEW_SETITEMSTATE(list, -1, 0, kStateSelected);
        LISTVIEW_SETITEMSTATE(list, row, kStateSelected, kStateSelected);
    }
    DialogRecord& table() { return program.shell().dialogs.tableView; }
    // "Print" of the table's records with the options as they are into the PDF file, while the
    // printouts' progress reads a clock that moves on 100 ms at every look.
    void printOnSteppingClock(const std::filesystem::path& file) {
        setPrintProgressClock(steppingClock(std::chrono::milliseconds(100)));
        answerNextModal([](QWidget* options) { clickControl(options, 1); });
        answerPdfFile(file);
        program.press(table(), dlg139::Print);
        setPrintProgressClock({});
        EXPECT_EQ(pendingModalAnswers(), 0);
    }
};

TEST_F(TablePrint, ARangeOfRecordsPrintsEveryValueOfItsRecordsOnNumberedPages) {
    selectRow(54);
    program.press(table(), dlg139::Fra);
    selectRow(2);
    program.press(table(), dlg139::Til);
    answerNextModal([](QWidget* options) {
        EXPECT_EQ(shown(options, dlg192::DeUdvalgtePosterEr), QStringLiteral("De udvalgte poster er"));
        EXPECT_EQ(shown(options, dlg192::Range), QStringLiteral("3 - 55"));
        clickControl(options, 1);
    });
    const std::filesystem::path file = pdf("K1801_CEN-1801_nr.3-55.pdf");
    answerPdfFile(file);
    program.press(table(), dlg139::Print);
    EXPECT_EQ(pendingModalAnswers(), 0);
    expectToldWhere(file);
    const std::vector<QString> pages = pdfPages(file);
    ASSERT_GE(pages.size(), 2u);
    QString all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].count(QStringLiteral("- side %1 -").arg(p + 1)), 1) << p;
        EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("K1801:\\s+Ribe"))));
        all += pages[p];
    }
    for (int k = 1; k <= 60; ++k) {
        const bool printed = k >= 3 && k <= 55;
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("Navn:\\s+Person %1\\s+Alder:\\s+%1\\s").arg(k))), printed ? 1 : 0) << k;
    }
    EXPECT_EQ(program.entry().currentGroup, -kPersonPart);  // still the table view
}

// A4, margins 2/1/0.7 cm and bottom margins from 1 cm on, 10 points: every page ends with its
// number on a line of its own, and no word of a record reaches into that line's height.
TEST_F(TablePrint, ThePageNumberHasTheFootLineToItself) {
    installed<PrintState>().FontSize = "10";
    for (int tenths = 10; tenths <= 20; ++tenths) {
        SCOPED_TRACE("bottom margin " + std::to_string(tenths) + " mm");
        installed<PrintState>().Margins = {2.0, 1.0, 0.7, tenths / 10.0};
        answerNextModal([](QWidget* options) { clickControl(options, 1); });
        const std::filesystem::path file = pdf("K1801_bund_" + std::to_string(tenths) + ".pdf");
        answerPdfFile(file);
        program.press(table(), dlg139::Print);
        expectToldWhere(file);
        const std::vector<PdfWord> words = pdfWords(file);
        const int pages = words.empty() ? 0 : words.back().page;
        ASSERT_GE(pages, 2);
        for (int p = 1; p <= pages; ++p) {
            const PdfWord* foot = nullptr;
            for (const PdfWord& w : words) {
                if (w.page == p && w.text == QLatin1String("side") && (!foot || w.yMin > foot->yMin)) foot = &w;
            }
            ASSERT_NE(foot, nullptr) << p;
            int footWords = 0;
            for (const PdfWord& w : words) {
                if (w.page != p || w.yMax <= foot->yMin) continue;
                const bool ofTheFoot = w.yMin == foot->yMin && (w.text == QLatin1String("-") || w.text == QLatin1String("side") ||
                                                                w.text == QString::number(p));
                EXPECT_TRUE(ofTheFoot) << w.text.toStdString() << " on page " << p << " reaches into the foot line";
                footWords += ofTheFoot ? 1 : 0;
            }
            EXPECT_EQ(footWords, 4) << p;
        }
        QString all;
        for (const QString& page : pdfPages(file)) all += page;
        for (int k = 1; k <= 60; ++k) {
            EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("Navn:\\s+Person %1\\s+Alder:\\s+%1\\s").arg(k))), 1) << k;
        }
    }
}

class LongTablePrint : public TablePrint {
protected:
    void SetUp() override { setUpWithPersons(400); }
};

// The printout of 400 persons runs over well more than five pages. Its progress window comes
// when half a second has passed (here at the end of page 5), and the user's Esc stops the
// printout there: the PDF file holds those 5 pages whole, and the program says so.
TEST_F(LongTablePrint, EscInTheProgressWindowStopsThePrintoutAndThePdfKeepsThePagesDone) {
    EscapeOnProgress esc;
    const std::filesystem::path file = pdf("K1801_CEN-1801_nr.1-400.pdf");
    printOnSteppingClock(file);
    ASSERT_TRUE(esc.pressed);
    EXPECT_EQ(esc.message, QStringLiteral("Side 5 er udskrevet"));
    EXPECT_EQ(progressLevels(), 0);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Udskriften er afbrudt: 5 sider er gemt som PDF-fil i " + test::programPath(file)});
    const std::vector<QString> pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 5u);
    QString all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].count(QStringLiteral("- side %1 -").arg(p + 1)), 1) << p;
        all += pages[p];
    }
    // the records of those pages, each printed whole, from the first on without a gap
    int printed = 0;
    while (all.count(QRegularExpression(QStringLiteral("Navn:\\s+Person %1\\s+Alder:\\s+%1\\s").arg(printed + 1))) == 1) ++printed;
    EXPECT_GT(printed, 40);
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\bPerson %1\\b").arg(printed + 1))));
    EXPECT_EQ(program.entry().currentGroup, -kPersonPart);  // the table view is still shown
}

// A printout that is through within half a second shows no progress window: the 60 persons
// end their last page before the clock has reached it.
TEST_F(TablePrint, APrintoutThroughWithinHalfASecondShowsNoProgressWindow) {
    EscapeOnProgress esc;
    const std::filesystem::path file = pdf("K1801_CEN-1801_nr.1-60.pdf");
    printOnSteppingClock(file);
    expectToldWhere(file);
    ASSERT_LE(pdfPages(file).size(), 5u);
    EXPECT_FALSE(esc.pressed);
}

TEST_F(TablePrint, FontMmInThePrintOptionsSetsThePrintFontAndAfbrydPrintsNothing) {
    answerNextModal([](QWidget* options) {
        EXPECT_EQ(shown(options, dlg192::Range), QStringLiteral("alle 60 poster"));
        EXPECT_EQ(shown(options, dlg192::Fremhaeves), QStringLiteral("L\u00f8benr. fremh\u00e6ves"));
        // The setup opens from the options dialog's own loop; each press comes from that loop.
        answerNextModal([options](QWidget* setup) {
            typeOver(setup, dlg156::FontSize, QStringLiteral("14"));
            clickControl(setup, 1);
            QTimer::singleShot(0, options, [options] { clickControl(options, 2); });
        });
        QTimer::singleShot(0, options, [options] { clickControl(options, dlg192::FontMm); });
    });
    program.press(table(), dlg139::Print);
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(std::string(trim(installed<PrintState>().FontSize)), "14");
}

TEST_F(PrintWindows, LongRemarksArePrintedWholeAndAWordWithoutBlanksEnds) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    program.openForEntry();
    program.selectTab(kPersonPart);
    std::string words;
    for (int i = 1; i <= 70; ++i) words += "ord" + std::to_string(i) + " ";
    program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Hans"}, {8, "21"}, {16, std::string(300, 'x')}});
    program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Maren"}, {8, "22"}, {16, words}});
    const QString text = printTableView("remarks.pdf");
    EXPECT_EQ(text.count(QLatin1Char('x')), 300);
    for (int i = 1; i <= 70; ++i) EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bord%1\\b").arg(i))), 1) << i;
}

// Line breaks typed with Shift+Return in a person's remark and in the documentation's remark
// reach the paper as line breaks: the words on either side are never printed glued together.
TEST_F(PrintWindows, LineBreaksTypedInRemarksArePrintedAsLineBreaks) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    program.openForEntry();
    program.selectTab(kPersonPart);
    ASSERT_TRUE(program.runMessageLoop());
    program.type(kPersonPart, 2, "1801");
    program.type(kPersonPart, 3, "Ribe");
    program.type(kPersonPart, 4, "1");
    program.type(kPersonPart, 6, "Hans");
    program.type(kPersonPart, 8, "21");
    program.typeLines(kPersonPart, 16, {"alfa slut.", "beta start"});
    program.pressFrame(dlg101::Gem);
    const QString recordText = printTableView("records.pdf");
    EXPECT_TRUE(recordText.contains(QRegularExpression(QStringLiteral("alfa slut\\.\\s*\\n\\s*beta start")))) << recordText.toStdString();

    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    ASSERT_TRUE(program.runMessageLoop());
    typeSourceRemark({"gamma slut.", "delta start"});
    const QString documentationText = printDocumentationPage("documentation.pdf");
    EXPECT_TRUE(documentationText.contains(QRegularExpression(QStringLiteral("gamma slut\\.\\s*\\n\\s*delta start"))))
        << documentationText.toStdString();
}

// The documentation's source remark, typed on two lines of which the second wraps, is a block
// of its own: its label alone on its line, the remark from the next line on at the left margin,
// every line of it, left of the label.
TEST_F(PrintWindows, ARemarkOfTheDocumentationIsPrintedBelowItsLabelAtTheLeftMargin) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    ASSERT_TRUE(program.runMessageLoop());
    std::string wrapped = "andet";
    for (int k = 1; k <= 40; ++k) wrapped += " ord" + std::to_string(k);
    wrapped += " slutord";
    typeSourceRemark({"Forste linje.", wrapped});
    const QString text = printDocumentationPage("documentation.pdf");
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString label = QString::fromUtf8("Kildebem\u00e6rkninger");
    const auto labelLine = std::find_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(label); });
    ASSERT_NE(labelLine, lines.end()) << text.toStdString();
    EXPECT_EQ(labelLine->trimmed(), label) << "the remark shares its label's line:\n" << text.toStdString();
    const auto labelColumn = labelLine->indexOf(label);
    // the remark begins on the line below (pdftotext may keep or drop a blank line between)
    const auto first = std::find_if(labelLine, lines.end(), [](const QString& line) { return line.contains(QStringLiteral("Forste linje.")); });
    ASSERT_NE(first, lines.end()) << text.toStdString();
    EXPECT_LE(first - labelLine, 2) << text.toStdString();
    const auto margin = first->indexOf(QStringLiteral("Forste linje."));
    EXPECT_LT(margin, labelColumn) << text.toStdString();
    int remarkLines = 0;
    const QRegularExpression remarkWord(QStringLiteral("\\bandet\\b|\\bord\\d+\\b|\\bslutord\\b"));
    for (const QString& line : lines) {
        if (!line.contains(remarkWord)) continue;
        ++remarkLines;
        EXPECT_EQ(line.indexOf(QRegularExpression(QStringLiteral("\\S"))), margin) << line.toStdString();
    }
    EXPECT_GE(remarkLines, 2) << text.toStdString();
}

// A printer queue that does not take jobs ("not accepting jobs") would drop the printout without
// a word: the printer device asks the queue before the document starts, the user is told which
// printer refused it, and nothing is sent. A PDF file is no queue and is never asked about.
TEST_F(PrintWindows, APrinterQueueThatRefusesJobsRefusesTheDocumentationAndIsNamed) {
    DocumentationPrintout doc;
    doc.formTitle = "Folket\xE6lling";
    doc.transcriptionNumber = "K1801";
    doc.fields = {{"Sogn", "Sogn", "Ribe"}};
    const PrintFont font{"Liberation Sans", "10"};
    std::vector<std::string> asked;
    const auto refusing = [&asked](const std::string& name) {
        asked.push_back(name);
        return false;
    };

    // This machine has no queue: the printer is given the name of one, as the print dialog gives it.
    auto queue = std::make_unique<QPrinter>(QPrinter::HighResolution);
    queue->printEngine()->setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("Kontor"));
    ASSERT_EQ(queue->printerName(), QStringLiteral("Kontor"));
    ASSERT_TRUE(queue->outputFileName().isEmpty());
    PrintPage page;
    ASSERT_TRUE(startPrint(page, std::make_unique<QtPrintDevice>(std::move(queue), refusing), kDefaultMargins));
    printDocumentation(page, doc, font);
    EXPECT_EQ(asked, std::vector<std::string>{"Kontor"});
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Udskriften blev afvist af printeren \"Kontor\" - intet er "
                                                              "udskrevet. Pr\xF8v igen, eventuelt med en anden printer eller fil"});

    asked.clear();
    program.boxes.clear();
    const std::filesystem::path file = pdf("documentation.pdf");
    auto pdfPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdfPrinter->setOutputFormat(QPrinter::PdfFormat);
    pdfPrinter->setOutputFileName(QString::fromStdString(file.string()));
    ASSERT_TRUE(startPrint(page, std::make_unique<QtPrintDevice>(std::move(pdfPrinter), refusing), kDefaultMargins));
    printDocumentation(page, doc, font);
    EXPECT_TRUE(asked.empty());
    expectToldWhere(file);
    EXPECT_TRUE(QString::fromStdString(pdfText(file)).contains(QStringLiteral("Ribe")));
    // A queue the print system does not know is left to the print system to answer for.
    EXPECT_TRUE(printSystemQueueAcceptsJobs("Ingen s\xE5" "dan printer"));
}

TEST_F(PrintWindows, AltUOnTheDocumentationPagePrintsTheDocumentation) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    ASSERT_EQ(program.entry().currentGroup, program.form().docGroup);
    ASSERT_TRUE(program.runMessageLoop());
    const QString text = printDocumentationPage("documentation.pdf");
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("K1801:\\s+Ribe"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Anna Marie Berg Holm")));
    EXPECT_TRUE(text.contains(QStringLiteral("Intet indtastet endnu")) || text.contains(QStringLiteral("Antal poster")));
}

// A PDF file the printer cannot write (its folder does not exist) refuses the job as it starts:
// Alt+U tells the user so, naming the file, and nothing is written.
TEST_F(PrintWindows, AltUToAFileThatCannotBeWrittenSaysTheJobWasRefused) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    ASSERT_TRUE(program.runMessageLoop());
    program.boxes.clear();
    const std::filesystem::path file = pdf("ingen mappe") / "documentation.pdf";
    answerPdfFile(file);
    QWidget* numberField = widgetOf(program.shell().formWindows.input.at(program.form().docGroup).at(1));
    ASSERT_NE(numberField, nullptr);
    QTest::keyClick(numberField, Qt::Key_U, Qt::AltModifier);
    const std::string refused = "Udskriften blev afvist af PDF-filen " + test::programPath(file) +
                                " - intet er udskrevet. Pr\xF8v igen, eventuelt med en anden printer eller fil";
    ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty() && program.boxes.texts().back() == refused; }))
        << ::testing::PrintToString(program.boxes.texts());
    // Told once: the end of the printout says no more.
    const std::vector<std::string> texts = program.boxes.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), refused), 1);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return startsWith(t, "Udskriften"); }), 1);
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

// The printer device makes each font once and keeps the widths it measured in it: a text is
// measured in the font current when it is asked for, however the fonts went back and forth
// before, and the second round (answered from what the first kept) gives the same widths.
TEST(QtPrintDeviceFonts, ATextIsMeasuredInTheFontCurrentWhenItIsAsked) {
    auto owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
    owned->setOutputFormat(QPrinter::PdfFormat);
    QPrinter& printer = *owned;
    QtPrintDevice device(std::move(owned));
    const DeviceFont normal{"Liberation Serif", 41, 400, false};
    const DeviceFont bold{"Liberation Serif", 41, 700, false};
    const DeviceFont title{"Liberation Serif", 66, 700, false};
    const DeviceFont italic{"Liberation Serif", 41, 400, true};
    const auto measuredAfresh = [&](const DeviceFont& f, const char* text) {
        QFont font(toQString(f.face));
        font.setPixelSize(f.characterHeight);
        font.setWeight(f.weight >= 700 ? QFont::Bold : QFont::Normal);
        font.setItalic(f.italic);
        return QFontMetrics(font, &printer).horizontalAdvance(toQString(text));
    };
    for (int round = 1; round <= 2; ++round) {
        for (const DeviceFont* f : {&normal, &bold, &title, &normal, &italic, &bold}) {
            device.setFont(*f);
            for (const char* text : {"Hans Jensen", "Husbonde og s\xF8" "n", "Hans", ""}) {
                EXPECT_EQ(device.textWidth(text), measuredAfresh(*f, text))
                    << "round " << round << ", " << f->characterHeight << "/" << f->weight << "/" << f->italic << ": " << text;
            }
        }
    }
    device.setFont(normal);
    const int normalWidth = device.textWidth("Hans Jensen");
    device.setFont(title);
    EXPECT_GT(device.textWidth("Hans Jensen"), normalWidth);
}

}  // namespace
}  // namespace vurn::test
