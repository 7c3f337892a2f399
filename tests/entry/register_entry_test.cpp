// The register edition (VURN_regA and VURN_reg, on the definition the build makes for them): the
// baptisms' parents and the child's sex, the marriages' letter field, the documentation page's
// print button, and the main record's book type across a font change, typed and clicked as a
// transcriber does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTest>

#include <algorithm>
#include <functional>

#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d142.h"
#include "dialogs/d197.h"
#include "dialogs/d231.h"
#include "dialogs/d233.h"
#include "dialogs/d234.h"
#include "app/form_windows/form_windows.h"
#include "entry/entry_partner.h"
#include "entry_program.h"
#include "platform/dialog_layer.h"
#include "platform/qt_text.h"
#include "platform/timers.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"
#include "support/pdf_text.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

constexpr int kBaptisms = 2, kMarriages = 3;
// the baptisms' fields, and the value a stored post holds each in (field - 1: "Løbenr." is not a value)
constexpr int kBaptismDate = 2, kChild = 3, kSex = 4, kParents = 5;
// the marriages' two dates and the letter field
constexpr int kBetrothal = 2, kWedding = 3, kEntryLetter = 4;
constexpr int kPrintField = 13;  // the documentation's "Udskriv"
const char* const kDatabase = "R1850.vdb";

// Register r1850 of Ribe with every part, documented through the pages; open for entry on the
// baptisms with the program's message loop running.
class RegisterEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.start());
        program.createUserAndRegister("r1850");
        program.openForEntry();
        program.selectTab(kBaptisms);
        ASSERT_EQ(program.entry().currentGroup, kBaptisms);
        program.boxes.clear();
        ASSERT_TRUE(program.runMessageLoop());
    }
    // Empties field f of group g as the user does (Ctrl+A, Delete) and leaves it with Tab.
    void emptyAndLeave(int g, int f) {
        auto* edit = qobject_cast<QLineEdit*>(widgetOf(program.shell().formWindows.input.at(g).at(f)));
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    void typeOrEmptyAndLeave(int g, int f, const std::string& text) {
        if (text.empty()) {
            emptyAndLeave(g, f);
        } else {
            program.typeAndLeave(g, f, text);
        }
    }
    std::vector<std::string> stored(int part, int field) { return program.storedColumn(kDatabase, part, field - 1); }

    EntryProgram program{"VURN_regA"};
};

// "og" between the parents' names keeps its small letter, as the name particles do; the child's
// first name gives the sex from the definition's lists of first names.
TEST_F(RegisterEntry, ParentsKeepASmallOgAndTheChildsFirstNameGivesTheSex) {
    struct Baptism {
        const char* child;
        const char* parents;
        const char* sexShown;
        const char* parentsShown;
    };
    const Baptism baptisms[] = {
        {"hans", "hans jensen og maren olsdatter", "M", "Hans Jensen og Maren Olsdatter"},
        {"karen", "peder hansen og ane pedersdatter", "K", "Peder Hansen og Ane Pedersdatter"},
    };
    for (const Baptism& b : baptisms) {
        SCOPED_TRACE(b.child);
        program.typeAndLeave(kBaptisms, kBaptismDate, "3 maj 1850");
        program.typeAndLeave(kBaptisms, kChild, b.child);
        EXPECT_EQ(program.text(kBaptisms, kSex), b.sexShown);
        program.typeAndLeave(kBaptisms, kParents, b.parents);
        EXPECT_EQ(program.text(kBaptisms, kParents), b.parentsShown);
        program.clickFrame(dlg101::Gem);
        EXPECT_TRUE(program.boxes.texts().empty()) << program.boxes.texts().front();
    }
    EXPECT_EQ(stored(kBaptisms, kSex), (std::vector<std::string>{"M", "K"}));
    EXPECT_EQ(stored(kBaptisms, kParents),
              (std::vector<std::string>{"Hans Jensen og Maren Olsdatter", "Peder Hansen og Ane Pedersdatter"}));
}

