// Message boxes, file dialogs, the progress window, timers and window handles on real widgets.
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d155.h"
#include "platform/dialog_layer.h"
#include "platform/file_dialogs.h"
#include "platform/list_tab_stops.h"
#include "platform/progress_window.h"
#include "platform/qt_prompter.h"
#include "platform/timers.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::answerNextModal;

// Puts a real QtPrompter in place for the test and the earlier one back afterwards. It must go
// back, since this prompter is destroyed with the fixture.
class QtBoxes : public ::testing::Test {
protected:
    void SetUp() override { previous = setPrompter(&prompter); }
    void TearDown() override { setPrompter(previous); }
    QtPrompter prompter;
    Prompter* previous = nullptr;
};

// Copies of what the box showed, because the box itself is gone by the time the test compares.
struct SeenBox {
    QString title;
    QStringList buttons;
    QString defaultButton;
    QString text;
};

// Records what the box shows, then answers it with a key or a button.
std::function<void(QWidget*)> seeAndAnswer(SeenBox& seen, std::function<void(QMessageBox*)> answer) {
    // seen is held by reference and must outlive the box; answer is copied into the function.
    // Everything is read before the answer, which closes the box.
    return [&seen, answer](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        // Qt marks the shortcut letter with an ampersand in the button's text. It is taken out so
        // that the tests compare plain words.
        for (QAbstractButton* b : box->buttons()) seen.buttons << b->text().remove(QLatin1Char('&'));
        if (box->defaultButton() != nullptr) seen.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        answer(box);
    };
}

void pressEnter(QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }
void pressEscape(QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }

TEST_F(QtBoxes, EachBoxHasItsTitleButtonsAndDefault) {
    SeenBox seen;
    // The answer must be set up before the box is opened, since the call that shows the box
    // returns only when it has been answered.
    answerNextModal(seeAndAnswer(seen, pressEnter));
    // Enter presses the default button, so the result also shows which one that is: "Nej" here,
    // and "Ja" for ASK_YN below.
    EXPECT_FALSE(ASK_YN2("Skal posten slettes?"));
    EXPECT_EQ(seen.title, QStringLiteral("VURN bekr\u00e6ftelse"));
    EXPECT_EQ(seen.defaultButton, QStringLiteral("Nej"));
    EXPECT_EQ(seen.text, QStringLiteral("Skal posten slettes?"));

    // The button texts are appended, so without a fresh record those of the previous box would
    // still be in the list.
    seen = {};
    answerNextModal(seeAndAnswer(seen, pressEnter));
    EXPECT_TRUE(ASK_YN("Gem?"));
    EXPECT_EQ(seen.defaultButton, QStringLiteral("Ja"));

    seen = {};
    answerNextModal(seeAndAnswer(seen, pressEscape));
    EXPECT_EQ(ASK_YNC("Gem rettelsen?"), "Cancel");
    // The order of the buttons depends on the platform's style, so only the set is compared.
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Annuller"), QStringLiteral("Ja"), QStringLiteral("Nej")}));

    seen = {};
    answerNextModal(seeAndAnswer(seen, pressEscape));
    // Escape on this box still counts as true, and the blanks at the end of the text are not
    // shown.
    EXPECT_TRUE(WARNC("Databasen er beskadiget   "));
    EXPECT_EQ(seen.title, QStringLiteral("Advarsel"));
    EXPECT_EQ(seen.text, QStringLiteral("Databasen er beskadiget"));

    seen = {};
    answerNextModal(seeAndAnswer(seen, pressEnter));
    // A carriage return in the program's text becomes a line break in the box.
    TELL("Linie 1\rLinie 2");
    EXPECT_EQ(seen.title, QStringLiteral("Information"));
    EXPECT_EQ(seen.text, QStringLiteral("Linie 1\nLinie 2"));
    // Every box above must have given its modal level back, or the count would not be 0 again.
    EXPECT_EQ(modalDepth(), 0);
}

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override { startFolder = QDir::currentPath(); }
    // Runs after every test of this fixture: choosing a file, or cancelling, must not move the
    // process to another folder, because relative paths are resolved from there.
    void TearDown() override { EXPECT_EQ(QDir::currentPath(), startFolder); }
    test::TempFolder folder;
    QString startFolder;
};

