// The message loop's routing: which filter sees which message, in which order, with which
// message record, and that a consumed input reaches no window.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/dialog_layer.h"
#include "platform/message_loop.h"

namespace vurn {
namespace {

// What the filters were offered, and which of them consume what.
struct FilterLog {
    // Each entry is the filter's name and the message number in hex, so one comparison checks
    // which filters were asked, in which order and for what.
    std::vector<std::string> calls;        // "click 202", "mouse 202", "key 41"
    std::vector<MessageRecord> messages;   // every record offered, in order
    std::uint32_t clickConsumes = 0;       // the message number the click filter consumes (0: none)
    std::uint32_t mouseConsumes = 0;
    bool keyConsumes = false;
};

// The filters in kFilters are plain functions that carry no state, so they reach the fixture's log
// through this pointer. It is null outside a MessageLoopTest, and no filter may run then.
FilterLog* g_log = nullptr;  // the log of the test that runs

// Upper case, without prefix or leading zeros: 0x0202 gives "202" and 0x020A gives "20A". The
// expected strings in the tests must be written the same way.
std::string hex(std::uint32_t n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", n);
    return buffer;
}

// Stores a copy of the record, so what the log holds does not change when the loop fills its own
// record for the next message. The call is logged whether or not it is consumed, so a consumed
// message still shows up in calls.
bool recordCall(const char* filter, MessageRecord& m, bool consumes) {
    g_log->calls.push_back(std::string(filter) + " " + hex(m.message));
    g_log->messages.push_back(m);
    return consumes;
}

// Consumes by message number. The default of 0 matches none of the messages these tests route, so
// a filter lets them all pass until a test sets its number.
bool clickFilter(MessageRecord& m) { return recordCall("click", m, m.message == g_log->clickConsumes); }
bool mouseFilter(MessageRecord& m) { return recordCall("mouse", m, m.message == g_log->mouseConsumes); }
// Unlike the two mouse filters this one consumes by a flag, whatever the key, because every
// key-down carries the same message number 0x0100.
bool keyFilter(MessageRecord& m) { return recordCall("key", m, g_log->keyConsumes); }

constexpr LoopFilters kFilters{clickFilter, mouseFilter, keyFilter};

class MessageLoopTest : public ::testing::Test {
protected:
    // The log is a member and already built when the constructor body runs. The test framework
    // makes a new fixture for each test, so the calls and the consume settings start empty every
    // time.
    MessageLoopTest() { g_log = &log; }
    ~MessageLoopTest() override { g_log = nullptr; }

    std::vector<std::string> calls() const { return log.calls; }

