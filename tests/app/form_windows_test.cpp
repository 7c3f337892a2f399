// The entry form's windows on real widgets: the shipped census definition built into its pages,
// the font sizes, the relayout that keeps what the user typed, the link buttons, the tab host and
// the form type's label alternatives.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/definition/definition_reader.h"
#include "app/form/form_type.h"
#include "app/form_fixture.h"
#include "app/form_screen.h"
#include "app/form_windows/field_windows.h"
#include "app/form_windows/form_fonts.h"
#include "app/form_windows/relayout.h"
#include "app/form_windows/skema_type.h"
#include "app/form_windows/tab_host.h"
#include "dialogs/d101.h"
#include "dialogs/d141.h"
#include "platform/qt_text.h"
#include "platform/timers.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::FieldLine;
using test::FormFixture;
using test::FormScreen;
using test::waitUntil;

// Reads the shipped definition afresh for the calling test. A failed read is reported with EXPECT,
// since ASSERT cannot be used in a function that returns a value.
std::unique_ptr<FormDefinition> shippedDefinition() {
    auto definition = std::make_unique<FormDefinition>();
    const std::string bytes = test::readFile(std::string(VURN_DATA_DIR) + "/VURN_cenAdef.csv");
    EXPECT_TRUE(readDefinition(bytes, "VURN_cenA", *definition).ok());
    return definition;
}

// Works out the area the text itself covers, from the label's top left corner and its font,
// because geometry() gives the whole label with its empty space. It takes the text to start at the
// left edge, so a centred label needs shifting by the caller.
QRect textRect(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    return {label->x(), label->y(), metrics.horizontalAdvance(label->text()), metrics.height()};
}

// Every page of the shipped definition at the two usual screens in every font size: one window
// per visible field with its control id and label, nothing overlapping, nothing off the page.
TEST(FormWindows, TheShippedDefinitionBuildsEveryGroupPage) {
    auto definition = shippedDefinition();
    for (const QSize client : {QSize(1024, 700), QSize(1920, 1010)}) {
        for (const int fontSize : {8, 10, 12}) {
            SCOPED_TRACE(std::to_string(client.width()) + " at font size " + std::to_string(fontSize));
            FormScreen screen(*definition, client.width(), client.height(), fontSize);
            // One set for the whole screen, not one per page, because a control id has to be
            // unique across the groups.
            std::set<int> ids;
            for (int g = 1; g <= definition->groupCount; ++g) {
                QWidget* page = screen.page(g);
                ASSERT_NE(page, nullptr);
                // The layout list counts groups from 0, while the title, label, input and button
                // tables count from 1: group 3 has layout 2.
                const GroupLayout& layout = screen.windows().layout.at(static_cast<std::size_t>(g - 1));
                std::vector<std::pair<std::string, QRect>> ink;
                auto* title = qobject_cast<QLabel*>(widgetOf(screen.windows().title.at(g)));
                ASSERT_NE(title, nullptr);
                const QRect titleText = textRect(title);
                // The title is centred in its label, so its text rectangle moves right by half the
                // spare width: a text 100 wide in a label 400 wide starts 150 in. Without this the
                // check would look at the wrong place.
                ink.push_back({"title", titleText.translated((title->width() - titleText.width()) / 2, 0)});
                if (QWidget* link = widgetOf(screen.windows().linkButton.at(g))) ink.push_back({"link button", link->geometry()});
                for (int f = 1; f <= definition->group(g).fieldCount; ++f) {
                    SCOPED_TRACE("group " + std::to_string(g) + " field " + std::to_string(f));
                    const FieldLayout& fl = layout.field(f);
                    QWidget* input = screen.input(g, f);
                    auto* label = qobject_cast<QLabel*>(widgetOf(screen.windows().label.at(g).at(f)));
                    // A Hidden input does have a widget, as the next check demands, but it covers
                    // nothing on the page and so stays out of the overlap test.
                    const bool shown = fl.input.kind != InputKind::None && fl.input.kind != InputKind::Hidden;
                    ASSERT_EQ(input != nullptr, fl.input.kind != InputKind::None);
                    ASSERT_EQ(label != nullptr, fl.label.has_value());
                    if (label != nullptr) {
                        EXPECT_EQ(fromQString(label->text()), fl.labelText);
                        EXPECT_LE(textRect(label).right(), label->geometry().right()) << fl.labelText;  // not cut off
                        ink.push_back({"label " + std::to_string(f), textRect(label)});
                    }
                    if (shown) ink.push_back({"input " + std::to_string(f), input->geometry()});
                    if (QWidget* button = widgetOf(screen.windows().button.at(g).at(f))) {
                        ink.push_back({"button " + std::to_string(f), button->geometry()});
                    }
                    if (fl.input.kind == InputKind::Edit) {
                        auto* edit = qobject_cast<QLineEdit*>(input);
                        ASSERT_NE(edit, nullptr);
                        EXPECT_EQ(edit->objectName(), QStringLiteral("c%1").arg(fieldControlId(g, f)));
                        EXPECT_EQ(edit->maxLength(), kValueSize);
                        EXPECT_EQ(inputOfControl(screen.windows(), fieldControlId(g, f)), handleOf(edit));
                        EXPECT_EQ(fieldOfInput(screen.windows(), handleOf(edit)), std::make_pair(g, f));
                    }
                    if (fl.input.controlId != 0) {
                        EXPECT_TRUE(ids.insert(fl.input.controlId).second);
                    }
                }
                for (std::size_t i = 0; i < ink.size(); ++i) {
                    EXPECT_LE(ink[i].second.right(), page->width()) << "group " << g << " " << ink[i].first;
                    for (std::size_t j = i + 1; j < ink.size(); ++j) {
                        EXPECT_FALSE(ink[i].second.intersects(ink[j].second))
                            << "group " << g << " " << ink[i].first << " and " << ink[j].first;
                    }
                }
            }
        }
    }
}

