// The image strip on the real program: VURN_cenA in-process on the shipped census edition
// (group 2, the persons of 1801, field 15 "Billede" the image reference), its filters running,
// scans drawn into the start folder. Keys, wheel turns and clicks go through the message loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "core/installed_state.h"
#include "dialogs/d101.h"
#include "dialogs/d134.h"
#include "dialogs/d142.h"
#include "dialogs/d232.h"
#include "entry/entry_program.h"
#include "imagestrip/image_strip_services.h"
#include "imagestrip/image_strip_state.h"
#include "platform/qt_text.h"
#include "platform/timers.h"
#include "support/modal_answer.h"
#include "support/scan_files.h"

namespace vurn::test {
namespace {


constexpr int kPersons = 2;
constexpr int kImageField = 15;
constexpr int kStoredImage = 14;  // field 1 ("Auto") is not stored
const std::string kScans = "scans/data/b1/";

class StripWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons));
        ASSERT_TRUE(program.runMessageLoop());
        scans = program.startFolderPath() / "scans" / "data" / "b1";
        std::filesystem::create_directories(scans);
        // the image folder that a returning transcriber's settings hold (the documentation's
        // "AO-mappe" sets it); without one the image buttons are hidden
        strip().AO_Root = "scans/data/";
        writeSamplePage(scans / "IMG0001.jpg", 3000, 2000, 1);
        writeSamplePage(scans / "img0002.jpg", 3000, 2000, 2);  // written on Windows in lower case
    }

    ImageStripState& strip() { return installed<ImageStripState>(); }
    DialogRecord& stripDialog() { return program.shell().dialogs.imageStrip; }
    QWidget* field(int f) { return widgetOf(program.shell().formWindows.input.at(kPersons).at(f)); }
    int number(int controlId) {
        int value = 0;
        DLGGETNUMBER(stripDialog(), controlId, value, POSITION);
        return value;
    }
    void savePerson(const std::string& image) {
        program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Hans Jensen"}, {8, "40"}, {kImageField, image}});
    }
    // A key on the field that has the focus, as the user presses it.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* picture = dialogControl(stripDialog(), dlg232::Picture);
        const QPointF local(picture->width() / 2.0, picture->height() / 2.0);
        QWheelEvent turn(local, picture->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &turn);
    }
    // The image reference button beside the field, and the file picked in its file dialog.
    void pick(const std::filesystem::path& file) {
        QWidget* button = widgetOf(program.shell().formWindows.button.at(kPersons).at(kImageField));
        ASSERT_TRUE(button->isVisible());
        answerNextModal([file](QWidget* dialog) { chooseFile(dialog, toQString(programPath(file))); });
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    }
    // "Vis &AO" (or "Skjul &AO") clicked as the user does; the button must be there.
    void pressShowButton() {
        QWidget* button = dialogControl(program.frame(), dlg101::VisAO);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The mouse moved over a widget (to it, whatever window lies on top on this screen).
    void moveMouse(QWidget* widget, QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    std::string storedImage() { return program.storedColumn("K1801.vdb", kPersons, kStoredImage).back(); }
    // A person saved with the image reference, read back, and the scan shown beside the form.
    void showScanOfSavedPerson(const std::string& image) {
        savePerson(image);
        program.pressFrame(dlg101::Previous);
        pressShowButton();
        ASSERT_TRUE(strip().StripShown) << ::testing::PrintToString(program.boxes.texts());
    }
    bool redrawn() { return waitUntil([] { return !isTimerArmed(TimerSlot::StripRedraw); }); }

    EntryProgram program;
    std::filesystem::path scans;
};

TEST_F(StripWindow, ReadingARecordShowsItsPageAtItsStoredPositionAndTheWheelStoresANewOne) {
    savePerson(kScans + "IMG0001.jpg [400,80]");
    program.pressFrame(dlg101::Previous);
    pressShowButton();
    ASSERT_TRUE(strip().StripShown) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.caption(program.frame(), dlg101::VisAO), "Skjul &AO");
    EXPECT_EQ(fromQString(widgetOf(stripDialog().window)->windowTitle()), kScans + "IMG0001.jpg");
    EXPECT_EQ(number(dlg232::HorizontalBar), 400);
    EXPECT_EQ(number(dlg232::VerticalBar), 80);
    EXPECT_EQ(strip().rendered.width, 3000);

    field(6)->setFocus();
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(number(dlg232::ZoomSlider), 3);
    EXPECT_EQ(program.caption(stripDialog(), dlg232::ZoomLabel), "50%");
    EXPECT_EQ(strip().rendered.width, 1500);
    EXPECT_EQ(number(dlg232::HorizontalBar), 200);  // the stored position, unscaled, at 50 %
    EXPECT_EQ(number(dlg232::VerticalBar), 40);

    program.pressFrame(dlg101::Ret);
    wheel(-120);
    EXPECT_EQ(number(dlg232::VerticalBar), 60);
    EXPECT_EQ(program.text(kPersons, kImageField), kScans + "IMG0001.jpg [400,120]");
    EXPECT_TRUE(program.store().cursors.at(kPersons).modified);
    program.pressFrame(dlg101::Gem);
    EXPECT_EQ(storedImage(), kScans + "IMG0001.jpg [400,120]");
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
}