    FilterLog log;
    // The record that MessageLoopFilter is given and overwrites with each message. Look in
    // log.messages for the earlier ones.
    MessageRecord record;
};

TEST_F(MessageLoopTest, EachMessageGoesToItsFiltersInOrder) {
    struct Case {
        std::uint32_t message;
        std::vector<std::string> offered;
    };
    // Only left button up and right button down go to the click filter, and there it comes before
    // the mouse filter. Left button down goes to the mouse filter alone, so a change that treats
    // all button messages alike fails here.
    const Case cases[] = {
        {0x0202, {"click 202", "mouse 202"}},  // left button up
        {0x0204, {"click 204", "mouse 204"}},  // right button down
        {0x0100, {"key 100"}},
        {0x0200, {"mouse 200"}},  // mouse move
        {0x0201, {"mouse 201"}},  // left button down
        {0x0203, {"mouse 203"}},  // left double click
        {0x0205, {"mouse 205"}},
        {0x0209, {"mouse 209"}},
        {0x020A, {"mouse 20A"}},  // the wheel
        {0x020B, {}},             // the X buttons are not routed
        {0x0101, {}},             // key up
        {0x0102, {}},             // a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.message));
        // The log lives as long as the test and the whole list is compared, so the calls of the
        // previous case must go first.
        log.calls.clear();
        MessageRecord m;
        m.message = c.message;
        EXPECT_FALSE(routeLoopMessage(m, kFilters));
        EXPECT_EQ(calls(), c.offered);
    }
}

TEST_F(MessageLoopTest, AConsumedMessageGoesNoFurther) {
    log.clickConsumes = 0x0202;
    MessageRecord m;
    m.message = 0x0202;
    EXPECT_TRUE(routeLoopMessage(m, kFilters));
    // The click filter takes the message, so the mouse filter is not even asked.
    EXPECT_EQ(calls(), std::vector<std::string>{"click 202"});
    log.calls.clear();
    // clickConsumes is still 0x0202, so the click filter lets 0x0204 pass and the mouse filter
    // takes it. The result is true whichever filter consumes.
    log.mouseConsumes = 0x0204;
    m.message = 0x0204;
    EXPECT_TRUE(routeLoopMessage(m, kFilters));
    EXPECT_EQ(calls(), (std::vector<std::string>{"click 204", "mouse 204"}));
}

// The second argument tells the keypad from the main keyboard, since Qt uses one key value for
// both: the 5 is 0x35 on the main keyboard and 0x65 on the keypad. Return and the keypad's Enter
// are two Qt keys with one code, 0x0D.
TEST(VirtualKeys, MainKeyboardAndKeypad) {
    EXPECT_EQ(virtualKeyOf(Qt::Key_Plus, false), 0xBB);
    EXPECT_EQ(virtualKeyOf(Qt::Key_Minus, false), 0xBD);
    EXPECT_EQ(virtualKeyOf(Qt::Key_Plus, true), 0x6B);
    EXPECT_EQ(virtualKeyOf(Qt::Key_Minus, true), 0x6D);
    EXPECT_EQ(virtualKeyOf(Qt::Key_5, true), 0x65);
    EXPECT_EQ(virtualKeyOf(Qt::Key_5, false), 0x35);
    EXPECT_EQ(virtualKeyOf(Qt::Key_F1, false), 0x70);
    EXPECT_EQ(virtualKeyOf(Qt::Key_F8, false), 0x77);
    EXPECT_EQ(virtualKeyOf(Qt::Key_A, false), 0x41);
    EXPECT_EQ(virtualKeyOf(Qt::Key_PageDown, false), 0x22);
    EXPECT_EQ(virtualKeyOf(Qt::Key_Return, false), 0x0D);
    EXPECT_EQ(virtualKeyOf(Qt::Key_Enter, true), 0x0D);
    // Qt reports Shift+Tab as a key of its own; it must still come out as the Tab code.
    EXPECT_EQ(virtualKeyOf(Qt::Key_Backtab, false), 0x09);
    // A key that has no code here gives 0.
    EXPECT_EQ(virtualKeyOf(Qt::Key_VolumeUp, false), 0);
}

// A window with a button, an edit, a static text and a plain focusable child.
struct TestWindow {
    // Owns the four children: the layout gives them this window as their parent, so they are
    // deleted with it and the raw pointers below need no delete.
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("&Gem"));
    QLineEdit* edit = new QLineEdit;
    QLabel* label = new QLabel(QStringLiteral("Navn"));
    QWidget* plain = new QWidget;
    int clicks = 0;

    TestWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(edit);
        layout->addWidget(label);
        plain->setFocusPolicy(Qt::StrongFocus);
        // A bare QWidget has no size hint, so without a minimum the layout could squeeze it to
        // nothing.
        plain->setMinimumSize(40, 20);
        layout->addWidget(plain);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowExposed(&window);
    }
};

