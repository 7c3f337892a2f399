// The table view on real widgets: a group of 50 persons (CEN-1801) shown as rows with the
// definition's default columns, a chosen row opened in the entry form, the range marks, the
// column chooser's order applied; and the linked-records list of a household's persons.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QTableView>
#include <QTreeWidget>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d140.h"
#include "dialogs/d141.h"
#include "dialogs/d144.h"
#include "dialogs/d192.h"
#include "dialogs/d233.h"
#include "entry/entry_partner.h"
#include "entry/open_window.h"
#include "entry/table/list_view_control.h"
#include "entry/table/owner_data_list.h"
#include "entry/table/table_state.h"
#include "entry/table/linked_records_list.h"
#include "entry/table/table_view.h"
#include "entry_program.h"
#include "person_file.h"
#include "platform/qt_text.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

using Texts = std::vector<std::string>;

class TableView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startWithPersons(50));
    }

    DialogRecord& table() { return program.shell().dialogs.tableView; }
    DialogRecord& chooser() { return program.shell().dialogs.columnChooser; }
    QTableView* list() { return qobject_cast<QTableView*>(dialogControl(table(), dlg139::TableList)); }
    int columnCount() { return list()->model()->columnCount(); }
    // Row r across all its columns, in the viewport.
    QRect rowRect(int r) {
        const QAbstractItemModel* model = list()->model();
        return list()->visualRect(model->index(r, 0)).united(list()->visualRect(model->index(r, columnCount() - 1)));
    }
    // The text of column c of the row at the viewport's point; empty when no row is there.
    QString textAt(QPoint point, int c) { return list()->indexAt(point).siblingAtColumn(c).data().toString(); }
    WindowHandle listHandle() { return tableViewState().TableListView; }

    Texts headings() {
        Texts texts;
        for (int c = 0; c < columnCount(); ++c) {
            texts.push_back(list()->model()->headerData(c, Qt::Horizontal).toString().toStdString());
        }
        return texts;
    }
    std::string cell(int row, int column) {
        std::string text;
        LISTVIEW_GETITEMTEXT(listHandle(), row, column, text, 201);
        return text;
    }
    Texts marks() {
        Texts texts;
        for (int r = 0; r < LISTVIEW_GETITEMCOUNT(listHandle()); ++r) texts.push_back(cell(r, 0));
        return texts;
    }
    // As a click does: the row alone selected.
    void selectRow(int row) {
        LISTVIEW_SETITEMSTATE(listHandle(), -1, 0, kStateSelected);
        LISTVIEW_SETITEMSTATE(listHandle(), row, kStateSelected, kStateSelected);
    }
    Texts listEntries(int control) {
        Texts texts;
        auto* entries = qobject_cast<QListWidget*>(dialogControl(chooser(), control));
        for (int k = 0; k < entries->count(); ++k) texts.push_back(entries->item(k)->text().toStdString());
        return texts;
    }

    EntryProgram program;
};

TEST_F(TableView, ShowsEveryRecordWithTheDefaultColumnsAndTheCurrentRowSelected) {
    program.pressFrame(dlg101::First);  // "&Første": record 1, then record 2 current
    program.pressFrame(dlg101::Next);
    program.pressFrame(dlg101::TabelVisning);

    EXPECT_TRUE(program.entry().TableMode);
    EXPECT_EQ(program.entry().currentGroup, -kPersonPart);
    EXPECT_EQ(LISTVIEW_GETITEMCOUNT(listHandle()), 50);
    EXPECT_EQ(headings(), (Texts{"---", "L\xC3\xB8""benr.", "Sted", "Husstandsnr.", "Navn", "K\xC3\xB8n", "Alder",
                                 "Civilstand", "Stilling i familien"}));
    EXPECT_EQ((Texts{cell(9, 1), cell(9, 2), cell(9, 3), cell(9, 4), cell(9, 6)}),
              (Texts{"10", "Ribe", "3", "Person 10", "10"}));
    EXPECT_EQ(cell(49, 4), "Person 50");
    EXPECT_EQ(list()->model()->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);  // "Tal" right
    EXPECT_EQ(LISTVIEW_GETNEXTITEM(listHandle(), -1, kNextSelected), 1);
    EXPECT_TRUE(program.boxes.shown().empty());
}

TEST_F(TableView, EveryColumnIsAsWideAsItIsGivenSoTheFieldColumnsStartInView) {
    program.pressFrame(dlg101::TabelVisning);
    // the mark column was the view's only column when the dialog was made: it is not stretched
    EXPECT_EQ(LISTVIEW_GETCOLUMNWIDTH(listHandle(), 0), LISTVIEW_GETSTRINGWIDTH(listHandle(), "---") + 20);
    const int lastColumn = columnCount() - 1;
    LISTVIEW_SETCOLUMNWIDTH(listHandle(), lastColumn, 40);
    EXPECT_EQ(LISTVIEW_GETCOLUMNWIDTH(listHandle(), lastColumn), 40);
    EXPECT_LT(list()->horizontalHeader()->sectionViewportPosition(lastColumn), list()->viewport()->width());
}