TEST(FormWindows, StorGivesLargerWindowsThanNormal) {
    auto definition = shippedDefinition();
    FormScreen normal(*definition, 1024, 700, 8);
    const QRect normalName = normal.input(2, 6)->geometry();
    const QRect normalLabel = widgetOf(normal.windows().label.at(2).at(6))->geometry();
    const int normalPixels = normal.input(2, 6)->font().pixelSize();
    FormScreen stor(*definition, 1024, 700, 12);
    EXPECT_GT(stor.input(2, 6)->geometry().height(), normalName.height());
    EXPECT_GT(stor.input(2, 6)->geometry().y(), normalName.y());
    EXPECT_GT(widgetOf(stor.windows().label.at(2).at(6))->geometry().width(), normalLabel.width());
    EXPECT_EQ(normalPixels, 12);
    EXPECT_EQ(stor.input(2, 6)->font().pixelSize(), 16);
}

TEST(FormWindows, ARelayoutKeepsWhatWasTypedAndTheFocus) {
    auto definition = shippedDefinition();
    FormScreen screen(*definition, 1024, 700, 8);
    // The page has to be on view first, because Qt does not give the focus to a widget on a hidden
    // page until it is shown.
    showGroupPage(screen.host(), 2);
    auto* name = qobject_cast<QLineEdit*>(screen.input(2, 6));
    ASSERT_NE(name, nullptr);
    const std::string whole(kValueSize, 'x');
    setWindowText(screen.windows().input.at(2).at(3), whole);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Hans J\u00F8rgensen"));
    // Typing leaves the cursor at the end, position 14, and so does setText on a new QLineEdit.
    // Position 4, after Hans, can only come back if the relayout restores it.
    name->setCursorPosition(4);
    const WindowHandle before = screen.windows().input.at(2).at(6);

    screen.frameWidget()->resize(1200, 760);  // the size change arms the relayout
    // The build at opening is relayout 1 and the one set off by the resize is relayout 2.
    // waitUntil is needed because the timer fires from the event loop.
    ASSERT_TRUE(waitUntil([&] { return screen.relayouts() == 2; }));
    EXPECT_NE(screen.windows().input.at(2).at(6), before);  // rebuilt
    auto* rebuilt = qobject_cast<QLineEdit*>(screen.input(2, 6));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->text(), QStringLiteral("Hans J\u00F8rgensen"));
    // Asks the window for its focus widget instead of using hasFocus(), which is also false when
    // the window is not the active one.
    EXPECT_EQ(rebuilt->window()->focusWidget(), rebuilt);
    EXPECT_EQ(rebuilt->cursorPosition(), 4);
    EXPECT_EQ(windowText(screen.windows().input.at(2).at(3)), whole);  // all 2000 characters
}