// "Indførsel" left blank offers the letter the import gives a marriage with the same dates.
TEST_F(RegisterEntry, TheEntryLetterOffersWhatTheDatesTyped) {
    program.selectTab(kMarriages);
    ASSERT_EQ(program.entry().currentGroup, kMarriages);
    struct Case {
        const char* betrothal;
        const char* wedding;
        const char* letter;
    };
    const Case cases[] = {{"3 maj 1850", "", "T"}, {"", "1 jun 1850", "V"}, {"3 maj 1850", "1 jun 1850", "B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.betrothal) + " / " + c.wedding);
        typeOrEmptyAndLeave(kMarriages, kBetrothal, c.betrothal);
        typeOrEmptyAndLeave(kMarriages, kWedding, c.wedding);
        emptyAndLeave(kMarriages, kEntryLetter);
        EXPECT_EQ(program.text(kMarriages, kEntryLetter), c.letter);
    }
    program.typeAndLeave(kMarriages, 5, "jens nielsen");
    program.typeAndLeave(kMarriages, 6, "else madsdatter");
    program.clickFrame(dlg101::Gem);
    EXPECT_TRUE(program.boxes.texts().empty()) << program.boxes.texts().front();
    EXPECT_EQ(stored(kMarriages, kEntryLetter), std::vector<std::string>{"B"});
}

// The documentation page has "Udskriv dokumentation"; a click on it, or Alt+U, prints the
// documentation (as a PDF file where the machine has no printer queue).
TEST_F(RegisterEntry, TheDocumentationPagePrintsWithItsButtonAndAltU) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer queue";
    program.clickFrame(dlg101::Tilbage);
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    const int d = program.form().docGroup;
    ASSERT_EQ(program.entry().currentGroup, d);
    auto* button = qobject_cast<QAbstractButton*>(widgetOf(program.shell().formWindows.button.at(d).at(kPrintField)));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Udskriv dokumentation");
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"click", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
        {"Alt+U", [&] { QTest::keyClick(button->window(), Qt::Key_U, Qt::AltModifier); }},
    };
    for (const auto& [road, press] : roads) {
        SCOPED_TRACE(road);
        program.boxes.clear();
        const std::filesystem::path pdf = program.startFolderPath() / (std::string(road) == "click" ? "click.pdf" : "alt.pdf");
        answerNextModal([&](QWidget* dialog) { chooseFile(dialog, QString::fromStdString(pdf.string())); });
        press();
        ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
        EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Udskriften er gemt som PDF-fil i " + programPath(pdf)});
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find("KB 12"), std::string::npos) << text;
        EXPECT_NE(text.find("1850-1891"), std::string::npos) << text;
    }
}

// On the screen, in the form's own fonts: "Bogtype" shows the widest of its codes whole, on the
// main record's page and on the documentation page, and the long label of "Indførsel" ends clear
// of the field's "*".
TEST_F(RegisterEntry, BogtypeShowsItsCodesWholeAndTheEntryLetterLabelStandsClearOfItsMark) {
    const FormWindows& windows = program.shell().formWindows;
    // Shows the codes in the Bogtype box of the page shown: with the cursor after the last letter
    // the first letter is still in view, nothing scrolled away.
    const auto expectCodesWhole = [&](int g, int f) {
        SCOPED_TRACE(std::to_string(g) + "/" + std::to_string(f));
        auto* box = qobject_cast<QLineEdit*>(widgetOf(windows.input.at(g).at(f)));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        for (const char* code : {"HMB", "KMB"}) {
            box->setText(code);
            box->end(false);
            box->repaint();  // the box scrolls its text as it draws it
            const QRect inside = box->contentsRect();
            EXPECT_EQ(box->cursorPositionAt(QPoint(inside.left() + 4, inside.center().y())), 0) << code;
        }
    };
    program.selectTab(1);
    expectCodesWhole(1, 8);
    const auto* label = qobject_cast<QLabel*>(widgetOf(windows.label.at(kMarriages).at(kEntryLetter)));
    const QWidget* mark = widgetOf(windows.mark.at(kMarriages).at(kEntryLetter));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(fromQString(label->text()), "Indf\xF8rsel: T=trolovet V=viet B=begge");
    EXPECT_GE(mark->x() - (label->x() + label->fontMetrics().horizontalAdvance(label->text())), 4);
    program.clickFrame(dlg101::Tilbage);
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    expectCodesWhole(program.form().docGroup, 9);
}