TEST_F(StripWindow, RecordsOnOnePageEachShowTheirOwnPosition) {
    savePerson(kScans + "IMG0001.jpg [400,80]");
    savePerson(kScans + "IMG0001.jpg [100,700]");
    program.pressFrame(dlg101::Previous);
    pressShowButton();
    ASSERT_TRUE(strip().StripShown);
    EXPECT_EQ(number(dlg232::HorizontalBar), 100);
    EXPECT_EQ(number(dlg232::VerticalBar), 700);
    program.pressFrame(dlg101::Previous);
    EXPECT_EQ(number(dlg232::HorizontalBar), 400);
    EXPECT_EQ(number(dlg232::VerticalBar), 80);
}

TEST_F(StripWindow, AWidePositionSurvivesSavingAndReading) {
    savePerson(kScans + "IMG0001.jpg [12345,23456]");
    EXPECT_EQ(storedImage(), kScans + "IMG0001.jpg [12345,23456]");
    program.pressFrame(dlg101::Previous);
    EXPECT_EQ(trimRight(strip().positionText), "[12345,23456]");
    EXPECT_EQ(program.text(kPersons, kImageField), kScans + "IMG0001.jpg [12345,23456]");
}

TEST_F(StripWindow, CtrlKeysZoomLightenAndScrollWithoutTypingAnything) {
    ASSERT_NO_FATAL_FAILURE(showScanOfSavedPerson(kScans + "IMG0001.jpg [400,80]"));
    field(6)->setFocus();
    const std::string name = program.text(kPersons, 6);
    const std::uint8_t paper = strip().rendered.at(2000, 1000);

    key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);  // lighter
    EXPECT_EQ(number(dlg232::GammaSlider), 60);
    EXPECT_EQ(program.caption(stripDialog(), dlg232::GammaLabel), "1.26");
    EXPECT_GT(strip().rendered.at(2000, 1000), paper);
    key(Qt::Key_G, Qt::ControlModifier);
    key(Qt::Key_G, Qt::ControlModifier);  // darker
    EXPECT_EQ(number(dlg232::GammaSlider), 40);
    EXPECT_EQ(program.caption(stripDialog(), dlg232::GammaLabel), "0.79");
    EXPECT_LT(strip().rendered.at(2000, 1000), paper);

    key(Qt::Key_Z, Qt::ControlModifier);  // already at 100 %
    EXPECT_EQ(number(dlg232::ZoomSlider), 5);
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(number(dlg232::HorizontalBar), 500);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(number(dlg232::VerticalBar), 105);
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(strip().magnifierActive);
    EXPECT_EQ(program.caption(stripDialog(), dlg232::Lup), "Lup*");
    EXPECT_EQ(program.text(kPersons, 6), name);
    EXPECT_TRUE(redrawn());
    EXPECT_EQ(QApplication::focusWidget(), field(6));
}