TEST(FormWindows, SizeChangesWithinASecondGiveOneRelayout) {
    auto definition = shippedDefinition();
    FormScreen screen(*definition, 1024, 700, 8);
    const int first = screen.relayouts();
    // The event loop does not run between these calls, so the timer cannot fire before the last
    // one.
    for (const int width : {1030, 1040, 1050}) screen.frameWidget()->resize(width, 700);
    EXPECT_TRUE(isTimerArmed(TimerSlot::Relayout));
    ASSERT_TRUE(waitUntil([&] { return screen.relayouts() > first; }));
    EXPECT_EQ(screen.relayouts(), first + 1);
    EXPECT_FALSE(isTimerArmed(TimerSlot::Relayout));  // nothing else pending
    EXPECT_TRUE(isTimerArmed(TimerSlot::FrameIcon));
    // The layout follows the last width: 1050 less 2 is 1048. Had the first resize counted, it
    // would be 1028.
    EXPECT_EQ(screen.windows().layout[0].pane.width, 1048);
}

TEST(FormWindows, AMinimisedFrameKeepsItsWindowsAndTexts) {
    auto definition = shippedDefinition();
    FormScreen screen(*definition, 1024, 700, 8);
    setWindowText(screen.windows().input.at(2).at(6), "Maren");
    screen.frameWidget()->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return screen.frameWidget()->isMinimized(); }));
    // Calls the handler directly instead of waiting for its timer, so that it runs while the frame
    // is minimised. It must leave the windows and their texts alone at this point.
    RESIZE_TIMER(screen.host());
    // A save right now still finds the input windows with their texts.
    EXPECT_EQ(windowText(screen.windows().input.at(2).at(6)), "Maren");
    screen.frameWidget()->showNormal();
    RESIZE_TIMER(screen.host());
    EXPECT_EQ(windowText(screen.windows().input.at(2).at(6)), "Maren");
}

TEST(FormWindows, AFrameTooSmallSpringsBackToTheMinimum) {
    auto definition = shippedDefinition();
    // 600 by 300 is below the minimum for font size 10, so the frame ends at 900 by 570.
    FormScreen screen(*definition, 600, 300, 10);
    EXPECT_EQ(screen.frameWidget()->size(), QSize(900, 570));
    EXPECT_EQ(frameMinimum(8).width, 800);
    EXPECT_EQ(frameMinimum(12).height, 620);
}

TEST(FormWindows, ALinkedGroupKeepsOneLinkButtonThroughRelayouts) {
    FormFixture form;
    // The literal is split after the escape because a hex escape takes in every hex digit that
    // follows; joined up, the b and e of benr would become part of the character code.
    form.addGroup("Husstande", {{"L\xF8" "benr.", "   1 150  48PPersoner"}, {"Sted", ""}});
    form.addGroup("Personer", {{"L\xF8" "benr.", "   1 150  48PHusstand"}, {"Husstand", "", 6, "Tal", "X-ref"}});
    form.link(1, 2, "&Personer", "&Husstande");
    form.addDocumentationGroup({{"Indtastningsnr.", "   1 150  48"}});
    FormScreen screen(form.definition(), 1024, 700, 8);
    // Repeats the relayout to catch a button that is added each time without the old one being
    // removed; the page would then hold 4 after the first build and three relayouts.
    for (int i = 0; i < 3; ++i) RESIZE_TIMER(screen.host());
    for (int g = 1; g <= 2; ++g) {
        const auto linkButtons = screen.page(g)->findChildren<QPushButton*>(QStringLiteral("c1111"));
        EXPECT_EQ(linkButtons.size(), 1);
        EXPECT_FALSE(linkButtons.value(0)->isHidden());  // both groups in use
        EXPECT_NE(screen.windows().button.at(g).at(1), kNoWindow);  // the field-1 button too
    }
    // The link leads to group 2, so with that group out of use the button on page 1 is hidden, not
    // deleted. The change takes effect through the relayout that follows.
    screen.partInUse().at(2) = false;
    RESIZE_TIMER(screen.host());
    EXPECT_TRUE(widgetOf(screen.windows().linkButton.at(1))->isHidden());
}