TEST_F(MessageLoopTest, AClickIsRoutedOnceWithItsRecord) {
    TestWindow w;
    MessageLoopFilter loop(kFilters, record);
    QTest::mouseClick(w.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    // The press gives one call and the release two, so the record at index 1 is the release as the
    // click filter saw it.
    EXPECT_EQ(calls(), (std::vector<std::string>{"mouse 201", "click 202", "mouse 202"}));
    ASSERT_EQ(log.messages.size(), 3u);
    const MessageRecord& up = log.messages[1];
    EXPECT_EQ(up.window, handleOf(w.button));
    // The position is relative to the button, with y in the high word and x in the low one: (6 <<
    // 16) | 5 is 0x00060005. The point field holds the same spot in screen coordinates.
    EXPECT_EQ(up.lParam, (6 << 16) | 5);
    const QPoint screen = w.button->mapToGlobal(QPoint(5, 6));
    EXPECT_EQ(up.point.x, screen.x());
    EXPECT_EQ(up.point.y, screen.y());
    EXPECT_EQ(log.messages[0].wParam, msg::MK_LBUTTON);
    EXPECT_EQ(record.message, 0x0202u);  // the loop's record holds the last message
    EXPECT_EQ(w.clicks, 1);
}

// A push button emits clicked on the release, so swallowing only the release is enough to stop the
// click although the press has passed.
TEST_F(MessageLoopTest, AConsumedButtonUpNeverReachesTheButton) {
    TestWindow w;
    log.clickConsumes = 0x0202;
    MessageLoopFilter loop(kFilters, record);
    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(calls(), (std::vector<std::string>{"mouse 201", "click 202"}));
    EXPECT_EQ(w.clicks, 0);
}

TEST_F(MessageLoopTest, AConsumedKeyTypesNothing) {
    TestWindow w;
    w.edit->setFocus();
    MessageLoopFilter loop(kFilters, record);
    QTest::keyClick(w.edit, Qt::Key_A);
    // The first key passes and is typed, which shows that the edit does take keys here. Otherwise
    // the unchanged text further down would prove nothing.
    EXPECT_EQ(w.edit->text(), QStringLiteral("a"));
    log.keyConsumes = true;
    QTest::keyClick(w.edit, Qt::Key_B);
    EXPECT_EQ(w.edit->text(), QStringLiteral("a"));
    // Two calls for two key clicks: the key-up of each is not routed. The consumed key is logged
    // too, so its record can be checked.
    EXPECT_EQ(calls(), (std::vector<std::string>{"key 100", "key 100"}));
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[1].wParam, 0x42u);
    EXPECT_EQ(log.messages[1].window, handleOf(w.edit));
    EXPECT_EQ(log.messages[1].lParam, 1);
}

// A plain widget ignores F1, and Qt then offers the same event to its parents one by one. The loop
// must route it on the first delivery only. The second press shows that a new event with the same
// key is not taken for a repeat of the old one.
TEST_F(MessageLoopTest, AKeyHandedOnToTheParentsIsRoutedOnce) {
    TestWindow w;
    w.plain->setFocus();
    MessageLoopFilter loop(kFilters, record);
    QTest::keyClick(w.plain, Qt::Key_F1);
    QTest::keyClick(w.plain, Qt::Key_F1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"key 100", "key 100"}));
}