TEST_F(StripWindow, PlusAndMinusInTheImageFieldStepToTheNeighbouringScans) {
    program.type(kPersons, kImageField, kScans + "img0001.jpg [400,80]");
    key(Qt::Key_Plus, Qt::NoModifier, "+");
    EXPECT_EQ(program.text(kPersons, kImageField), kScans + "IMG0002.jpg [400,80]");
    EXPECT_EQ(trimRight(strip().currentImageFile), kScans + "IMG0002.jpg");

    pressShowButton();
    ASSERT_TRUE(strip().StripShown) << ::testing::PrintToString(program.boxes.texts());
    field(kImageField)->setFocus();
    key(Qt::Key_Plus, Qt::NoModifier, "+");  // there is no third page
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Jeg kan ikke finde billedfilen: " + kScans + "IMG0003.jpg"});
    EXPECT_EQ(program.text(kPersons, kImageField), kScans + "IMG0002.jpg [400,80]");
    // the strip keeps the field's page, and its button says what a press does
    EXPECT_TRUE(strip().StripShown);
    EXPECT_TRUE(widgetOf(stripDialog().window)->isVisible());
    EXPECT_EQ(trimRight(strip().loadedFile), kScans + "IMG0002.jpg");
    EXPECT_EQ(program.caption(program.frame(), dlg101::VisAO), "Skjul &AO");

    program.boxes.clear();
    field(kImageField)->setFocus();
    key(Qt::Key_Minus, Qt::NoModifier, "-");
    EXPECT_EQ(program.text(kPersons, kImageField), kScans + "IMG0001.jpg [400,80]");
    EXPECT_TRUE(strip().StripShown);
    EXPECT_EQ(trimRight(strip().loadedFile), kScans + "IMG0001.jpg");
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());

    pressShowButton();  // "Skjul &AO"
    EXPECT_FALSE(strip().StripShown);
    EXPECT_FALSE(widgetOf(stripDialog().window)->isVisible());
    EXPECT_EQ(program.caption(program.frame(), dlg101::VisAO), "Vis &AO");
}

// The scans `make run` draws: "+" walks each folder's four pages, the JPEG and the TIFF ones.
TEST_F(StripWindow, PlusWalksTheSampleScansOfMakeRunToTheLastPage) {
    const auto folders = writeSampleScanSet(program.startFolderPath() / "scans" / "data");
    for (const auto& pages : folders) {
        const std::string folder = "scans/data/" + pages.front().parent_path().filename().string() + "/";
        SCOPED_TRACE(folder);
        program.boxes.clear();
        program.type(kPersons, kImageField, folder + pages.front().filename().string());
        for (std::size_t page = 1; page < pages.size(); ++page) {
            field(kImageField)->setFocus();
            key(Qt::Key_Plus, Qt::NoModifier, "+");
            const std::string expected = folder + pages.at(page).filename().string();
            EXPECT_EQ(program.text(kPersons, kImageField), expected);
            if (!strip().StripShown) pressShowButton();  // offered once the record names a scan
            EXPECT_TRUE(strip().StripShown);
            EXPECT_EQ(trimRight(strip().loadedFile), expected);
        }
        EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    }
}

// A package import writes references relative to the image folder ("./b1/IMG0001.jpg"): "+"
// finds the next scan there, as the strip shows it, and the field keeps the relative form.
TEST_F(StripWindow, PlusStepsAReferenceRelativeToTheImageFolder) {
    savePerson("./b1/IMG0001.jpg [400,80]");
    program.pressFrame(dlg101::Previous);
    pressShowButton();
    ASSERT_TRUE(strip().StripShown) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(trimRight(strip().loadedFile), kScans + "IMG0001.jpg");
    program.pressFrame(dlg101::Ret);
    field(kImageField)->setFocus();
    key(Qt::Key_Plus, Qt::NoModifier, "+");
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.text(kPersons, kImageField), "./b1/IMG0002.jpg [400,80]");
    EXPECT_EQ(trimRight(strip().loadedFile), kScans + "IMG0002.jpg");
    key(Qt::Key_Minus, Qt::ControlModifier);  // the strip's Ctrl+- steps back the same way
    EXPECT_EQ(program.text(kPersons, kImageField), "./b1/IMG0001.jpg [400,80]");
    EXPECT_EQ(trimRight(strip().loadedFile), kScans + "IMG0001.jpg");
}

// F1 in "Billede": the shipped help names the keys that do what it says.
TEST_F(StripWindow, TheHelpOfTheImageFieldNamesTheKeysThatZoomAndStep) {
    field(kImageField)->setFocus();
    std::string reference;
    answerNextModal([&reference](QWidget* help) {
        const auto* label = help->findChild<QLabel*>(QStringLiteral("c%1").arg(dlg134::ReferenceText));
        if (label != nullptr) reference = fromQString(label->text());
        help->close();
    });
    key(Qt::Key_F1);
    ASSERT_EQ(pendingModalAnswers(), 0);
    EXPECT_NE(reference.find("Ctrl+Z og Ctrl+Shift+Z forst\xF8rrer og formindsker"), std::string::npos) << reference;
    EXPECT_NE(reference.find("+ og - i feltet g\xE5r til n\xE6ste og forrige billedfil"), std::string::npos) << reference;
    EXPECT_EQ(reference.find("Ctrl++ og Ctrl+- forst\xF8rrer"), std::string::npos) << reference;
}