TEST(FormWindows, LayoutErrorsAreShownAndTheBuildGoesOn) {
    FormFixture form;
    form.addGroup("Husstande", {{"Sted", "  -1 150  48"}, {"Navn", ""}});
    form.addDocumentationGroup({{"Indtastningsnr.", "   1 150  48"}});
    // The prompter has to exist before the screen, because the message comes while the screen is
    // being built.
    test::ScriptedPrompter boxes;
    FormScreen screen(form.definition(), 1024, 700, 8);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Layout fejl i definitionsfilen - label:Sted"});
    EXPECT_NE(screen.input(1, 2), nullptr);
}

TEST(TabHost, TabsForTheDataGroupsAndTheirPages) {
    auto definition = shippedDefinition();
    FormScreen screen(*definition, 1024, 700, 8);
    auto* bar = qobject_cast<QTabBar*>(dialogControl(screen.tabHost(), dlg141::TabBar));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 4);
    EXPECT_EQ(bar->tabText(2), QStringLiteral("CEN-1845"));
    EXPECT_EQ(bar->tabData(2).toInt(), 104);
    EXPECT_EQ(screen.windows().tabs.GroupOfTab.at(3), 3);
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_FALSE(screen.page(1)->isHidden());
    EXPECT_TRUE(screen.page(2)->isHidden());
    // The pages lie above the tabs.
    EXPECT_LE(screen.page(1)->geometry().bottom(), bar->geometry().top());

    screen.partInUse().at(2) = false;
    // Selects the last of the four tabs, so that the rebuild with three leaves the selection
    // pointing past the end.
    bar->setCurrentIndex(3);
    REBUILD_TABS(screen.host());
    EXPECT_EQ(bar->count(), 3);
    // The number 104 belongs to the group, not the position: with group 2 gone, group 3 moves from
    // position 2 to 1 and takes it along. TabOfGroup holds 0 for a group without a tab, and tab 3,
    // counted from 1, now stands for group 4.
    EXPECT_EQ(bar->tabData(1).toInt(), 104);
    EXPECT_EQ(screen.windows().tabs.TabOfGroup.at(2), 0);
    EXPECT_EQ(screen.windows().tabs.GroupOfTab.at(3), 4);
    EXPECT_EQ(bar->currentIndex(), 0);  // the selected tab is gone: tab 1
    EXPECT_FALSE(screen.windows().RebuildTabs);
}

TEST(TabHost, RebuildCaptionsAndTheMinimisedStart) {
    FormFixture form;
    form.addGroup("D\xE5" "b", {{"Navn", "   1 150  48"}});
    form.addGroup("Begravede", {{"Navn", "   1 150  48"}});
    form.addDocumentationGroup({{"Indtastningsnr.", "   1 150  48"}});
    FormScreen screen(form.definition(), 1024, 700, 8, true);
    auto* bar = qobject_cast<QTabBar*>(dialogControl(screen.tabHost(), dlg141::TabBar));
    EXPECT_EQ(bar->tabText(0), QStringLiteral("D\u00E5b"));
    EXPECT_NE(dialogWidget(screen.windows().groupPages.at(2)), nullptr);  // loaded although minimised
    EXPECT_EQ(screen.input(1, 1), nullptr);                                // built at the restore
    screen.frameWidget()->showNormal();
    EXPECT_TRUE(waitUntil([&] { return screen.input(1, 1) != nullptr; }));
    // The first tabs carry the plain group titles; the longer captions for these two titles come
    // only with a rebuild.
    REBUILD_TABS(screen.host());
    EXPECT_EQ(bar->tabText(0), QStringLiteral("F\u00F8dsel og D\u00E5b"));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("D\u00F8d og Begravede"));
}