TEST_F(TableView, TheSelectedRowIsDrawnInTheSelectionColour) {
    program.pressFrame(dlg101::First);  // record 1 current: its row is selected
    program.pressFrame(dlg101::TabelVisning);
    const QImage drawn = list()->viewport()->grab().toImage();
    const int last = columnCount() - 1;
    const QRect row = rowRect(0);
    // the right end of the last cell, where no text is drawn
    const QPoint blank(list()->horizontalHeader()->sectionViewportPosition(last) + list()->columnWidth(last) - 4, row.center().y());
    EXPECT_EQ(drawn.pixelColor(blank * drawn.devicePixelRatio()).name().toStdString(),
              list()->palette().color(QPalette::Highlight).name().toStdString())
        << "the selected row's text is drawn in the selection's text colour and must stand on its colour";
}

// The paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(TableView, TheTableIsDrawnOnceBeforeItsButtonReturnsAndASelectionAtOnce) {
    program.pressFrame(dlg101::First);
    program.pressFrame(dlg101::TabelVisning);
    program.press(table(), dlg139::Tilbage);
    QCoreApplication::processEvents();

    PaintCount drawn(list()->viewport());
    program.pressFrame(dlg101::TabelVisning);
    EXPECT_EQ(drawn.paints, 1);  // the rows are shown when the button returns
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn.paints, 1);  // and the event loop does not draw them again

    selectRow(4);
    EXPECT_GE(drawn.paints, 2);  // the new selection is drawn before the call returns
}

TEST_F(TableView, EnkeltPostOpensTheChosenRowAndTilbageTheRecordBefore) {
    program.pressFrame(dlg101::TabelVisning);
    selectRow(19);
    program.press(table(), dlg139::EnkeltPost);
    EXPECT_FALSE(program.entry().TableMode);
    EXPECT_EQ(program.entry().currentGroup, kPersonPart);
    EXPECT_EQ(program.store().cursors.at(kPersonPart).seq, 20);
    EXPECT_EQ(program.text(kPersonPart, 6), "Person 20");

    program.pressFrame(dlg101::TabelVisning);
    selectRow(4);
    program.pressFrame(dlg101::Tilbage);  // the frame's back command presses the table's "Til&bage"
    EXPECT_FALSE(program.entry().TableMode);
    EXPECT_EQ(program.store().cursors.at(kPersonPart).seq, 20);
    EXPECT_GT(program.entry().ColumnWidths.at(kPersonPart).at(6), 0);  // the widths remembered per field
}

// The keys move the table's current row through the message loop's key filter, and
// "Enkelt post" opens the row the keys reached.
TEST_F(TableView, UpDownPgUpAndPgDnMoveTheRowThatEnkeltPostOpens) {
    ASSERT_TRUE(program.runMessageLoop());
    program.clickFrame(dlg101::First);
    program.clickFrame(dlg101::TabelVisning);
    list()->setFocus();
    const auto press = [&](Qt::Key key) { QTest::keyClick(list(), key); };
    const auto selectedRows = [&] {
        std::vector<int> rows;
        for (int r = 0; r < list()->model()->rowCount(); ++r) {
            if (list()->selectionModel()->isRowSelected(r)) rows.push_back(r);
        }
        return rows;
    };
    struct Step {
        Qt::Key key;
        int seq;
    };
    const Step steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_PageDown, 28}, {Qt::Key_PageDown, 50},
                          {Qt::Key_Down, 50}, {Qt::Key_Up, 49}, {Qt::Key_PageUp, 24}, {Qt::Key_PageUp, 1},
                          {Qt::Key_Up, 1}, {Qt::Key_PageDown, 26}};
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(program.store().cursors.at(kPersonPart).seq, step.seq) << step.key;
        EXPECT_EQ(selectedRows(), std::vector<int>{step.seq - 1}) << step.key;
    }
    EXPECT_TRUE(program.entry().TableMode);
    program.press(table(), dlg139::EnkeltPost);
    EXPECT_EQ(program.store().cursors.at(kPersonPart).seq, 26);
    EXPECT_EQ(program.text(kPersonPart, 6), "Person 26");
}

TEST_F(TableView, AProofReadRecordThatFailsItsCheckKeepsTheEntryForm) {
    program.entry().EditMode.at(kPersonPart) = RecordMode::proofBrowse;
    program.type(kPersonPart, 6, "");  // "Navn" is mandatory
    program.pressFrame(dlg101::TabelVisning);
    EXPECT_FALSE(program.entry().TableMode);
    EXPECT_EQ(program.entry().currentGroup, kPersonPart);
    ASSERT_FALSE(program.boxes.shown().empty());
    EXPECT_NE(program.boxes.shown().back().text.find("Manglende obligatoriske data"), std::string::npos);
}

TEST_F(TableView, MarksShowTheRangeAndResetClearsThem) {
    program.pressFrame(dlg101::TabelVisning);
    selectRow(2);
    program.press(table(), dlg139::Fra);
    EXPECT_EQ(marks()[2], "herfra");
    selectRow(5);
    program.press(table(), dlg139::Til);
    const Texts range = marks();
    EXPECT_EQ((Texts(range.begin(), range.begin() + 7)), (Texts{"", "", "/|\\", "  |", "  |", "\\|/", ""}));
    selectRow(5);
    program.press(table(), dlg139::Fra);  // "from" moved onto "to": one row
    EXPECT_EQ(marks()[2], "");
    EXPECT_EQ(marks()[5], "<-->");
    program.press(table(), dlg139::Reset);
    EXPECT_EQ(marks(), Texts(50, ""));
}