// VURN_reg with register Kb1850 of every part and book type "KMB", documented through the pages,
// and the program's message loop running; from here the user works by keys.
class RegisterByKeys : public ::testing::Test {
protected:
    explicit RegisterByKeys(const char* edition = "VURN_reg") : program(edition) {}
    static constexpr int kBookType = 8;  // "Bogtype" of the main record
    static constexpr int kRemarks = 7;   // the marriages' last field
    const char* const kFile = "Kb1850.vdb";

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startAndDocument()); }
    void startAndDocument() {
        ASSERT_TRUE(program.start());
        program.createUserAndRegister("kb1850", "KMB");
        ASSERT_EQ(program.entry().currentGroup, 0) << ::testing::PrintToString(program.boxes.texts());
        ASSERT_TRUE(program.runMessageLoop());
        program.boxes.clear();
    }
    std::string fileBytes() { return readFile(program.startFolderPath() / kFile); }
    // Alt+I on the start page: "&Indtastning etc.".
    void openByAltI() {
        QWidget* page = dialogWidget(program.startPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        // after a modal window the offscreen platform activates no window, as a desktop would
        QApplication::setActiveWindow(page->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
        QTest::keyClick(page, Qt::Key_I, Qt::AltModifier);
        ASSERT_EQ(program.entry().currentGroup, 1);
    }
    // "Fontstørrelse", a size chosen and OK, and the rebuild of the windows that follows.
    void chooseFontSize(int radioId) {
        answerNextModal([radioId](QWidget* dialog) {
            auto* radio = dialog->findChild<QAbstractButton*>(QStringLiteral("c%1").arg(radioId));
            ASSERT_NE(radio, nullptr);
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            clickControl(dialog, dlg197::OK);
        });
        auto* button = qobject_cast<QAbstractButton*>(dialogControl(program.startPage(), dlg142::Fontstoerrelse));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return !isTimerArmed(TimerSlot::Relayout); }));
    }
    // Types a text into the field that has the focus (over what the cursor's entry selected) and
    // leaves it with Tab, or with Enter, which saves the record on its last field.
    void typeThen(const std::string& cp1252, Qt::Key leaveKey = Qt::Key_Tab) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (!cp1252.empty()) QTest::keyClicks(focus, toQString(cp1252));
        QTest::keyClick(focus, leaveKey);
    }
    bool hasFocus(int g, int f) { return QApplication::focusWidget() == widgetOf(program.shell().formWindows.input.at(g).at(f)); }

    EntryProgram program;
};

// The same in each register edition.
class RegisterEditionByKeys : public RegisterByKeys, public ::testing::WithParamInterface<const char*> {
protected:
    RegisterEditionByKeys() : RegisterByKeys(GetParam()) {}
};

// A font change rebuilds the windows and changes no value: the main record opened after it shows
// the documentation's "Bogtype", and its stored record keeps every byte, in this run and the next.
TEST_F(RegisterByKeys, AFontChangeLeavesTheMainRecordAsTheDocumentationHasIt) {
    openByAltI();
    EXPECT_EQ(program.text(1, kBookType), "KMB");
    program.clickFrame(dlg101::Tilbage);
    const std::string stored = fileBytes();
    ASSERT_NE(stored.find("KMB"), std::string::npos) << "the first opening stores the main record";
    for (const int size : {dlg197::Stor, dlg197::Normal}) {
        SCOPED_TRACE(size);
        chooseFontSize(size);
        openByAltI();
        EXPECT_EQ(program.text(1, kBookType), "KMB");
        EXPECT_TRUE(fileBytes() == stored) << "the opening rewrote the transcription's file";
        program.clickFrame(dlg101::Tilbage);
    }
    EXPECT_TRUE(program.boxes.texts().empty()) << program.boxes.texts().front();
}

