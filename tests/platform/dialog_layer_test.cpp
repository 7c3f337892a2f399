// The dialog layer on real widgets: events reach callbacks only for what the user does, modal
// runs end the way the programs rely on, and a record keeps its values between runs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

#include "dialogs/d204.h"
#include "platform/dialog_layer.h"
#include "platform/dialog_templates.h"
#include "support/modal_answer.h"

namespace vurn {
namespace {

using test::answerNextModal;
using test::clickControl;

// Drives the dialog layer with a small registered template of real Qt widgets and checks the
// results, the callbacks and the stored values. The fixture registers the template, empties the
// shared event log and loads a record before a test, and releases it afterwards. A modal test sets
// its callbacks and values first, then queues the user's actions with answerNextModal, and only
// then calls DLGRUNMODAL, which returns when the run has ended. Callbacks append to g_events, and
// the tests compare that list whole, so a surplus event fails just as a missing one does.
constexpr int kTestDialog = 9001;

// A small template with one control of each kind the tests need.
void buildTestTemplate(QDialog* d) {
    // A layout constructed on the dialog makes each widget added to it a child of the dialog,
    // which then owns it.
    auto* layout = new QVBoxLayout(d);
    auto add = [&](QWidget* w, int id) {
        // The name is the only place where a widget carries its id: the list becomes "c1057", and
        // the tests find it again by that name.
        w->setObjectName(QStringLiteral("c%1").arg(id));
        layout->addWidget(w);
    };
    add(new QLineEdit, 1001);
    add(new QLineEdit, 1002);
    add(new QListWidget, 1057);
    add(new QCheckBox(QStringLiteral("Valg")), 1005);
    add(new QSpinBox, 1208);
    add(new QComboBox, 1201);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    // The Enter test relies on this: Return in an edit without UPDATE ends the run with 1, the id
    // of this button.
    ok->setDefault(true);
    add(ok, 1);
    // Id 3 differs from the default button's 1 and from the 2 that Esc gives, so a result of 3 can
    // only come from this button.
    add(new QPushButton(QStringLiteral("V\u00e6lg")), 3);
    add(new QPushButton(QStringLiteral("Fortryd")), 2);
}

struct Event {
    int control;
    int kind;
    bool operator==(const Event& o) const { return control == o.control && kind == o.kind; }
};

// Callbacks are plain functions without access to the fixture, so the log is global. SetUp empties
// it to keep one test's events out of the next.
std::vector<Event> g_events;
void recordEvent(DialogRecord&, int control, int kind) { g_events.push_back({control, kind}); }
// No control in the template has id 7, so a run that returns 7 took its result from here and not
// from a button. The result is set before the close that ends the run.
void closeWithResult7(DialogRecord& d, int, int) {
    DLGSETRESULT(d, 7);
    DLGCLOSE(d);
}

class DialogLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerDialogTemplate(kTestDialog, buildTestTemplate);
        g_events.clear();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test works
        // on a record that did not load.
        ASSERT_TRUE(DLGLOAD(kTestDialog, dialog));
    }
    void TearDown() override { DLGRELEASE(dialog); }
    DialogRecord dialog;
};

// Leaving out the kind means the control's main event: CLICKED for a button, SELCHANGE for a list.
// A callback set on the dialog's own id is also found under DESTROY. The list's callback is set
// for DBLCLICK alone, so asking without a kind finds nothing.
TEST_F(DialogLayerTest, ARegisteredCallbackCanBeReadBackByItsKind) {
    DLGSETCALLBACK(dialog, kTestDialog, recordEvent);
    DLGSETCALLBACK(dialog, 3, closeWithResult7);
    DLGSETCALLBACK(dialog, 1057, recordEvent, DBLCLICK);
    EXPECT_EQ(registeredCallback(dialog, kTestDialog), recordEvent);
    EXPECT_EQ(registeredCallback(dialog, kTestDialog, DESTROY), recordEvent);
    EXPECT_EQ(registeredCallback(dialog, 3), closeWithResult7);
    EXPECT_EQ(registeredCallback(dialog, 3, CLICKED), closeWithResult7);
    EXPECT_EQ(registeredCallback(dialog, 1057, DBLCLICK), recordEvent);
    EXPECT_EQ(registeredCallback(dialog, 1057), nullptr);  // its main event is SELCHANGE
    EXPECT_EQ(registeredCallback(dialog, 1001), nullptr);
}