// The range marks belong to the group they were set in: after a tab change a search covers
// the whole group again.
TEST_F(TableView, ATabChangeLeavesTheRangeMarksOfTheGroupBefore) {
    ASSERT_TRUE(program.runMessageLoop());
    program.clickFrame(dlg101::TabelVisning);
    selectRow(9);
    program.press(table(), dlg139::Fra);
    selectRow(19);
    program.press(table(), dlg139::Til);
    program.press(table(), dlg139::Tilbage);
    auto* tabs = qobject_cast<QTabBar*>(dialogControl(program.shell().dialogs.tabHost, dlg141::TabBar));
    ASSERT_NE(tabs, nullptr);
    for (const int group : {1, kPersonPart}) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                          tabs->tabRect(program.shell().formWindows.tabs.TabOfGroup.at(group) - 1).center());
        ASSERT_EQ(program.entry().currentGroup, group);
    }
    program.clickFrame(dlg101::First);  // the first person, and a search from there for the fifth
    auto* name = qobject_cast<QLineEdit*>(widgetOf(program.shell().formWindows.input.at(kPersonPart).at(6)));
    name->setFocus();
    answerNextModal([](QWidget* dialog) {
        typeIntoControl(dialog, dlg233::SearchText, QStringLiteral("person 5"));
        clickControl(dialog, dlg233::FindNaeste);
    });
    QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return program.store().cursors.at(kPersonPart).seq != 1 || !program.boxes.texts().empty(); }));
    EXPECT_EQ(program.store().cursors.at(kPersonPart).seq, 5);
    EXPECT_TRUE(program.boxes.texts().empty());
}

TEST_F(TableView, TheChosenOrderIsTheTablesAndApplyingUnchangedKeepsIt) {
    program.entry().TableColumns.at(kPersonPart) = {8, 6};
    program.pressFrame(dlg101::TabelVisning);
    program.press(table(), dlg139::Feltopsaetning);
    const Texts chosen = listEntries(dlg140::Chosen);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].substr(0, 8), " 8 Alder");
    EXPECT_EQ(chosen[1].substr(0, 7), " 6 Navn");
    for (const std::string& entry : listEntries(dlg140::Available)) {
        EXPECT_EQ(entry.find("Forrige"), std::string::npos) << "a Kopi field is offered: " << entry;
    }
    program.press(chooser(), dlg140::Anvend);
    EXPECT_EQ(program.entry().TableColumns.at(kPersonPart), (std::vector<int>{8, 6}));
    EXPECT_EQ(headings(), (Texts{"---", "Alder", "Navn"}));
    EXPECT_EQ(cell(6, 2), "Person 7");

    program.press(table(), dlg139::Feltopsaetning);
    program.press(chooser(), dlg139::Feltopsaetning);
    auto* chosenList = qobject_cast<QListWidget*>(dialogControl(chooser(), dlg140::Chosen));
    chosenList->clear();  // the arrows move entries as the mouse filter does: Navn, then Sted
    chosenList->addItem(" 6 Navn");
    chosenList->addItem(" 3 Sted");
    program.press(chooser(), dlg140::Anvend);
    EXPECT_EQ(program.entry().TableColumns.at(kPersonPart), (std::vector<int>{6, 3}));
    EXPECT_EQ(headings(), (Texts{"---", "Navn", "Sted"}));

    program.press(table(), dlg139::Feltopsaetning);
    chosenList->clear();
    program.press(chooser(), dlg140::Anvend);  // nothing chosen: only the mark column
    EXPECT_EQ(headings(), (Texts{"---"}));
    EXPECT_EQ(LISTVIEW_GETITEMCOUNT(listHandle()), 50);

    program.press(table(), dlg139::Feltopsaetning);
    program.press(chooser(), dlg140::Anbefalede);
    program.press(chooser(), dlg140::Anvend);
    EXPECT_EQ(program.entry().TableColumns.at(kPersonPart), program.form().group(kPersonPart).defaultTableColumns);
}

// Added with the chooser by the mouse, a column is sized to its values as every column is when
// the table opens ("Navn" was as wide as its heading, its "Person 50" cut); a column shown
// before keeps the width it had, also one the user made narrower.
TEST_F(TableView, AColumnAddedWithTheChooserIsSizedToItsValuesAndTheShownOnesKeepTheirWidths) {
    program.entry().TableColumns.at(kPersonPart) = {3};  // "Sted"
    ASSERT_TRUE(program.runMessageLoop());
    program.clickFrame(dlg101::TabelVisning);
    ASSERT_TRUE(waitUntil([&] { return list()->isVisible(); }));
    list()->horizontalHeader()->resizeSection(1, 23);  // the user narrows "Sted"
    auto click = [](QWidget* widget, QPoint at = QPoint(4, 4)) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    };
    click(dialogControl(table(), dlg139::Feltopsaetning));
    ASSERT_TRUE(waitUntil([&] { return dialogWidget(chooser())->isVisible(); }));
    auto* available = qobject_cast<QListWidget*>(dialogControl(chooser(), dlg140::Available));
    ASSERT_NE(available, nullptr);
    const QList<QListWidgetItem*> navn = available->findItems(QStringLiteral(" 6 Navn"), Qt::MatchStartsWith);
    ASSERT_EQ(navn.size(), 1);
    click(available->viewport(), available->visualItemRect(navn.front()).center());
    click(dialogControl(chooser(), dlg140::AddArrow));
    click(dialogControl(chooser(), dlg140::Anvend));

    ASSERT_EQ(headings(), (Texts{"---", "Sted", "Navn"}));
    EXPECT_EQ(LISTVIEW_GETCOLUMNWIDTH(listHandle(), 1), 23);
    const int widest = LISTVIEW_GETSTRINGWIDTH(listHandle(), "Person 50");
    EXPECT_GT(LISTVIEW_GETCOLUMNWIDTH(listHandle(), 2), widest);
}