TEST(SkemaType, LabelsShowTheAlternativeOfTheForm) {
    auto definition = shippedDefinition();
    FormScreen screen(*definition, 1024, 700, 8);
    const int doc = definition->docGroup;
    // The length 20 is given so that the string takes in the NUL after 16 characters and the start
    // of rest; built from the literal alone it would end at the NUL. fixedWidth then fills it up
    // to 200.
    std::string description = fixedWidth(std::string("CEN-1880 K\xF8" "bstad\0rest", 20), 200);
    std::string bookKind = fixedWidth("", 20);
    std::string wordList = fixedWidth("Land K\xF8" "bstad", 40);
    // Start values the call has to change, so that a result left untouched shows up: the letter
    // goes from S to G and the status from -1 to 0.
    char parishLetter = 'S';
    std::int32_t status = -1;
    SKEMA_TYPE(description, bookKind, wordList, parishLetter, status, *definition, screen.windows());
    EXPECT_EQ(windowText(screen.windows().label.at(doc).at(3)), "Gade");
    EXPECT_EQ(parishLetter, 'G');
    EXPECT_EQ(std::string(trimRight(bookKind)), "K\xF8" "bstad");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(description, fixedWidth("CEN-1880 K\xF8" "bstad", 200));  // cut at the NUL

    // The year has a letter in it and cannot be read. The status becomes 1, and the label goes to
    // Sogn and does not keep the Gade of the call before.
    std::string unreadable = fixedWidth("CEN-18x1 Land", 200);
    SKEMA_TYPE(unreadable, bookKind, wordList, parishLetter, status, *definition, screen.windows());
    EXPECT_EQ(status, 1);
    EXPECT_EQ(windowText(screen.windows().label.at(doc).at(3)), "Sogn");
}

}  // namespace
}  // namespace vurn

namespace vurn {
namespace {

// Pictures of every page of the census form for a person to look at, at the two usual screens
// in each font size: written only when VURN_FORM_SCREENSHOTS names a folder.
TEST(FormWindows, ScreenshotsOfEveryPage) {
    const char* folder = std::getenv("VURN_FORM_SCREENSHOTS");
    if (folder == nullptr) GTEST_SKIP() << "set VURN_FORM_SCREENSHOTS to a folder to take them";
    auto definition = shippedDefinition();
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        for (const int fontSize : {8, 10, 12}) {
            FormScreen screen(*definition, size.width(), size.height(), fontSize);
            // The frame's strip of letter buttons is never shown in the program.
            for (const int id : {dlg101::F, dlg101::D, dlg101::V, dlg101::T, dlg101::E, dlg101::I, dlg101::O, dlg101::P,
                                 dlg101::R, dlg101::U, dlg101::Cancel, dlg101::Setup, dlg101::HelpContents}) {
                if (QWidget* button = dialogControl(screen.frame(), id)) button->hide();
            }
            for (int g = 1; g <= definition->groupCount; ++g) {
                for (int f = 1; f <= definition->group(g).fieldCount; ++f) {
                    const WindowHandle input = screen.windows().input.at(g).at(f);
                    // A blank input gets eights up to its field length, at most 30: a field of 8
                    // gets 8 and one of 50 gets 30. Texts already there are kept.
                    const int length = std::min(definition->field(g, f).fieldLength, 30);
                    if (isBlank(windowText(input))) setWindowText(input, std::string(static_cast<std::size_t>(length), '8'));
                }
                // Special groups have pages outside the tab host. The host is hidden for them, and
                // of the pages after the data groups only the one being drawn is shown, so that no
                // other page gets into the picture.
                const bool tabbed = !isSpecialGroup(*definition, g);
                dialogWidget(screen.tabHost())->setVisible(tabbed);
                for (int other = definition->dataGroupCount + 1; other <= definition->groupCount; ++other) {
                    screen.page(other)->setVisible(other == g);
                }
                if (tabbed) showGroupPage(screen.host(), g);
                showLinkButtons(screen.host());
                const QString name = QStringLiteral("%1/form-%2x%3-s%4-g%5.png")
                                         .arg(folder).arg(size.width()).arg(size.height()).arg(fontSize).arg(g);
                // The names look like form-1024x768-s8-g1.png. save() does not create the folder
                // and returns false when it is missing, which fails the test.
                EXPECT_TRUE(screen.frameWidget()->grab().save(name));
            }
        }
    }
}

}  // namespace
}  // namespace vurn
