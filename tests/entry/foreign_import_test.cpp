// The import of a file of another format, as the user does it on the shipped census edition:
// the start page's "Import", "Nej", the file chosen, the import panel's steps with the mouse and
// the keyboard through the program's message loop and filters.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>
#include <minizip/zip.h>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d132.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "entry/entry_services.h"
#include "entry/import/foreign_import_state.h"
#include "core/installed_state.h"
#include "entry_program.h"
#include "interchange/import_rules_state.h"
#include "platform/qt_text.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

constexpr int kPersons = 4;  // the group "CEN-1845-Personer"

// A semicolon file with a quoted field holding the separator, a blank line, Danish letters and a
// last line without a line end: three records.
const std::string kPersonsFile =
    "Navn;Alder;Sted\r\n"
    "\"Anna; Marie\";30;Ribe\r\n"
    "\r\n"
    "S\xF8ren;4;\xC5rhus\r\n"
    "Maren;2;\xD8lby";

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& members) {
    zipFile zip = zipOpen(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : members) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

class ForeignImportRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.start());
        program.createUserAndDocumentation("k1845", "CEN-1845-Personer");
        program.boxes.clear();
        ASSERT_TRUE(program.runMessageLoop());
    }

    DialogRecord& panel() { return program.shell().dialogs.importPanel; }
    int importGroup() { return program.form().importDocGroup; }
    ForeignImport& state() { return installed<ForeignImport>(); }
    ImportRuleSet& rules() { return installed<ImportRulesState>().rules; }
    QTreeWidget* list(int id) { return qobject_cast<QTreeWidget*>(dialogControl(panel(), id)); }

    // "Import" clicked on the start page, "Nej", and the file chosen; answers: the boxes after;
    // member: what is done with the list of a package's members.
    void importForeign(const std::filesystem::path& file, std::vector<BoxAnswer> answers = {},
                       std::function<void(QWidget*)> member = nullptr) {
        program.boxes.answer(BoxAnswer::No);
        for (BoxAnswer answer : answers) program.boxes.answer(answer);
        answerNextModal([file](QWidget* dialog) { chooseFile(dialog, toQString(file.string())); });
        if (member) answerNextModal(member);
        clickButton(program.startPage(), dlg142::Import);
    }

    // A click with the mouse through the program's message loop.
    void clickButton(DialogRecord& dialog, int id) {
        QWidget* button = dialogControl(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
        activate(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
    }

    // A double click on row r of a list of the panel, as the user makes it.
    void doubleClickRow(int listId, int r) {
        QTreeWidget* tree = list(listId);
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible()) << listId;
        QTreeWidgetItem* item = tree->topLevelItem(r);
        ASSERT_NE(item, nullptr) << listId << " row " << r;
        tree->scrollToItem(item);
        activate(tree);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    static void activate(QWidget* widget) {
        // after a modal window the offscreen platform activates no window, as a desktop would
        if (!widget->isActiveWindow()) {
            QApplication::setActiveWindow(widget->window());
            ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
        }
    }

    std::string rowText(int listId, int r, int column) {
        QTreeWidget* tree = list(listId);
        if (tree == nullptr || tree->topLevelItem(r) == nullptr) return "<no row>";
        return fromQString(tree->topLevelItem(r)->text(column));
    }

    bool shown(const std::string& text) {
        const std::vector<std::string> texts = program.boxes.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    int timesShown(const std::string& text) {
        const std::vector<std::string> texts = program.boxes.texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }

    std::filesystem::path personsFile() {
        const std::filesystem::path path = program.startFolderPath() / "K1850ab.csv";
        writeFile(path, kPersonsFile);
        return path;
    }

    EntryProgram program;
};

TEST_F(ForeignImportRoad, NejScansTheFileAndLeavesThePanelWaitingForTheNumber) {
    importForeign(personsFile());
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Import af VURN-data (ja) eller andre formater (nej)"});
    EXPECT_EQ(program.entry().ImportPhase, 2);
    EXPECT_TRUE(isWindowVisible(panel().window));
    EXPECT_FALSE(isWindowVisible(program.startPage().window));
    // Every data line counts, the last one without its line end too; the blank line does not.
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "3");
    ASSERT_EQ(list(dlg160::List1157)->topLevelItemCount(), 3);
    EXPECT_EQ(rowText(dlg160::List1157, 0, 1), "Navn");
    EXPECT_EQ(rowText(dlg160::List1157, 0, 2), "Anna; Marie");
    EXPECT_EQ(rowText(dlg160::List1157, 0, 3), "Maren");
    EXPECT_EQ(rowText(dlg160::List1157, 2, 3), "\xD8lby");
    EXPECT_EQ(program.caption(panel(), dlg160::Status), "A2");
    // The file's name proposes the number.
    EXPECT_EQ(program.text(importGroup(), 1), "K1850");
}

TEST_F(ForeignImportRoad, AZipMemberIsChosenAndCancelReadsNothing) {
    const std::filesystem::path zip = program.startFolderPath() / "pakke.zip";
    writeZip(zip, {{"abc.csv", "x;y\r\n1;2"}, {"K1851liste.csv", kPersonsFile}, {"K1852liste.csv", "a;b\r\n1;2"}});
    // Cancel in the member list: nothing is read, the start page stays.
    importForeign(zip, {}, [](QWidget* dialog) { clickControl(dialog, dlg132::Fortryd); });
    EXPECT_EQ(program.entry().ImportPhase, 1);
    EXPECT_TRUE(isWindowVisible(program.startPage().window));
    EXPECT_EQ(pendingModalAnswers(), 0);
    // The first importable member (abc.csv is not one) chosen: its number is proposed.
    importForeign(zip, {}, [](QWidget* dialog) {
        auto* view = dialog->findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
        view->setCurrentIndex(view->model()->index(0, 0));
        clickControl(dialog, dlg132::OK);
    });
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(program.entry().ImportPhase, 2);
    EXPECT_EQ(state().memberName, "K1851liste.csv");
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "3");
    EXPECT_EQ(program.text(importGroup(), 1), "K1851");
}

}  // namespace
}  // namespace vurn::test