TEST_F(TableView, TheColumnChooserHidesTheTableUnderIt) {
    program.pressFrame(dlg101::TabelVisning);
    ASSERT_TRUE(program.runMessageLoop());
    QWidget* setup = dialogControl(table(), dlg139::Feltopsaetning);
    ASSERT_NE(setup, nullptr);
    QTest::mouseClick(setup, Qt::LeftButton, {}, setup->rect().center());
    QWidget* shown = dialogWidget(chooser());
    ASSERT_TRUE(waitUntil([&] { return shown->isVisible(); }));
    QWidget* frame = widgetOf(program.shell().FrameWindow);
    const QImage screen = frame->grab().toImage();
    const QColor background = shown->palette().color(QPalette::Window);
    // empty spots of the chooser: its corner, between its lists, beside its buttons
    for (const QPoint spot : {QPoint(4, 4), QPoint(290, 250), QPoint(300, 296), QPoint(596, 200)}) {
        const QPoint onFrame = shown->mapTo(frame, spot);
        ASSERT_TRUE(dialogWidget(table())->geometry().contains(onFrame)) << "the spot lies over the table";
        EXPECT_EQ(screen.pixelColor(onFrame * screen.devicePixelRatio()), background)
            << spot.x() << "," << spot.y();
    }
}

TEST_F(TableView, ChosenListSelectionSetsTheMoveArrows) {
    program.pressFrame(dlg101::TabelVisning);
    program.press(table(), dlg139::Feltopsaetning);
    auto* chosenList = qobject_cast<QListWidget*>(dialogControl(chooser(), dlg140::Chosen));
    const TableViewState& state = tableViewState();
    struct Case {
        int row;
        bool remove, up, down;
    };
    const int last = chosenList->count() - 1;
    for (const Case& c : {Case{0, true, false, true}, Case{last, true, true, false}, Case{2, true, true, true},
                          Case{-1, false, false, false}}) {
        chosenList->setCurrentRow(c.row);
        EXPECT_EQ((std::vector<bool>{state.CanRemoveColumn, state.CanMoveColumnUp, state.CanMoveColumnDown}),
                  (std::vector<bool>{c.remove, c.up, c.down}))
            << "row " << c.row;
        EXPECT_EQ(dialogControl(chooser(), dlg140::UpArrow)->isVisibleTo(dialogWidget(chooser())), c.up)
            << "row " << c.row;
    }
}

// The rows have one height, by the list's font: a larger font, as the window's layout sets it,
// makes every row tall enough for its text.
TEST_F(TableView, ALargerFontMakesTheRowsTallEnoughForTheirText) {
    program.pressFrame(dlg101::TabelVisning);
    const int before = rowRect(0).height();
    ASSERT_GE(before, list()->fontMetrics().height());
    QFont larger = list()->font();
    larger.setPixelSize(QFontInfo(larger).pixelSize() * 2);
    list()->setFont(larger);
    EXPECT_GE(rowRect(0).height(), list()->fontMetrics().height());
    EXPECT_GT(rowRect(0).height(), before);
    EXPECT_EQ(rowRect(49).height(), rowRect(0).height());
}

TEST_F(TableView, ListViewWrappersRefuseMissingCellsAndFitWidths) {
    program.pressFrame(dlg101::TabelVisning);
    EXPECT_FALSE(LISTVIEW_SETITEMTEXT(listHandle(), 50, 1, "x"));
    EXPECT_FALSE(LISTVIEW_SETITEMTEXT(listHandle(), 0, 9, "x"));
    EXPECT_TRUE(LISTVIEW_SETITEMTEXT(listHandle(), 0, 4, "A much longer name than any other in the list"));
    LISTVIEW_SETCOLUMNWIDTH(listHandle(), 4, 10);
    LISTVIEW_SETCOLUMNWIDTH(listHandle(), 4, kFitContents);
    EXPECT_GT(LISTVIEW_GETCOLUMNWIDTH(listHandle(), 4),
              LISTVIEW_GETSTRINGWIDTH(listHandle(), "A much longer name than any other in the list"));
}

// A record corrected in the entry form ("&Ret", typed, "&Gem") shows its new values in the
// table opened again, drawn in its row.
TEST_F(TableView, ARecordCorrectedInTheFormShowsItsNewValuesInTheTable) {
    ASSERT_TRUE(program.runMessageLoop());
    program.clickFrame(dlg101::TabelVisning);
    EXPECT_EQ(cell(19, 4), "Person 20");
    selectRow(19);
    QTest::mouseClick(dialogControl(table(), dlg139::EnkeltPost), Qt::LeftButton);
    ASSERT_EQ(program.store().cursors.at(kPersonPart).seq, 20);
    program.clickFrame(dlg101::Ret);
    program.typeAndLeave(kPersonPart, 6, "Karen Jensdatter");
    program.clickFrame(dlg101::Gem);
    ASSERT_TRUE(program.boxes.texts().empty());

    program.clickFrame(dlg101::TabelVisning);
    EXPECT_EQ(cell(19, 4), "Karen Jensdatter");
    EXPECT_EQ(cell(18, 4), "Person 19");
    list()->viewport()->grab();  // drawn: the row in view is the record's
    const QRect row = rowRect(19);
    ASSERT_TRUE(list()->viewport()->rect().intersects(row));
    EXPECT_EQ(textAt(row.center(), 4), QStringLiteral("Karen Jensdatter"));
}