TEST_F(DialogLayerTest, AButtonWithoutCallbackEndsTheModalRunWithItsId) {
    answerNextModal([](QWidget* w) { clickControl(w, 3); });
    EXPECT_EQ(DLGRUNMODAL(dialog), 3);
    // The window handle is cleared when the run ends, but the record stays loaded and can be read
    // or run again.
    EXPECT_EQ(dialog.window, kNoWindow);
}

TEST_F(DialogLayerTest, EscAndTheCloseBoxEndTheRunWith2) {
    answerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(DLGRUNMODAL(dialog), 2);
    answerNextModal([](QWidget* w) { w->close(); });
    EXPECT_EQ(DLGRUNMODAL(dialog), 2);
}

TEST_F(DialogLayerTest, CloseFromACallbackEndsTheRunWithTheResultSet) {
    DLGSETCALLBACK(dialog, 3, closeWithResult7);
    answerNextModal([](QWidget* w) { clickControl(w, 3); });
    EXPECT_EQ(DLGRUNMODAL(dialog), 7);
}

// No answer is queued here. The callback closes the dialog at INIT, and nothing else would end the
// run.
TEST_F(DialogLayerTest, CloseDuringInitEndsTheRunBeforeItShows) {
    DLGSETCALLBACK(dialog, kTestDialog, closeWithResult7);
    EXPECT_EQ(DLGRUNMODAL(dialog), 7);
}

TEST_F(DialogLayerTest, ChangeFiresOnTypingButNotOnAProgrammaticSet) {
    DLGSETCALLBACK(dialog, 1001, recordEvent, CHANGE);
    DLGSETTEXT(dialog, 1001, "Ribe");
    EXPECT_TRUE(g_events.empty());
    answerNextModal([](QWidget* w) {
        test::typeIntoControl(w, 1001, QStringLiteral("ab"));
        clickControl(w, 3);
    });
    DLGRUNMODAL(dialog);
    // Two typed characters give two events. The earlier "Ribe" gives none, though it is part of
    // the final text "Ribeab".
    EXPECT_EQ(g_events, (std::vector<Event>{{1001, CHANGE}, {1001, CHANGE}}));
    std::string text;
    DLGGETTEXT(dialog, 1001, text);
    EXPECT_EQ(text, "Ribeab");  // the values stay readable after the run
}

TEST_F(DialogLayerTest, EnterInAnEditWithUpdateCommitsInsteadOfPressingTheDefaultButton) {
    DLGSETCALLBACK(dialog, 1001, recordEvent, UPDATE);
    answerNextModal([](QWidget* w) {
        test::typeIntoControl(w, 1001, QStringLiteral("7"));
        QTest::keyClick(w->findChild<QWidget*>(QStringLiteral("c1001")), Qt::Key_Return);
        // Still visible means that Return was taken as a commit and did not reach the default
        // button.
        EXPECT_TRUE(w->isVisible());
        // Enter in an edit without UPDATE presses the default button, OK.
        test::typeIntoControl(w, 1002, QStringLiteral("x"));
        QTest::keyClick(w->findChild<QWidget*>(QStringLiteral("c1002")), Qt::Key_Return);
    });
    EXPECT_EQ(DLGRUNMODAL(dialog), 1);
    // Only the Return in 1001 is logged: typing in 1002 afterwards does not commit 1001 a second
    // time.
    EXPECT_EQ(g_events, (std::vector<Event>{{1001, UPDATE}}));
}

TEST_F(DialogLayerTest, ListEntriesCountFromOneAndKeepTheirOrder) {
    DLGSETTEXT(dialog, 1057, "old", APPEND);
    // Setting the item count to 0 empties the list, so "old" is gone and the count below is 3, not
    // 4.
    DLGSETNUMBER(dialog, 1057, 0, ITEMCOUNT);
    for (const char* t : {"Ribe", "Aarhus", "\xC6r\xF8sk\xF8" "bing"}) DLGSETTEXT(dialog, 1057, t, APPEND);
    int count = 0;
    DLGGETNUMBER(dialog, 1057, count, ITEMCOUNT);
    EXPECT_EQ(count, 3);
    std::string text;
    DLGGETTEXT(dialog, 1057, text, 3);
    EXPECT_EQ(text, "\xC6r\xF8sk\xF8" "bing");
    DLGSETNUMBER(dialog, 1057, 2, SELECTION);
    int selected = 0;
    DLGGETNUMBER(dialog, 1057, selected, SELECTION);
    EXPECT_EQ(selected, 2);
    // The last argument is either a position counted from 1 or SELECTION for the selected entry,
    // here number 2.
    DLGGETTEXT(dialog, 1057, text, SELECTION);
    EXPECT_EQ(text, "Aarhus");
    // Position 4 is one past the last entry, and the call reports this by returning false.
    EXPECT_FALSE(DLGGETTEXT(dialog, 1057, text, 4));
}