// Marriages typed as a transcriber does, Tab through every field and Enter on the last: the
// letter field offers, and a Tab keeps, the letter the dates typed give; a letter typed stays.
TEST_F(RegisterByKeys, TabThroughTheEntryLetterStoresTheLetterTheDatesGive) {
    openByAltI();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(program.entry().currentGroup, kMarriages);
    struct Marriage {
        const char* betrothal;
        const char* wedding;
        const char* offered;  // what the letter field shows when the Tab enters it
        const char* typed;    // what the user types there
        const char* stored;
    };
    const Marriage marriages[] = {
        {"3 maj 1850", "1 jun 1850", "B", "", "B"},
        {"", "1 jun 1850", "V", "", "V"},
        {"3 maj 1850", "", "T", "", "T"},
        {"3 maj 1850", "1 jun 1850", "B", "v", "V"},
    };
    int saved = 0;
    for (const Marriage& m : marriages) {
        SCOPED_TRACE(std::string(m.betrothal) + " / " + m.wedding + " / " + m.typed);
        ASSERT_TRUE(hasFocus(kMarriages, kBetrothal));
        typeThen(m.betrothal);
        typeThen(m.wedding);
        ASSERT_TRUE(hasFocus(kMarriages, kEntryLetter));
        EXPECT_EQ(program.text(kMarriages, kEntryLetter), m.offered);
        typeThen(m.typed);
        typeThen("jens nielsen");
        typeThen("else madsdatter");
        ASSERT_TRUE(hasFocus(kMarriages, kRemarks));
        typeThen("", Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return program.store().cursors.at(kMarriages).recordCount == saved + 1; }));
        ++saved;
        EXPECT_TRUE(program.boxes.texts().empty()) << program.boxes.texts().front();
    }
    EXPECT_EQ(program.storedColumn(kFile, kMarriages, kEntryLetter - 1), (std::vector<std::string>{"B", "V", "T", "V"}));
}

// At the large font "Forældre" is narrower than two parents' names: typed and left with Tab,
// and read back from the file, the box shows the value from its first letter.
TEST_F(RegisterByKeys, AtTheLargeFontTheParentsShowFromTheirStart) {
    chooseFontSize(dlg197::Stor);
    openByAltI();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(program.entry().currentGroup, kBaptisms);
    auto* box = qobject_cast<QLineEdit*>(widgetOf(program.shell().formWindows.input.at(kBaptisms).at(kParents)));
    ASSERT_NE(box, nullptr);
    const auto showsItsStart = [box] {
        box->repaint();  // the box scrolls its text as it draws it
        const QRect inside = box->contentsRect();
        return box->cursorPositionAt(QPoint(inside.left() + 4, inside.center().y())) == 0;
    };
    ASSERT_TRUE(hasFocus(kBaptisms, kBaptismDate));
    typeThen("3 maj 1850");
    typeThen("hans");
    ASSERT_TRUE(hasFocus(kBaptisms, kSex));
    typeThen("");
    ASSERT_TRUE(hasFocus(kBaptisms, kParents));
    typeThen("hans jensen smed og maren olsdatter");
    ASSERT_EQ(box->text(), QStringLiteral("Hans Jensen Smed og Maren Olsdatter"));
    ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width()) << "the value is wider than its box";
    EXPECT_TRUE(showsItsStart()) << "left with Tab";
    typeThen("", Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return program.store().cursors.at(kBaptisms).recordCount == 1; }));
    ASSERT_TRUE(box->text().isEmpty()) << "a new record follows the saved one";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // "Af&bryd": the new record goes, the saved one shows
    ASSERT_EQ(box->text(), QStringLiteral("Hans Jensen Smed og Maren Olsdatter"));
    EXPECT_TRUE(showsItsStart()) << "read from the file";
}

// Back from the table with "Til&bage" (clicked), the form has the focus in the first field the
// user types, not in "Løbenr.", which takes no keys: Ctrl+2 goes to the baptisms at once, as
// after "Af&bryd".
TEST_P(RegisterEditionByKeys, BackFromTheTableTheFocusIsInTheFirstTypedFieldWhereCtrlDigitsWork) {
    openByAltI();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(program.entry().currentGroup, kMarriages);
    ASSERT_TRUE(hasFocus(kMarriages, kBetrothal));
    typeThen("3 maj 1850");
    typeThen("1 jun 1850");
    typeThen("");
    typeThen("jens nielsen");
    typeThen("else madsdatter");
    typeThen("", Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return program.store().cursors.at(kMarriages).recordCount == 1; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // "Af&bryd": the saved record shows
    ASSERT_TRUE(hasFocus(kMarriages, kBetrothal));
    const std::string before = fileBytes();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);  // "Tabe&l visning"
    ASSERT_TRUE(program.entry().TableMode);
    QTest::mouseClick(dialogControl(program.shell().dialogs.tableView, dlg139::Tilbage), Qt::LeftButton);
    ASSERT_FALSE(program.entry().TableMode);
    EXPECT_TRUE(hasFocus(kMarriages, kBetrothal));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(program.entry().currentGroup, kBaptisms);
    EXPECT_TRUE(fileBytes() == before) << "looking at the table changed the transcription's file";
    EXPECT_TRUE(program.boxes.texts().empty()) << program.boxes.texts().front();
}