// The table of another group has its own rows and count, and the persons' table has all its
// rows again afterwards.
TEST_F(TableView, TheTablesOfTwoGroupsEachShowTheirOwnRecords) {
    program.pressFrame(dlg101::TabelVisning);
    ASSERT_EQ(LISTVIEW_GETITEMCOUNT(listHandle()), 50);
    program.press(table(), dlg139::Tilbage);
    program.selectTab(1);
    const int records = program.store().cursors.at(1).recordCount;
    ASSERT_LT(records, 50);
    program.pressFrame(dlg101::TabelVisning);
    EXPECT_EQ(program.entry().currentGroup, -1);
    EXPECT_EQ(LISTVIEW_GETITEMCOUNT(listHandle()), records);
    EXPECT_EQ(list()->model()->rowCount(), records);
    program.press(table(), dlg139::Tilbage);
    program.selectTab(kPersonPart);
    program.pressFrame(dlg101::TabelVisning);
    EXPECT_EQ(LISTVIEW_GETITEMCOUNT(listHandle()), 50);
    EXPECT_EQ((Texts{cell(0, 4), cell(49, 4)}), (Texts{"Person 1", "Person 50"}));
}

// 700 persons: more rows than the table keeps read at a time, so scrolling reads rows again.
class LargeTableView : public TableView {
protected:
    static constexpr int kRecords = 700;
    void SetUp() override {
        ASSERT_TRUE(program.startWithPersons(kRecords));
        ASSERT_TRUE(program.runMessageLoop());
        program.clickFrame(dlg101::First);
        program.clickFrame(dlg101::TabelVisning);
        list()->setFocus();
    }
    // The name and the household number the view draws in the row at the viewport's point
    // (person k lives in household k/5+1).
    Texts drawnAt(QPoint point) {
        list()->viewport()->grab();
        if (!list()->indexAt(point).isValid()) return {};
        return {textAt(point, 4).toStdString(), textAt(point, 3).toStdString()};
    }
    int currentSeq() { return program.store().cursors.at(kPersonPart).seq; }
    // A click into the scroll bar's trough below (AddPage) or above (SubPage) its handle: a page.
    static void clickInTheTrough(QScrollBar* bar, QStyle::SubControl page) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QRect trough = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, page, bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, trough.center());
    }
};

TEST_F(LargeTableView, ScrollingToTheEndShowsTheLastRecordsValues) {
    ASSERT_EQ(LISTVIEW_GETITEMCOUNT(listHandle()), kRecords);
    QScrollBar* bar = list()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    for (int k = 0; k < 200 && bar->value() < bar->maximum(); ++k) clickInTheTrough(bar, QStyle::SC_ScrollBarAddPage);
    ASSERT_EQ(bar->value(), bar->maximum());
    const QRect last = rowRect(kRecords - 1);
    ASSERT_TRUE(list()->viewport()->rect().contains(last.center()));
    EXPECT_EQ(drawnAt(last.center()), (Texts{"Person 700", "141"}));
    const int top = list()->indexAt(QPoint(2, 2)).row() + 1;
    EXPECT_EQ(drawnAt(QPoint(2, 2)), (Texts{"Person " + std::to_string(top), std::to_string(top / 5 + 1)}));
    for (int k = 0; k < 200 && bar->value() > 0; ++k) clickInTheTrough(bar, QStyle::SC_ScrollBarSubPage);
    EXPECT_EQ(drawnAt(rowRect(0).center()), (Texts{"Person 1", "1"}));
}

// PageDown to the last record, End and Home (which the table does not act on), then the marks
// set with the mouse on rows far apart, and the print options offer exactly the marked range.
TEST_F(LargeTableView, KeysReachTheLastRowAndTheMarksAndPrintTakeTheRowsMarked) {
    const auto press = [&](Qt::Key key) { QTest::keyClick(list(), key); };
    for (int k = 0; k < kRecords / 25 + 1; ++k) press(Qt::Key_PageDown);
    EXPECT_EQ(currentSeq(), kRecords);
    EXPECT_EQ(LISTVIEW_GETNEXTITEM(listHandle(), -1, kNextSelected), kRecords - 1);
    const QRect last = rowRect(kRecords - 1);
    EXPECT_EQ(drawnAt(last.center()), (Texts{"Person 700", "141"}));
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Home}) {
        press(key);
        EXPECT_EQ(currentSeq(), kRecords) << key;
        EXPECT_EQ(LISTVIEW_GETNEXTITEM(listHandle(), -1, kNextSelected), kRecords - 1) << key;
    }
    press(Qt::Key_Up);
    QTest::mouseClick(dialogControl(table(), dlg139::Til), Qt::LeftButton);
    for (int k = 0; k < kRecords / 25 + 1; ++k) press(Qt::Key_PageUp);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(currentSeq(), 3);
    QTest::mouseClick(dialogControl(table(), dlg139::Fra), Qt::LeftButton);
    EXPECT_EQ((Texts{cell(1, 0), cell(2, 0), cell(3, 0), cell(697, 0), cell(698, 0), cell(699, 0)}),
              (Texts{"", "/|\\", "  |", "  |", "\\|/", ""}));
    list()->viewport()->grab();
    EXPECT_EQ(textAt(rowRect(2).center(), 0), QStringLiteral("/|\\"));

    QString range;
    answerNextModal([&](QWidget* options) {
        if (QWidget* shown = options->findChild<QWidget*>(QStringLiteral("c%1").arg(dlg192::Range))) {
            range = shown->property("text").toString();
        }
        clickControl(options, 2);  // "Afbryd": nothing printed
    });
    QTest::mouseClick(dialogControl(table(), dlg139::Print), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !range.isEmpty(); }));
    EXPECT_EQ(range, QStringLiteral("3 - 699"));
    EXPECT_TRUE(program.entry().TableMode);
}