TEST_F(DialogLayerTest, ADoubleClickGivesSelchangeThenDblclick) {
    DLGSETCALLBACK(dialog, 1057, recordEvent);
    DLGSETCALLBACK(dialog, 1057, recordEvent, SELCHANGE);  // the same routine twice: called once
    DLGSETCALLBACK(dialog, 1057, recordEvent, DBLCLICK);
    DLGSETTEXT(dialog, 1057, "Ribe", APPEND);
    DLGSETTEXT(dialog, 1057, "Aarhus", APPEND);
    answerNextModal([](QWidget* w) {
        auto* list = w->findChild<QListWidget*>(QStringLiteral("c1057"));
        // Qt counts rows from 0, so item(1) is "Aarhus", the layer's entry 2. The rectangle is in
        // viewport coordinates, which is why the clicks go to the viewport and not to the list.
        const QPoint p = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        // The row is already selected by the click before, so the double click changes no
        // selection and adds DBLCLICK alone.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
        clickControl(w, 3);
    });
    DLGRUNMODAL(dialog);
    EXPECT_EQ(g_events, (std::vector<Event>{{1057, SELCHANGE}, {1057, DBLCLICK}}));
}

TEST_F(DialogLayerTest, TheDialogsOwnCallbackSeesInitAndDestroyOnly) {
    DLGSETCALLBACK(dialog, kTestDialog, recordEvent);
    ASSERT_TRUE(DLGSHOWMODELESS(dialog, 1));
    EXPECT_EQ(g_events, (std::vector<Event>{{kTestDialog, INIT}}));  // before the show returned
    EXPECT_NE(dialog.window, kNoWindow);
    // This resize must leave no trace in the log: a callback set on the dialog without a kind is
    // not told of sizes.
    dialogWidget(dialog)->resize(500, 500);
    DLGCLOSE(dialog);
    EXPECT_EQ(g_events, (std::vector<Event>{{kTestDialog, INIT}, {kTestDialog, DESTROY}}));
    EXPECT_EQ(dialog.window, kNoWindow);
}

TEST_F(DialogLayerTest, SizechangeReachesItsOwnCallbackWhileShown) {
    DLGSETCALLBACK(dialog, kTestDialog, recordEvent, SIZECHANGE);
    dialogWidget(dialog)->resize(300, 300);  // not shown yet: no event
    DLGSHOWMODELESS(dialog, 1);
    g_events.clear();  // showing may report the first size, as a new window's first size
    dialogWidget(dialog)->resize(400, 400);
    DLGCLOSE(dialog);
    // The close adds no DESTROY here, because the callback was registered for SIZECHANGE only.
    EXPECT_EQ(g_events, (std::vector<Event>{{kTestDialog, SIZECHANGE}}));
}

TEST_F(DialogLayerTest, ModelessChildIsEmbeddedAndCreatedHiddenWithShowCommand0) {
    QWidget frame;
    frame.resize(900, 700);
    // The layer takes a parent as a handle, so a plain widget has to be registered before it can
    // hold a dialog.
    const WindowHandle frameHandle = registerWindow(&frame);
    frame.show();
    ASSERT_TRUE(DLGSHOWMODELESS(dialog, 0, frameHandle));
    EXPECT_EQ(dialogWidget(dialog)->parentWidget(), &frame);
    EXPECT_FALSE(dialogWidget(dialog)->isWindow());
    // The frame is already shown, so the dialog is hidden by its own state and not by a hidden
    // parent.
    EXPECT_FALSE(isWindowVisible(dialog.window));
    showWindow(dialog.window, true);
    EXPECT_TRUE(isWindowVisible(dialog.window));
    EXPECT_EQ(dialogWidget(dialog)->pos(), QPoint(0, 0));  // where the template puts it, not centred
    DLGRELEASE(dialog);  // released before its parent: the parent must not delete it again
}