TEST_F(StripWindow, FilesTheStripCannotShowAreToldAndLeaveNoOldPage) {
    writeTiff(scans / "real.tif", 8, 8, flat(Rgb{1, 2, 3}));
    writeFile(scans / "tiff.jpg", readFile(scans / "real.tif"));
    writeTiffHeaderOnly(scans / "huge.tif", 70000, 70000);
    writeJpeg(scans / "cmyk.jpg", 16, 16, JpegColours::Cmyk, flat(Rgb{1, 2, 3}));
    writeFile(scans / "page.jpeg", readFile(scans / "IMG0001.jpg"));
    const std::pair<const char*, std::string> cases[] = {
        {"tiff.jpg", "Error reading image file - error number: 2 (filen er ikke et billede af den type, filnavnet siger)"},
        {"huge.tif", "Error reading image file - error number: 5 (billedet er for stort (over 120 millioner punkter))"},
        {"cmyk.jpg", "Error reading image file - error number: 6 (billedets farver kan ikke vises (kun gr\xE5 og RGB, ikke CMYK))"},
        {"page.jpeg", "Ukendt filtype: .jpeg"},
    };
    savePerson(kScans + "IMG0001.jpg");
    program.pressFrame(dlg101::Previous);
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        pick(scans / "IMG0001.jpg");
        if (!strip().StripShown) pressShowButton();
        ASSERT_TRUE(strip().StripShown);
        program.boxes.clear();
        pick(scans / file);  // the shown strip loads the picked file at once
        EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{message});
        EXPECT_FALSE(strip().StripShown);
        EXPECT_EQ(strip().rendered.width, 0);
        EXPECT_EQ(program.caption(program.frame(), dlg101::VisAO), "Vis &AO");
    }
}

TEST_F(StripWindow, WheelWithCtrlMovesTheStripAndTheLensFollowsTheMouseUntilAClickPinsIt) {
    ASSERT_NO_FATAL_FAILURE(showScanOfSavedPerson(kScans + "IMG0001.jpg [400,80]"));
    field(6)->setFocus();
    const QRect before = widgetOf(stripDialog().window)->geometry();
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(widgetOf(stripDialog().window)->geometry().top(), before.top() + 20);
    wheel(-120, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(widgetOf(stripDialog().window)->geometry().left(), before.left() + 20);
    EXPECT_EQ(number(dlg232::VerticalBar), 80);  // the picture did not scroll
    EXPECT_EQ(number(dlg232::HorizontalBar), 400);
    EXPECT_EQ(QApplication::focusWidget(), field(6));

    QTest::mouseClick(dialogControl(stripDialog(), dlg232::Lup), Qt::LeftButton);
    EXPECT_TRUE(strip().magnifierEnabled);
    QWidget* picture = dialogControl(stripDialog(), dlg232::Picture);
    moveMouse(picture, QPoint(300, 100));
    EXPECT_TRUE(strip().magnifierActive);
    EXPECT_EQ(strip().mouseX, 300);
    EXPECT_EQ(strip().lens.left, 100);
    EXPECT_EQ(strip().lens.right, 500);
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(program.caption(stripDialog(), dlg232::Lup), "Lup*");
    QWidget* magnifier = dialogControl(stripDialog(), dlg232::Lup);
    EXPECT_GE(magnifier->width(), magnifier->sizeHint().width()) << "\"Lup*\" is shown whole";
    moveMouse(picture, QPoint(500, 100));
    EXPECT_EQ(strip().mouseX, 300);  // pinned
    wheel(-120);                     // the magnifier scrolls by 10
    EXPECT_EQ(number(dlg232::VerticalBar), 90);
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(500, 100));
    EXPECT_EQ(program.caption(stripDialog(), dlg232::Lup), "Lup");
    EXPECT_TRUE(redrawn());
}