// A click on a row far down, through the message loop and the mouse filter, selects that row
// alone, and "Enkelt post" opens its record.
TEST_F(LargeTableView, AClickedRowIsSelectedAloneAndEnkeltPostOpensIt) {
    LISTVIEW_ENSUREVISIBLE(listHandle(), 599, false);
    const QRect row = rowRect(599);
    ASSERT_TRUE(list()->viewport()->rect().contains(QPoint(20, row.center().y())));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(20, row.center().y()));
    EXPECT_EQ(LISTVIEW_GETSELECTEDCOUNT(listHandle()), 1);
    EXPECT_EQ(LISTVIEW_GETNEXTITEM(listHandle(), -1, kNextSelected), 599);
    QTest::mouseClick(dialogControl(table(), dlg139::EnkeltPost), Qt::LeftButton);
    EXPECT_EQ(currentSeq(), 600);
    EXPECT_EQ(program.text(kPersonPart, 6), "Person 600");
}

// A column is as wide as the widest value of every row, not only of the rows near the view: a
// longer name far down the part, typed in the form, is shown whole when the table opens on the
// first record.
TEST_F(LargeTableView, AColumnIsAsWideAsTheWidestValueOfEveryRow) {
    QTest::mouseClick(dialogControl(table(), dlg139::Tilbage), Qt::LeftButton);
    auto* number = qobject_cast<QLineEdit*>(dialogControl(program.frame(), dlg101::RecordNumber));
    ASSERT_NE(number, nullptr);
    QTest::mouseClick(number, Qt::LeftButton);
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("600"));
    QTest::keyClick(number, Qt::Key_Return);
    ASSERT_EQ(currentSeq(), 600);
    program.clickFrame(dlg101::Ret);
    program.typeAndLeave(kPersonPart, 6, "Karen Nr600 Olesdatter Bjerg");
    program.clickFrame(dlg101::Gem);
    ASSERT_EQ(program.storedColumn("K1801.vdb", kPersonPart, 5)[599], "Karen Nr600 Olesdatter Bjerg");
    program.clickFrame(dlg101::First);
    program.clickFrame(dlg101::TabelVisning);
    ASSERT_EQ(LISTVIEW_GETNEXTITEM(listHandle(), -1, kNextSelected), 0);

    const QModelIndex karen = list()->model()->index(599, 4);
    ASSERT_EQ(karen.data().toString(), QStringLiteral("Karen Nr600 Olesdatter Bjerg"));
    const int needed = list()->sizeHintForIndex(karen).width();
    // the rows are measured on the event loop once the table is drawn, and the column widens then
    EXPECT_TRUE(waitUntil([&] { return list()->columnWidth(4) >= needed; })) << list()->columnWidth(4);
    // and no wider than the value needs: the margins of a cell and a pixel or two of rounding
    EXPECT_LE(list()->columnWidth(4), needed + 4);
}

// A column the user sizes before every row is measured keeps the width the user gave it: "Navn",
// fitted to "Person 1" .. "Person 50" around the view, is not widened to "Person 700" over it.
TEST_F(LargeTableView, AColumnSizedBeforeEveryRowIsMeasuredKeepsItsWidth) {
    QTest::mouseClick(dialogControl(table(), dlg139::Tilbage), Qt::LeftButton);
    program.clickFrame(dlg101::TabelVisning);  // the table is not drawn yet: no row is measured
    OwnerDataList* rows = OwnerDataList::of(list());
    ASSERT_TRUE(rows->widening());
    const QModelIndex widest = list()->model()->index(kRecords - 1, 4);
    ASSERT_EQ(widest.data().toString(), QStringLiteral("Person 700"));
    ASSERT_LT(list()->columnWidth(4), list()->sizeHintForIndex(widest).width());
    list()->horizontalHeader()->resizeSection(4, 30);  // the user narrows "Navn"
    ASSERT_TRUE(waitUntil([&] { return !rows->widening(); }));
    EXPECT_EQ(list()->columnWidth(4), 30);
}