INSTANTIATE_TEST_SUITE_P(RegisterEditions, RegisterEditionByKeys, ::testing::Values("VURN_reg", "VURN_regA", "VURN_regB"));

// A replace writes the values the entry writes. Six baptisms typed and saved by the entry, then,
// while proof-reading, Ctrl+H in "Forældre" and "&Erstat alle" of "hansdatter" by "Hansdatter
// Bjerg" in records 2 to 5: each of those posts holds the entry's values with the parents
// changed, no value more, and the posts outside the range are as the entry saved them.
class RegisterReplace : public ::testing::TestWithParam<const char*> {
protected:
    EntryProgram program{GetParam()};
};

TEST_P(RegisterReplace, ReplaceAllWritesTheValuesTheEntrySaves) {
    ASSERT_TRUE(program.start());
    program.createUserAndRegister("r1850");
    program.openForEntry();
    program.selectTab(kBaptisms);
    ASSERT_TRUE(program.runMessageLoop());
    const char* const parents[] = {"jens hansen og ane hansdatter", "peder olsen og maren hansdatter",
                                   "ole madsen og kirsten hansdatter", "niels berg og karen hansdatter",
                                   "hans lund og mette hansdatter", "jens bro og else hansdatter"};
    for (const char* p : parents) {
        program.typeAndLeave(kBaptisms, kBaptismDate, "3 maj 1850");
        program.typeAndLeave(kBaptisms, kChild, "hans");
        program.typeAndLeave(kBaptisms, kParents, p);
        program.clickFrame(dlg101::Gem);
    }
    const std::vector<StoredPost> saved = program.storedPosts(kDatabase, kBaptisms);
    ASSERT_EQ(saved.size(), std::size(parents));
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    ASSERT_EQ(program.entry().currentGroup, 0);
    program.press(program.startPage(), dlg142::Korrektur);
    program.selectTab(kBaptisms);
    ASSERT_TRUE(program.runMessageLoop());
    program.clickFrame(dlg101::First);
    program.boxes.clear();

    answerNextModal([](QWidget* dialog) {
        const auto retype = [dialog](int id, const QString& text) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("c%1").arg(id));
            ASSERT_NE(edit, nullptr) << id;
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, text);
        };
        retype(dlg234::Edit1199, QStringLiteral("hansdatter"));
        retype(dlg234::Replacement, QStringLiteral("Hansdatter Bjerg"));
        retype(dlg234::Edit1226, QStringLiteral("2"));
        retype(dlg234::Edit1228, QStringLiteral("5"));
        clickControl(dialog, dlg234::ErstatAlle);
    });
    QWidget* parentsField = widgetOf(program.shell().formWindows.input.at(kBaptisms).at(kParents));
    ASSERT_NE(parentsField, nullptr);
    QTest::mouseClick(parentsField, Qt::LeftButton);
    QTest::keyClick(parentsField, Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
    EXPECT_NE(program.boxes.texts().back().find("4 v\xE6rdier er \xE6ndret"), std::string::npos)
        << program.boxes.texts().back();

    const std::vector<StoredPost> after = program.storedPosts(kDatabase, kBaptisms);
    ASSERT_EQ(after.size(), saved.size());
    for (std::size_t k = 0; k < saved.size(); ++k) {
        std::vector<std::string> expected = saved[k].values;
        if (k >= 1 && k <= 4) {
            std::string& value = expected.at(kParents - 2);
            const std::size_t at = value.find("Hansdatter");
            ASSERT_NE(at, std::string::npos) << value;
            value.replace(at, 10, "Hansdatter Bjerg");
        }
        EXPECT_EQ(after[k].values, expected) << "baptism " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(RegisterEditions, RegisterReplace, ::testing::Values("VURN_reg", "VURN_regA"));

}  // namespace
}  // namespace vurn::test