TEST_F(MessageLoopTest, PlusAndMinusOfTheMainKeyboard) {
    TestWindow w;
    w.plain->setFocus();
    MessageLoopFilter loop(kFilters, record);
    QTest::keyClick(w.plain, Qt::Key_Plus);
    QTest::keyClick(w.plain, Qt::Key_Minus);
    // Only the keypad modifier differs from the first key, and it turns 0xBB into 0x6B.
    QTest::keyClick(w.plain, Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_EQ(log.messages.size(), 3u);
    EXPECT_EQ(log.messages[0].wParam, 0xBBu);
    EXPECT_EQ(log.messages[1].wParam, 0xBDu);
    EXPECT_EQ(log.messages[2].wParam, 0x6Bu);
}

TEST_F(MessageLoopTest, AltKeysReachNoFilterButCtrlAltKeysDo) {
    TestWindow w;
    w.plain->setFocus();
    MessageLoopFilter loop(kFilters, record);
    QTest::keyClick(w.plain, Qt::Key_F, Qt::AltModifier);
    // The test library presses Alt itself before the letter, so the empty list covers the Alt key
    // as well as Alt+F.
    EXPECT_TRUE(calls().empty());
    QTest::keyClick(w.plain, Qt::Key_F, Qt::AltModifier | Qt::ControlModifier);
    ASSERT_FALSE(log.messages.empty());  // the Ctrl key itself is a key-down too
    EXPECT_EQ(log.messages.back().wParam, 0x46u);
}

// The saved name must be cleared before the next one is typed. "Hans" is typed, Alt+G clears it,
// and "Maren" then stands alone; a click that came later would wipe out letters of the new name or
// leave the old ones in front of it.
TEST(ButtonShortcuts, AnAltLetterPressesItsButtonBeforeTheNextKeyArrives) {
    QDialog window;
    auto* save = new QPushButton(QStringLiteral("&Gem"), &window);
    auto* field = new QLineEdit(&window);
    int clicks = 0;
    QObject::connect(save, &QPushButton::clicked, [&] {
        ++clicks;
        field->clear();  // the saved record gives way to the next one
    });
    window.show();
    QApplication::setActiveWindow(&window);
    // Qt matches shortcuts only in the active window, so without this wait Alt+G might press
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Hans"));
    QTest::keyClick(field, Qt::Key_G, Qt::AltModifier);
    QTest::keyClicks(field, QStringLiteral("Maren"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field->text(), QStringLiteral("Maren"));
}

TEST_F(MessageLoopTest, AnAltLetterThatNoButtonTakesTypesNothing) {
    TestWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.edit->setFocus();
    MessageLoopFilter loop(kFilters, record);
    QTest::keyClick(w.edit, Qt::Key_G, Qt::AltModifier);
    // Waits instead of checking at once, because here the click may arrive only when events are
    // processed. It must have come before the button is disabled below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.clicks == 1; })) << "the letter of \"&Gem\" clicks it";
    w.button->setEnabled(false);
    QTest::keyClick(w.edit, Qt::Key_G, Qt::AltModifier);  // the button's letter while it is disabled
    QTest::keyClick(w.edit, Qt::Key_L, Qt::AltModifier);  // no button's letter
    EXPECT_EQ(w.clicks, 1);
    // None of the three Alt letters may end up in the edit: not the one that clicked, not the one
    // of the disabled button, and not the one that belongs to no button.
    EXPECT_EQ(w.edit->text(), QString());
    // AltGr on a Danish keyboard comes as Ctrl+Alt: its characters are typed
    QTest::keyClick(w.edit, '@', Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(w.edit->text(), QStringLiteral("@"));
}

TEST_F(MessageLoopTest, FiltersAreSilentWhileAModalWindowRuns) {
    TestWindow w;
    w.plain->setFocus();
    MessageLoopFilter loop(kFilters, record);
    {
        // Switches the filters off, not the input: the windows still get the key and the click, so
        // the button counts one click. The single call after the block shows that the messages
        // were not kept and delivered later.
        ModalScope modal;
        QTest::keyClick(w.plain, Qt::Key_F1);
        QTest::mouseClick(w.button, Qt::LeftButton);
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(w.clicks, 1);
    QTest::keyClick(w.plain, Qt::Key_F1);
    EXPECT_EQ(calls(), std::vector<std::string>{"key 100"});
}

TEST_F(MessageLoopTest, AClickOnAStaticTextIsTheDialogs) {
    TestWindow w;
    MessageLoopFilter loop(kFilters, record);
    QTest::mousePress(w.label, Qt::RightButton, Qt::NoModifier, QPoint(2, 3));
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ(log.messages[0].message, 0x0204u);
    // The label does not count as a window of its own. The message is addressed to the window
    // around it, so the position has to be converted from the label to that window as well.
    EXPECT_EQ(log.messages[0].window, handleOf(&w.window));
    const QPoint client = w.label->mapTo(&w.window, QPoint(2, 3));
    EXPECT_EQ(log.messages[0].lParam, (client.y() << 16) | client.x());
}

TEST_F(MessageLoopTest, TheWheelGoesToTheFocusWindow) {
    TestWindow w;
    w.edit->setFocus();
    MessageLoopFilter loop(kFilters, record);
    const QPointF local(3, 3);
    QWheelEvent wheel(local, w.button->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The event is sent to the button, yet the record must name the edit, which has the focus.
    QApplication::sendEvent(w.button, &wheel);
    EXPECT_EQ(calls(), std::vector<std::string>{"mouse 20A"});
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].window, handleOf(w.edit));
    // As a 16-bit number -120 is 65536 - 120 = 65416, which is 0xFF88.
    EXPECT_EQ(log.messages[0].wParam >> 16, 0xFF88u);  // -120 in the high word
}

TEST_F(MessageLoopTest, NothingIsRoutedOnceTheFilterIsGone) {
    TestWindow w;
    w.plain->setFocus();
    { MessageLoopFilter loop(kFilters, record); }
    // The loop filter lived only within the braces above, so its destructor has already run and
    // the key reaches the widget unrouted.
    QTest::keyClick(w.plain, Qt::Key_F1);
    EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace vurn