// The rows an owner is asked for: 100,000 rows shown, scrolled and a column fitted to its
// contents read only the rows in view and the 50 nearest them.
TEST_F(LargeTableView, AnOwnerDataListAsksItsOwnerOnlyForTheRowsNearTheView) {
    struct CountingOwner : ListViewOwnerData {
        std::set<int> asked;
        std::string cellText(int item, int subItem) override {
            asked.insert(item);
            return "row " + std::to_string(item) + "." + std::to_string(subItem);
        }
    };
    constexpr int kRows = 100000;
    auto owner = std::make_shared<CountingOwner>();
    ASSERT_TRUE(LISTVIEW_SETOWNERDATA(listHandle(), owner));
    ASSERT_TRUE(LISTVIEW_SETITEMCOUNT(listHandle(), kRows));
    EXPECT_EQ(LISTVIEW_GETITEMCOUNT(listHandle()), kRows);
    const auto inView = [&] { return list()->viewport()->height() / rowRect(0).height() + 1; };
    for (const int shown : {0, 50000, kRows - 1}) {
        owner->asked.clear();
        LISTVIEW_ENSUREVISIBLE(listHandle(), shown, false);
        list()->viewport()->grab();
        LISTVIEW_SETCOLUMNWIDTH(listHandle(), 4, kFitContents);
        ASSERT_FALSE(owner->asked.empty()) << shown;
        EXPECT_TRUE(owner->asked.count(shown) == 1) << shown;
        EXPECT_LE(static_cast<int>(owner->asked.size()), inView() + 50) << shown;
        EXPECT_LE(*owner->asked.rbegin() - *owner->asked.begin(), inView() + 50) << shown;
    }
    std::string text;
    LISTVIEW_GETITEMTEXT(listHandle(), 77777, 4, text, 201);
    EXPECT_EQ(text, "row 77777.4");
}

// Households 41 (Hans, Maren) and 42 (Ole) of CEN-1845, and the list of a household's persons.
class LinkedRecordsList : public ::testing::Test {
protected:
    static constexpr int kHouseholds = 3;
    static constexpr int kPersons = 4;

    void SetUp() override {
        ASSERT_TRUE(program.start());
        program.createUserAndDocumentation("k1845", "CEN-1845-Personer");
        program.openForEntry();
        program.selectTab(kHouseholds);
        program.typeHouseholdsWithPersons(
            kHouseholds, kPersons,
            {{{{4, "1845"}, {5, "Ribe"}, {6, "41"}}, {{{6, "Hans"}, {8, "30"}}, {{6, "Maren"}, {8, "30"}}}},
             {{}, {{{6, "Ole"}, {8, "30"}}}}});  // household 42
        program.selectTab(kHouseholds);
        program.boxes.clear();
    }
    // Each row as its cells after the empty column 0.
    std::vector<Texts> rows() {
        std::vector<Texts> shown;
        const WindowHandle list = tableViewState().SubListView;
        for (int r = 0; r < LISTVIEW_GETITEMCOUNT(list); ++r) {
            Texts row;
            for (int c = 1; c <= 2; ++c) {
                std::string text;
                LISTVIEW_GETITEMTEXT(list, r, c, text, 11);
                row.push_back(text);
            }
            shown.push_back(row);
        }
        return shown;
    }
    void showListOfHousehold(int household) {
        program.selectTab(kHouseholds);
        program.pressFrame(dlg101::First);
        for (int k = 1; k < household; ++k) program.pressFrame(dlg101::Next);
        tableViewState().SubListGroup = kPersons;
        tableViewState().SubListTitle = "Husstand";
        DLGSHOWMODELESS(program.shell().dialogs.linkedRecords, 1);
        int group = kPersons;
        FILL_SUBLIST(program.store(), group);
    }

    EntryProgram program;
};

TEST_F(LinkedRecordsList, ShowsTheRunOfTheParentsChildrenAndKeepsTheChoiceWhenClosed) {
    showListOfHousehold(1);
    DialogRecord& dialog = program.shell().dialogs.linkedRecords;
    EXPECT_EQ(rows(), (std::vector<Texts>{{"1", "Hans"}, {"2", "Maren"}}));  // Ole's post ends the run
    EXPECT_EQ(program.caption(dialog, dlg144::GaaTil), "G\xE5 til Nr.");
    auto* list = qobject_cast<QTreeWidget*>(dialogControl(dialog, dlg144::SubList));
    EXPECT_EQ(list->columnWidth(0), 2) << "the empty column 0 stays narrow";
    for (int c = 0; c < list->columnCount(); ++c) {
        EXPECT_NE(list->headerItem()->text(c).toStdString(), "Bem\xC3\xA6rkninger") << "a 500-character field";
    }
    LISTVIEW_SETITEMSTATE(tableViewState().SubListView, 1, kStateSelected, kStateSelected);
    DLGCLOSE(dialog);
    EXPECT_EQ(program.entry().LinkedRowChoice, 2);
    EXPECT_EQ(trimRight(tableViewState().SubListTitle), "Deleted");

    const int columns = list->columnCount();
    showListOfHousehold(2);
    EXPECT_EQ(rows(), (std::vector<Texts>{{"1", "Ole"}}));
    EXPECT_EQ(list->columnCount(), columns);
    DLGCLOSE(program.shell().dialogs.linkedRecords);  // closed without a choice
    EXPECT_EQ(program.entry().LinkedRowChoice, 2);
}