TEST_F(DialogLayerTest, NumbersFlagsAndRanges) {
    // The limits are set before the value because a spin box forces its value into the range it
    // has at that moment.
    DLGSETNUMBER(dialog, 1208, 0, RANGEMIN);
    DLGSETNUMBER(dialog, 1208, 200, RANGEMAX);
    DLGSETNUMBER(dialog, 1208, 25);
    int value = 0;
    DLGGETNUMBER(dialog, 1208, value, POSITION);
    EXPECT_EQ(value, 25);
    DLGGETNUMBER(dialog, 1208, value, RANGEMAX);
    EXPECT_EQ(value, 200);

    bool flag = false;
    DLGSETFLAG(dialog, 1005, true);
    DLGGETFLAG(dialog, 1005, flag);
    EXPECT_TRUE(flag);  // a check box's flag is its check state
    DLGSETFLAG(dialog, 1001, false);
    DLGGETFLAG(dialog, 1001, flag);
    EXPECT_FALSE(flag);  // an edit's flag is its enabled state
    // An id that the template does not hold makes the call return false.
    EXPECT_FALSE(DLGSETTEXT(dialog, 4242, "no such control"));
}

TEST_F(DialogLayerTest, ACarriageReturnInACaptionIsALineBreak) {
    DLGSETTEXT(dialog, 3, "&Indtastning: K1234\rRibe\r1801");
    // The widget holds line feeds while callers see carriage returns, so the text is converted in
    // both directions.
    EXPECT_EQ(qobject_cast<QPushButton*>(dialogControl(dialog, 3))->text(),
              QStringLiteral("&Indtastning: K1234\nRibe\n1801"));
    std::string caption;
    DLGGETTEXT(dialog, 3, caption);
    EXPECT_EQ(caption, "&Indtastning: K1234\rRibe\r1801");
}

TEST_F(DialogLayerTest, ALongButtonCaptionWrapsOntoLinesAndReadsBackAsGiven) {
    DLGSHOWMODELESS(dialog, 1);  // a shown button hears of its new size at once
    auto* button = qobject_cast<QPushButton*>(dialogControl(dialog, 3));
    button->resize(90, 60);
    DLGSETTEXT(dialog, 3, "&Dokumentation af Indtastning");
    // At 90 pixels the first blank gives way to a line break. That break belongs to the display
    // only: the caption reads back with its blank, so widget text and caption must be kept apart.
    EXPECT_EQ(button->text(), QStringLiteral("&Dokumentation\naf Indtastning"));
    std::string caption;
    DLGGETTEXT(dialog, 3, caption);
    EXPECT_EQ(caption, "&Dokumentation af Indtastning");
    button->resize(400, 60);  // room enough: one line again
    EXPECT_EQ(button->text(), QStringLiteral("&Dokumentation af Indtastning"));
    DLGSETTEXT(dialog, 3, "&Indtastning: K1234\rRibe\r");  // the caption's own line breaks stay
    EXPECT_EQ(button->text(), QStringLiteral("&Indtastning: K1234\nRibe\n"));
    DLGGETTEXT(dialog, 3, caption);
    EXPECT_EQ(caption, "&Indtastning: K1234\rRibe\r");
    DLGCLOSE(dialog);
}

TEST(DialogLayer, AnUnknownTemplateDoesNotLoad) {
    DialogRecord r;
    EXPECT_FALSE(DLGLOAD(8999, r));
    // The failed load leaves the record without a dialog, and setting a callback on it is refused
    // as well.
    EXPECT_FALSE(DLGSETCALLBACK(r, 1, recordEvent));
}

TEST(DialogLayer, TheQueryDialogEndsWith1ForOkAnd2ForFortryd) {
    DialogRecord query;
    ASSERT_TRUE(DLGLOAD(dlg204::Template, query));
    DLGSETTEXT(query, dlg204::Label1228, "Navn:");
    answerNextModal([](QWidget* w) {
        test::typeIntoControl(w, dlg204::Edit1227, QStringLiteral("Ribe"));
        clickControl(w, 1);
    });
    EXPECT_EQ(DLGRUNMODAL(query), 1);
    std::string answer;
    DLGGETTEXT(query, dlg204::Edit1227, answer);
    EXPECT_EQ(answer, "Ribe");
    // The same record runs a second time without a new load. The answer was read before this,
    // while it was still that of the first run.
    answerNextModal([](QWidget* w) { clickControl(w, 2); });
    EXPECT_EQ(DLGRUNMODAL(query), 2);
    DLGRELEASE(query);
}

}  // namespace
}  // namespace vurn