// The strip's deferred work (its layout and its redraw, 100 ms after a change) ends with the
// program: a strip moved just before the exit must not be laid out later on the windows of a
// program started next in the same process, whatever the clock says.
TEST_F(StripWindow, TheStripsDeferredWorkEndsWithTheProgram) {
    ASSERT_NO_FATAL_FAILURE(showScanOfSavedPerson(kScans + "IMG0001.jpg"));
    field(6)->setFocus();
    wheel(120, Qt::ControlModifier);  // the strip moves down, its redraw deferred
    widgetOf(stripDialog().window)->resize(700, 300);
    // the exit pressed as the other exit tests press it, with the message loop's filter gone
    program.shell().loop.reset();
    program.exit();
    EXPECT_FALSE(isTimerArmed(TimerSlot::StripRedraw));
    EXPECT_FALSE(isTimerArmed(TimerSlot::StripResize));
}

TEST_F(StripWindow, StripMovesOutOfTheWayOfTheFieldThatTakesTheFocus) {
    ASSERT_NO_FATAL_FAILURE(showScanOfSavedPerson(kScans + "IMG0001.jpg"));
    // the strip laid over the name field
    QWidget* name = field(6);
    const int nameTop = name->mapToGlobal(QPoint(0, 0)).y();
    QWidget* window = widgetOf(stripDialog().window);
    window->move(window->x(), nameTop - 50);
    field(4)->setFocus();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), name);
    const int screenHalf = program.shell().ScreenHeight / 2;
    const int nameBottom = nameTop + name->height();
    EXPECT_EQ(window->geometry().top(),
              nameBottom < screenHalf ? nameBottom + 20 : nameTop - 20 - window->height());
}

TEST_F(StripWindow, DocumentationsImageFolderIsTheScanFolderUpToData) {
    constexpr int kImageFolderField = 17;  // "Billedmappe", keyword "AO", button "AO-mappe"
    const std::filesystem::path elsewhere = program.startFolderPath() / "other" / "IMG0009.jpg";
    std::filesystem::create_directories(elsewhere.parent_path());
    writeSamplePage(elsewhere, 40, 30, 9);
    program.pressFrame(dlg101::Tilbage);               // back to the start page
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);  // the documentation
    const int d = program.form().docGroup;
    ASSERT_EQ(program.entry().currentGroup, d);
    program.pressFrame(dlg101::Ret);  // the documentation without an image folder offers its button to edit
    QWidget* button = widgetOf(program.shell().formWindows.button.at(d).at(kImageFolderField));
    ASSERT_TRUE(button != nullptr && button->isVisible());
    EXPECT_EQ(fromQString(static_cast<QPushButton*>(button)->text()), "AO-mappe");

    answerNextModal([&](QWidget* dialog) { chooseFile(dialog, toQString(programPath(scans / "IMG0001.jpg"))); });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    EXPECT_EQ(strip().AO_Root, programPath(program.startFolderPath() / "scans" / "data") + "/");
    EXPECT_EQ(program.text(d, kImageFolderField), programPath(scans / "IMG0001.jpg"));
    EXPECT_TRUE(program.store().cursors.at(d).modified);

    answerNextModal([&](QWidget* dialog) { chooseFile(dialog, toQString(programPath(elsewhere))); });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Den udpegede fil kan ikke bruges - forkert mappestruktur"});
    EXPECT_EQ(strip().AO_Root, "");
}

// The strip stays on top of the program's windows; the file dialog of the image button, opened
// while the strip is shown, stays on top too and so comes above it, its "Annuller" within reach.
TEST_F(StripWindow, TheImageButtonsFileDialogComesAboveTheShownStrip) {
    ASSERT_NO_FATAL_FAILURE(showScanOfSavedPerson(kScans + "IMG0001.jpg"));
    QWidget* stripWindow = widgetOf(stripDialog().window);
    ASSERT_TRUE(stripWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    program.clickFrame(dlg101::Ret);
    QWidget* button = widgetOf(program.shell().formWindows.button.at(kPersons).at(kImageField));
    ASSERT_TRUE(button->isVisible());
    bool aboveTheStrip = false;
    answerNextModal([&](QWidget* dialog) {
        aboveTheStrip = stripWindow->isVisible() && dialog->isWindow() && dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; }));
    EXPECT_TRUE(aboveTheStrip);
    EXPECT_EQ(program.text(kPersons, kImageField), kScans + "IMG0001.jpg");  // "Annuller" changed nothing
}

TEST_F(StripWindow, EscapeInTheStripHidesIt) {
    ASSERT_NO_FATAL_FAILURE(showScanOfSavedPerson(kScans + "IMG0001.jpg"));
    QWidget* window = widgetOf(stripDialog().window);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(strip().StripShown);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(program.caption(program.frame(), dlg101::VisAO), "Vis &AO");
}

}  // namespace
}  // namespace vurn::test