TEST_F(FileDialogs, ALongPathComesBackWhole) {
    // The name alone is 184 characters, so the path passes 127 wherever the temporary folder lies.
    // The assertion below guards that premise.
    const std::string longName = std::string(180, 'a') + ".csv";
    const std::string path = (folder.path() / longName).string();
    test::writeFile(path, "x");
    ASSERT_GT(path.size(), 127u);
    answerNextModal([&](QWidget* w) { test::chooseFile(w, QString::fromStdString(path)); });
    std::string name;
    FIND_FILEW(kNoWindow, name, "Udpeg en fil til import", "Datafil (xxxx.csv)|*.csv|Andre filer|*.*||");
    EXPECT_EQ(name, test::programPath(path));
}

// The same typed text goes through both variants: "projekt" comes back with ".vdb" from the first
// and unchanged from the second.
TEST_F(FileDialogs, OnlyTheExtensionVariantAddsTheDefaultExtension) {
    const std::filesystem::path project = folder.path() / "projekt";
    const QString typed = QString::fromStdString(project.string());
    std::string name;
    answerNextModal([&](QWidget* w) { test::chooseFile(w, typed); });
    SAVE_FILEW_EXT(kNoWindow, name, "Udpeg Datafolder ", "VURN_datafolder|*.vdb||", "vdb");
    EXPECT_EQ(name, test::programPath(project) + ".vdb");

    // The name passed in also serves as the proposal, so the result of the first dialog must not
    // be carried into the second.
    name.clear();
    answerNextModal([&](QWidget* w) { test::chooseFile(w, typed); });
    SAVE_FILEW_O(kNoWindow, name, "Udpeg Datafolder ", "VURN_datafolder|*.vdb||");
    EXPECT_EQ(name, test::programPath(project));
}

TEST_F(FileDialogs, CancelGivesABlankNameEvenWhenOneWasProposed) {
    std::string name = "forslag.zip";
    answerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    SAVE_FILEW_O(kNoWindow, name, "Eksport\xE9r indtastning", "Gem eksporten som (xxxx.zip)|*.zip||");
    // Only blankness is required, so callers should test the name with isBlank after a cancel and
    // not look for the proposal.
    EXPECT_TRUE(isBlank(name));
}