// The open list follows the household the user pages to, and "Gå til" shows the person chosen
// in it on the persons' tab.
TEST_F(LinkedRecordsList, FollowsTheHouseholdShownAndGaaTilShowsThePersonChosen) {
    ASSERT_TRUE(program.runMessageLoop());
    showListOfHousehold(1);
    DialogRecord& dialog = program.shell().dialogs.linkedRecords;
    const std::string title = std::string(trim(program.form().group(kPersons).groupTitle)) + " for";
    program.clickFrame(dlg101::Next);  // household 42
    EXPECT_EQ(rows(), (std::vector<Texts>{{"1", "Ole"}}));
    EXPECT_TRUE(startsWith(fromQString(dialogWidget(dialog)->windowTitle()), title));
    program.clickFrame(dlg101::Previous);  // household 41 again
    ASSERT_EQ(rows(), (std::vector<Texts>{{"1", "Hans"}, {"2", "Maren"}}));

    auto* list = qobject_cast<QTreeWidget*>(dialogControl(dialog, dlg144::SubList));
    ASSERT_TRUE(waitUntil([&] { return list->topLevelItemCount() == 2; }));  // the rows are drawn
    const QRect maren = list->visualItemRect(list->topLevelItem(1));  // wider than the window
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, maren.center().y()));
    QTest::mouseClick(dialogControl(dialog, dlg144::GaaTil), Qt::LeftButton);
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(program.entry().currentGroup, kPersons);
    EXPECT_EQ(program.text(kPersons, 6), "Maren");
    EXPECT_EQ(dialog.window, kNoWindow);  // the list is closed
}

// "Luk liste" and "Gå til" sit below the list's rows at every size of its window, inside it.
TEST_F(LinkedRecordsList, ItsButtonsStayBelowItsRowsAtEverySize) {
    ASSERT_TRUE(program.runMessageLoop());
    showListOfHousehold(1);
    DialogRecord& dialog = program.shell().dialogs.linkedRecords;
    QWidget* window = dialogWidget(dialog);
    auto* list = qobject_cast<QTreeWidget*>(dialogControl(dialog, dlg144::SubList));
    ASSERT_TRUE(window != nullptr && list != nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QSize sizes[] = {window->size(), {410, 230}, {640, 420}, {300, 110}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return list->width() == window->width(); }));
        const QPoint rowsAt = list->viewport()->mapTo(window, QPoint(0, 0));
        for (const int id : {dlg144::LukListe, dlg144::GaaTil}) {
            const QRect button = dialogControl(dialog, id)->geometry();
            EXPECT_GT(button.top(), list->geometry().bottom()) << id;
            EXPECT_TRUE(window->rect().contains(button)) << id;
            for (int r = 0; r < list->topLevelItemCount(); ++r) {
                EXPECT_FALSE(list->visualItemRect(list->topLevelItem(r)).translated(rowsAt).intersects(button)) << id << " row " << r;
            }
        }
    }
}

TEST_F(LinkedRecordsList, TheHouseholdTableShowsFirstPersonAndCountFromTheLinks) {
    program.entry().TableColumns.at(kHouseholds) = {6, 2, 3};  // number, "Første person" (X+ref), count (X+nr)
    program.pressFrame(dlg101::TabelVisning);
    const WindowHandle list = tableViewState().TableListView;
    std::vector<Texts> shown;
    for (int r = 0; r < LISTVIEW_GETITEMCOUNT(list); ++r) {
        Texts row;
        for (int c = 1; c <= 3; ++c) {
            std::string text;
            LISTVIEW_GETITEMTEXT(list, r, c, text, 20);
            row.push_back(text);
        }
        shown.push_back(row);
    }
    EXPECT_EQ(shown, (std::vector<Texts>{{"41", "1", "2"}, {"42", "3", "1"}}));  // Ole is person 3
}

// Back from the table with "Til&bage" (clicked), the form has the focus in the first field the
// user types, not in "Løbenr.", which takes no keys: Ctrl+1 goes to the main record's tab at
// once, as after "Af&bryd". In both census editions.
class BackFromTheTable : public ::testing::TestWithParam<const char*> {};

TEST_P(BackFromTheTable, PutsTheFocusInTheFirstTypedFieldWhereCtrlDigitsWork) {
    constexpr int kFirstTypedField = 2;  // "Tællingsår" after the record's running number
    EntryProgram program(GetParam());
    ASSERT_TRUE(program.startWithPersons(5));
    ASSERT_TRUE(program.runMessageLoop());
    program.clickFrame(dlg101::Previous);  // the last record was shown
    const std::filesystem::path file = program.startFolderPath() / "K1801.vdb";
    const std::string before = readFile(file);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);  // "Tabe&l visning"
    ASSERT_TRUE(program.entry().TableMode);
    DialogRecord& table = program.shell().dialogs.tableView;
    QTest::mouseClick(dialogControl(table, dlg139::Tilbage), Qt::LeftButton);
    ASSERT_FALSE(program.entry().TableMode);
    EXPECT_EQ(program.store().cursors.at(kPersonPart).seq, 4);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, widgetOf(program.shell().formWindows.input.at(kPersonPart).at(kFirstTypedField)));
    QTest::keyClick(focus, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(program.entry().currentGroup, 1);
    EXPECT_TRUE(program.boxes.shown().empty());
    EXPECT_TRUE(readFile(file) == before) << "looking at the table changed the transcription's file";
}

INSTANTIATE_TEST_SUITE_P(CensusEditions, BackFromTheTable, ::testing::Values("VURN_cenA", "VURN_cenB"));

}  // namespace
}  // namespace vurn::test