TEST_F(FileDialogs, QtsOwnCaptionsSpeakDanish) {
    QStringList captions;
    // The captions must be collected while the dialog is open; Escape then ends it.
    answerNextModal([&](QWidget* w) {
        for (const QLabel* label : w->findChildren<QLabel*>()) captions << label->text();
        for (const QAbstractButton* button : w->findChildren<QPushButton*>()) captions << button->text();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    std::string name;
    FIND_FILEW(kNoWindow, name, "Udpeg en fil til import", "Andre filer|*.*||");
    // Finding one Danish caption first shows that texts were collected at all. The English ones
    // would be missing from an empty list too.
    EXPECT_TRUE(captions.contains(QStringLiteral("Annuller"))) << captions.join(u'|').toStdString();
    for (const char* english : {"Look in:", "File name:", "Cancel", "&Open", "Files of type:"}) {
        EXPECT_FALSE(captions.contains(QString::fromLatin1(english))) << english;
    }
}

TEST_F(FileDialogs, APathLongerThanTheCallersRoomIsReportedNotCut) {
    test::ScriptedPrompter boxes;
    const std::string path = (folder.path() / (std::string(40, 'b') + ".csv")).string();
    test::writeFile(path, "x");
    std::string name;
    answerNextModal([&](QWidget* w) { test::chooseFile(w, QString::fromStdString(path)); });
    // The last argument is the room for the name. The file name alone has 44 characters against
    // 30, so the name stays empty and a single message gives the whole path.
    FIND_FILEW(kNoWindow, name, "Udpeg en fil til import", "Andre filer|*.*||", 30);
    EXPECT_TRUE(name.empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find(test::programPath(path)), std::string::npos);
}

// Where the last column of a tab-separated line ends, as the list draws it: each column at the
// first stop past the end of the column before it (and a space), never over it.
TEST(ListTabStops, AColumnStartsAtTheFirstStopPastTheColumnBeforeIt) {
    const QFontMetrics metrics(QFont(QStringLiteral("Liberation Sans"), 8));
    // Stops are given in dialog units, and an average character is 4 of them wide. Stop n
    // therefore lies at n * unit / 4 pixels, cut to a whole number: with a unit of 5, stop 10 is
    // at 12.
    const int unit = metrics.averageCharWidth();  // 4 dialog units
    auto advance = [&](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };
    struct Case {
        const char* what;
        const char* line;
        std::vector<int> stops;
        int lastColumnStarts;
    };
    const int wide = advance("WWWWWWWWWW");
    // Ten W's run past stop 10, so the next column takes stop 200 if there is one, and otherwise
    // starts one average character after the text. An empty column uses up a stop as well: in
    // "a\t\tx" the x starts at 40, not at 20.
    for (const Case& c : std::vector<Case>{
             {"a short column", "1\tDeres s\xF8n", {10}, 10 * unit / 4},
             {"a column past the first stop", "WWWWWWWWWW\tx", {10, 200}, 200 * unit / 4},
             {"a column past the last stop", "WWWWWWWWWW\tx", {10}, wide + unit},
             {"no stops", "WWWWWWWWWW\tx", {}, wide + unit},
             {"an empty column", "a\t\tx", {20, 40, 60}, 40 * unit / 4},
             {"a line padded with blanks", "1\tx      ", {10}, 10 * unit / 4},
         }) {
        const QString line = QString::fromLatin1(c.line);
        // Blanks at the end do not count towards the width, so the last column is measured without
        // them.
        const QString last = line.section(QLatin1Char('\t'), -1).trimmed();
        EXPECT_EQ(tabbedLineWidth(line, c.stops, metrics), c.lastColumnStarts + metrics.horizontalAdvance(last))
            << c.what;
    }
}

class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A clock that the test moves by hand, so the times in the window are exact and do not
        // depend on how fast the machine is.
        clock = std::chrono::hours(12);
        setProgressClock([this] { return clock; });
    }
    void TearDown() override {
        while (progressLevels() > 0) PROGRESS(-1, 0);
        // The clock function refers to this fixture and must be removed before the fixture goes.
        // The levels are closed before that, while the clock is still there.
        setProgressClock(nullptr);
    }
    // The progress window shown last: the top level of the stack.
    static QWidget* topWindow() {
        // Qt promises no order for its top-level widgets, so the order in which the windows are
        // first seen here stands for their order on the stack. A test with several levels must
        // therefore call this once for each level before it opens the next.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("d155") && w->isVisible() && !seenWindows().contains(w)) {
                seenWindows().append(w);
            }
        }
        // Drops windows that are closed or deleted; a QPointer turns null when its widget is
        // deleted. The last one left is then the top.
        seenWindows().removeIf([](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); });
        return seenWindows().isEmpty() ? nullptr : seenWindows().last().data();
    }
    static QList<QPointer<QWidget>>& seenWindows() {
        static QList<QPointer<QWidget>> windows;
        return windows;
    }
    // Looks the bar up by its object name in the top window, so a progress window must be showing.
    static int bar() { return topWindow()->findChild<QProgressBar*>(QStringLiteral("c1141"))->value(); }
    static QString label(int id) { return topWindow()->findChild<QLabel*>(QStringLiteral("c%1").arg(id))->text(); }
    std::chrono::milliseconds clock{0};
};

TEST_F(ProgressWindow, BarAndTimes) {
    PROGRESS(0, 0);
    PROGRESS(5, 10);
    EXPECT_EQ(bar(), 50);
    EXPECT_EQ(label(dlg155::Elapsed), QString());  // no times before step 10
    PROGRESS(1, 1000);
    // One step of 1000 is a tenth of a percent and shows as 1, not as 0.
    EXPECT_EQ(bar(), 1);
    clock += std::chrono::seconds(20);
    PROGRESS(100, 1000);
    EXPECT_EQ(label(dlg155::Elapsed), QStringLiteral("0:20"));
    // 100 steps took 20 seconds, so the 900 that are left take 180 seconds.
    EXPECT_EQ(label(dlg155::Remaining), QStringLiteral("3:00"));
    PROGRESS(20, 0);  // no total: nothing changes
    EXPECT_EQ(bar(), 10);
}

// A run of 100,000 quick steps (half a millisecond each on the clock) reports every step: the
// clock is looked at a few hundred times, and the times shown are those of the step at which
// the bar moved.
TEST_F(ProgressWindow, AQuickRunLooksAtTheClockSeldomAndShowsTheTimesOfItsSteps) {
    constexpr std::int32_t kSteps = 100'000;
    std::int32_t step = 0;
    int looks = 0;
    setProgressClock([&] {
        ++looks;
        return clock + std::chrono::milliseconds(step / 2);
    });
    PROGRESS(0, 0);
    // The clock function reads this same counter, so time passes with the steps: at step 50,000 it
    // stands 25 seconds after the start, with as much again to go.
    for (step = 1; step <= kSteps / 2; ++step) PROGRESS(step, kSteps);
    EXPECT_EQ(bar(), 50);
    EXPECT_EQ(label(dlg155::Elapsed), QStringLiteral("0:25"));
    EXPECT_EQ(label(dlg155::Remaining), QStringLiteral("0:25"));
    // There are 50,000 reports, so on average at most one in fifty may look at the clock.
    EXPECT_LT(looks, 1000);
}

TEST_F(ProgressWindow, NestedWindowsStackAndGiveTheOuterOneBack) {
    PROGRESS(0, 0);
    P_MESSAGE("Ydre");
    PROGRESS(30, 100);
    // Also makes topWindow note the outer window before the inner one opens; without that the two
    // could be put in the wrong order.
    ASSERT_NE(topWindow(), nullptr);
    PROGRESS(0, 0);
    EXPECT_EQ(progressLevels(), 2);
    P_MESSAGE("Indre");
    P_STEP("   7");
    PROGRESS(80, 100);
    EXPECT_EQ(bar(), 80);
    EXPECT_EQ(label(dlg155::Step), QStringLiteral("7"));
    // Closes only the inner level. The outer window must show its own bar and text again without
    // any new report.
    PROGRESS(-1, 0);
    EXPECT_EQ(progressLevels(), 1);
    EXPECT_EQ(bar(), 30);
    EXPECT_EQ(label(dlg155::PROGRESS1), QStringLiteral("Ydre"));
}

TEST_F(ProgressWindow, StartsBeyondTheLimitShareTheTopWindow) {
    // Nine starts open six windows, but the three extra ones are still counted. The first three
    // ends use them up and close nothing, so each caller can pair its start with an end.
    for (int i = 0; i < 9; ++i) PROGRESS(0, 0);
    EXPECT_EQ(progressLevels(), 6);
    PROGRESS(40, 100);
    for (int i = 0; i < 3; ++i) PROGRESS(-1, 0);
    EXPECT_EQ(progressLevels(), 6);
    for (int i = 0; i < 6; ++i) PROGRESS(-1, 0);
    EXPECT_EQ(progressLevels(), 0);
    PROGRESS(50, 100);  // nothing shown: harmless
    P_MESSAGE("efter");
    PROGRESS(-1, 0);
}

TEST(Timers, TheLatestArmingWins) {
    int fired = 0;
    int which = 0;
    armTimer(TimerSlot::Relayout, 30, [&] { ++fired, which = 1; });
    // Arming a slot that is already armed replaces both the time and the procedure, so only the
    // second one runs.
    armTimer(TimerSlot::Relayout, 30, [&] { ++fired, which = 2; });
    EXPECT_TRUE(isTimerArmed(TimerSlot::Relayout));
    EXPECT_TRUE(test::waitUntil([&] { return fired > 0; }));
    EXPECT_FALSE(isTimerArmed(TimerSlot::Relayout));  // one slot, one timer: nothing more can fire
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(which, 2);
    armTimer(TimerSlot::Click, 10, [&] { ++fired; });
    killTimer(TimerSlot::Click);
    EXPECT_FALSE(isTimerArmed(TimerSlot::Click));
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
}

TEST(Timers, AProcedureMayArmItsOwnSlotAgain) {
    int ticks = 0;
    std::function<void()> tick = [&] {
        // The first and second run arm the slot again and the third does not. No timer is left
        // that could call tick after the test's locals are gone.
        if (++ticks < 3) armTimer(TimerSlot::FrameIcon, 5, tick);
    };
    armTimer(TimerSlot::FrameIcon, 5, tick);
    EXPECT_TRUE(test::waitUntil([&] { return ticks == 3; }));
}

TEST(WindowHandles, AHandleOfAWidgetThatIsGoneFindsNothing) {
    auto* edit = new QLineEdit;
    const WindowHandle h = registerWindow(edit);
    // Registering the same widget again returns the handle it already has, so handles can be
    // compared to tell whether two windows are the same.
    EXPECT_EQ(registerWindow(edit), h);
    // The program's texts are single bytes in Latin-1, where 0xC6 and 0xF8 are the Danish letters;
    // they are converted on the way in and back on the way out.
    setWindowText(h, "\xC6r\xF8");
    EXPECT_EQ(edit->text(), QStringLiteral("\u00c6r\u00f8"));
    EXPECT_EQ(windowText(h), "\xC6r\xF8");
    delete edit;
    EXPECT_EQ(widgetOf(h), nullptr);
    EXPECT_EQ(windowText(h), "");
    setWindowText(h, "x");  // harmless
    auto* other = new QLineEdit;
    // Must hold even if the new edit is created at the address of the deleted one, or an old
    // handle would reach the wrong widget.
    EXPECT_NE(registerWindow(other), h);  // handles are never reused
    delete other;
}

}  // namespace
}  // namespace vurn
