// The import of a file of another format, as the user does it on the shipped census edition:
// the start page's "Import", "Nej", the file chosen, the import panel's steps with the mouse and
// the keyboard through the program's message loop and filters.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <set>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d132.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "dialogs/d186.h"
#include "entry/commands/documentation.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/entry_partner.h"
#include "core/installed_state.h"
#include "entry_program.h"
#include "interchange/foreign_import_state.h"
#include "interchange/import_rules_state.h"
#include "interchange/rules_dialog_controls.h"
#include "platform/progress_window.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

constexpr int kTarget = 2;  // the group "CEN-1801", a census of persons without households
constexpr int kHouseholds = 3;  // the group "CEN-1845"
// The census field of K1845's documentation and first record.
constexpr const char* kCensus1845 = "CEN-1845 CEN-1845-Personer";

// A semicolon file with a quoted field holding the separator, a blank line, Danish letters and a
// last line without a line end: three records.
const std::string kPersonsFile =
    "Navn;Alder;Sted\r\n"
    "\"Anna; Marie\";30;Ribe\r\n"
    "\r\n"
    "S\xF8ren;4;\xC5rhus\r\n"
    "Maren;2;\xD8lby";

class ForeignImportRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.start());
        program.createUserAndDocumentation("k1845", "CEN-1845-Personer");
        program.boxes.clear();
        ASSERT_TRUE(program.runMessageLoop());
        // A small screen: the documentation's 31 fields scroll above the panel's lists.
        resizeFrame(QSize(1024, 768));
    }

    // The frame at a new size, once the relayout a second later has laid the panel out for it.
    void resizeFrame(QSize size) {
        QWidget* frame = widgetOf(program.shell().FrameWindow)->window();
        frame->resize(size);
        ASSERT_TRUE(waitUntil([this, frame] { return dialogWidget(panel())->size() == frame->size(); }));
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
        answerNextModal([file](QWidget* dialog) { chooseFile(dialog, toQString(programPath(file))); });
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

    // The rule of the column in row r set to "skip the record when the field is blank", with the
    // rules dialog opened by "Ops√¶t regel".
    void skipWhenBlank(int r) {
        doubleClickRow(dlg160::List1157, r);
        answerNextModal([](QWidget* dialog) {
            auto* choice = dialog->findChild<QAbstractButton*>("c" + QString::number(dlg186::ChoiceSkip));
            ASSERT_NE(choice, nullptr);
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
            clickControl(dialog, dlg186::OK);
        });
        clickButton(panel(), dlg160::OpsaetRegel);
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

    std::filesystem::path personsFile(const std::string& name = "K1850ab.csv", const std::string& bytes = kPersonsFile) {
        const std::filesystem::path path = program.startFolderPath() / name;
        writeFile(path, bytes);
        return path;
    }

    // The documentation of a new transcription typed into the import documentation page with
    // the keys, part: what the parts field names.
    void typeDocumentation(const std::string& part = "CEN-1801") {
        const int g = importGroup();
        choosePart(2, "CEN-1801");
        // The parish list offers the parishes of that name; OK takes none of them.
        answerNextModal([](QWidget* list) { clickControl(list, 1); });
        program.typeAndLeave(g, 3, "Ribe");
        program.typeAndLeave(g, 11, "C 123");
        program.typeAndLeave(g, 13, "AMB");
        if (part == "CEN-1801") {
            choosePart(28, part);
        } else {
            program.type(g, 28, part);
        }
    }

    // The "V√¶lg" button of field f of the import documentation clicked, and the part checked in
    // the part choice.
    void choosePart(int f, const std::string& part) {
        answerNextModal([part](QWidget* dialog) {
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                if (button->text() == toQString(part)) button->click();
            }
            clickControl(dialog, 1);
        });
        QWidget* button = widgetOf(program.shell().formWindows.button.at(importGroup()).at(f));
        ASSERT_NE(button, nullptr) << f;
        activate(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0; })) << f;
    }

    // One household typed into K1845, and back on the start page.
    void typeOneHousehold() {
        program.openForEntry();
        program.selectTab(3);
        program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "41"}});
        program.pressFrame(dlg101::Tilbage);
        program.pressFrame(dlg101::Tilbage);
        ASSERT_TRUE(isWindowVisible(program.startPage().window));
    }

    // The column in row r double-clicked, and "OpsÊt regel" adds a field of that name with the
    // fixed text.
    void addFixedTextField(int r, const QString& name, const QString& text) {
        doubleClickRow(dlg160::List1157, r);
        answerNextModal([name, text](QWidget* dialog) {
            auto* choice = dialog->findChild<QAbstractButton*>("c" + QString::number(dlg186::TilfoejFeltMedFast));
            ASSERT_NE(choice, nullptr);
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
            typeIntoControl(dialog, dlg186::FixedText, text);
            typeIntoControl(dialog, dlg186::FixedName, name);
            clickControl(dialog, dlg186::OK);
        });
        clickButton(panel(), dlg160::OpsaetRegel);
        EXPECT_EQ(pendingModalAnswers(), 0);
    }

    // From "Import" to the mapping step (phase 5) with the file.
    void toMapping(const std::filesystem::path& file) {
        importForeign(file);
        clickButton(panel(), dlg160::Udfoer);
        ASSERT_EQ(program.entry().ImportPhase, 3) << ::testing::PrintToString(program.boxes.texts());
        typeDocumentation();
        clickButton(panel(), dlg160::OK);
        ASSERT_EQ(program.entry().ImportPhase, 5) << ::testing::PrintToString(program.boxes.texts());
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
    // The reading is logged, and its progress window closed.
    EXPECT_EQ(progressLevels(), 0);
    const std::string log = program.logText();
    EXPECT_NE(log.find("1 kByte import data l\xE6ses fra importfilen: " + programPath(personsFile())), std::string::npos) << log;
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

// The check sum of every member of a package spoilt, in its local header and in the central
// directory: the member unpacks, but to bytes the package does not vouch for.
void spoilCheckSums(const std::filesystem::path& zip) {
    std::string bytes = readFile(zip);
    const std::pair<std::string, std::size_t> checkSums[] = {{std::string("PK\x03\x04", 4), 14},   // local header
                                                             {std::string("PK\x01\x02", 4), 16}};  // central directory
    for (const auto& [signature, crcOffset] : checkSums) {
        for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            bytes[at + crcOffset] = static_cast<char>(bytes[at + crcOffset] ^ 0x5A);
        }
    }
    writeFile(zip, bytes);
}

std::set<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.insert(entry.path());
    return files;
}

// A source with nothing to import ends the import at the box that says why: the start page is
// back with the keyboard on it, the panel gone, and the folder of the source holds what it held
// before (no rules file).
TEST_F(ForeignImportRoad, ASourceThatCannotBeReadEndsTheImportAtItsFirstBox) {
    struct RefusedCase {
        const char* what;
        std::function<std::filesystem::path()> source;
        std::string told;
    };
    const std::filesystem::path zip = program.startFolderPath() / "pakke.zip";
    const std::vector<RefusedCase> cases = {
        {"a file without a header", [this] { return personsFile("tom.csv", ""); }, "L\xE6sefejl - importen opgives"},
        {"a package whose member does not unpack",
         [&] {
             writeZip(zip, {{"K1851liste.csv", kPersonsFile}});
             spoilCheckSums(zip);
             return zip;
         },
         "Error calling unzReadCurrentFile\rZip-filen " + programPath(zip) + " er beskadiget: K1851liste.csv har en forkert kontrolsum"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path source = c.source();
        const std::set<std::filesystem::path> before = filesIn(source.parent_path());
        program.boxes.clear();
        importForeign(source);
        EXPECT_EQ(program.boxes.texts(),
                  (std::vector<std::string>{"Import af VURN-data (ja) eller andre formater (nej)", c.told}));
        EXPECT_EQ(program.entry().ImportPhase, 1);
        EXPECT_TRUE(isWindowVisible(program.startPage().window));
        EXPECT_FALSE(isWindowVisible(panel().window));
        // The import is over: the space bar on "Import" starts a new one, which Cancel ends at once.
        QWidget* importButton = dialogControl(program.startPage(), dlg142::Import);
        activate(importButton);
        importButton->setFocus();
        program.boxes.clear();
        program.boxes.answer(BoxAnswer::Cancel);
        QTest::keyClick(importButton, Qt::Key_Space);
        EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Import af VURN-data (ja) eller andre formater (nej)"});
        EXPECT_TRUE(isWindowVisible(program.startPage().window));
        EXPECT_FALSE(isWindowVisible(panel().window));
        EXPECT_EQ(filesIn(source.parent_path()), before);
    }
}

TEST_F(ForeignImportRoad, UdfoerTakesTheNumberAndWithoutASelectionLaterOnlyWarns) {
    importForeign(personsFile());
    clickButton(panel(), dlg160::Udfoer);
    EXPECT_EQ(program.entry().ImportPhase, 3);
    EXPECT_EQ(std::string(trim(program.entry().TranscriptionNumber)), "K1850");
    EXPECT_EQ(program.caption(panel(), dlg160::Label1166), "Udfyld dokumentationen - slut med [OK]");
    EXPECT_EQ(program.caption(panel(), dlg160::Status), "A3");
    program.boxes.clear();
    clickButton(panel(), dlg160::Udfoer);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Du skal f\xF8rst udpege et felt nedenunder"});
    EXPECT_EQ(program.entry().ImportPhase, 3);
}

// The page's field 26 has no window ("Invisible"): Tab passes over it, so the
// keyboard reaches the data folder and the parts imported after it, as the mouse does. Both are
// boxes the user does not type in: Tab stops at their buttons ("Gennemse...", "VÊlg").
TEST_F(ForeignImportRoad, TabPassesOverTheFieldWithoutAWindow) {
    importForeign(personsFile());
    clickButton(panel(), dlg160::Udfoer);
    ASSERT_EQ(program.entry().ImportPhase, 3);
    auto input = [this](int f) { return widgetOf(program.shell().formWindows.input.at(importGroup()).at(f)); };
    ASSERT_TRUE(input(26) == nullptr || !input(26)->isVisible());
    auto focusedField = [&]() -> int {
        for (int f = 1; f <= 29; ++f) {
            if (input(f) != nullptr && input(f)->hasFocus()) return f;
        }
        return 0;
    };
    QWidget* remarks = input(25);
    ASSERT_NE(remarks, nullptr);
    activate(remarks);
    QTest::mouseClick(remarks, Qt::LeftButton);
    ASSERT_EQ(focusedField(), 25);
    auto button = [this](int f) { return widgetOf(program.shell().formWindows.button.at(importGroup()).at(f)); };
    QTest::keyClick(remarks, Qt::Key_Tab);
    ASSERT_NE(button(27), nullptr);
    EXPECT_TRUE(button(27)->hasFocus());
    QTest::keyClick(button(27), Qt::Key_Tab);
    ASSERT_NE(button(28), nullptr);
    EXPECT_TRUE(button(28)->hasFocus());
    QTest::keyClick(button(28), Qt::Key_Tab);
    EXPECT_EQ(focusedField(), 29);

}

TEST_F(ForeignImportRoad, ExistingDocumentationWithoutDatabaseAsksNothing) {
    ASSERT_FALSE(std::filesystem::exists(program.startFolderPath() / "K1845.vdb"));
    importForeign(personsFile("K1845_liste.csv"));
    ASSERT_EQ(program.text(importGroup(), 1), "K1845");
    program.boxes.clear();
    clickButton(panel(), dlg160::Udfoer);
    EXPECT_EQ(program.boxes.texts(),
              std::vector<std::string>{"Dokumentationen findes allerede.\rKontroll\xE9r indholdet - slut med [OK]"});
    EXPECT_EQ(program.entry().ImportPhase, 3);
    EXPECT_EQ(program.text(importGroup(), 3), "Ribe");
    EXPECT_EQ(program.caption(panel(), dlg160::Status), "C3");
    // OK saves the documentation found, now naming the import's source; no second one is made.
    choosePart(28, "CEN-1801");
    clickButton(panel(), dlg160::OK);
    ASSERT_EQ(program.entry().ImportPhase, 5) << ::testing::PrintToString(program.boxes.texts());
    ASSERT_TRUE(LOOKUPDOC("K1845"));
    EXPECT_EQ(program.entry().DocCount, 1);
    EXPECT_EQ(std::string(trim(program.store().values.current.at(22))),
              programPath(program.startFolderPath() / "K1845_liste.csv"));
    EXPECT_EQ(std::string(trim(program.store().values.current.at(11))), "C 123");
}

TEST_F(ForeignImportRoad, DataOfTheNumberAreReplacedOnlyWhenTheUserSaysSo) {
    typeOneHousehold();
    // K1847 has records but no documentation: the question comes all the same.
    std::filesystem::copy_file(program.startFolderPath() / "K1845.vdb", program.startFolderPath() / "K1847.vdb");
    for (const char* name : {"K1845_liste.csv", "K1847_liste.csv"}) {
        program.boxes.clear();
        importForeign(personsFile(name), {BoxAnswer::No});
        clickButton(panel(), dlg160::Udfoer);
        EXPECT_TRUE(shown("Der findes allerede data med dette indtastningsnummer - m\xE5 de overskrives?"))
            << name << ::testing::PrintToString(program.boxes.texts());
        EXPECT_EQ(program.entry().ImportPhase, 2) << name;
        clickButton(panel(), dlg160::Afbryd);
        EXPECT_TRUE(isWindowVisible(program.startPage().window)) << name;
    }
    EXPECT_EQ(program.storedPosts("K1847.vdb", 3).size(), 1u);
}

// "Yes" to the data question at "Udf¯r" is the user's word on that file: the import replaces it
// at OK without asking a second time.
TEST_F(ForeignImportRoad, ReplacingDataIsAskedOnceForTheWholeImport) {
    typeOneHousehold();
    const std::filesystem::path database = program.startFolderPath() / "K1845.vdb";
    importForeign(personsFile("K1845_liste.csv"), {BoxAnswer::Yes, BoxAnswer::Ok});
    clickButton(panel(), dlg160::Udfoer);
    ASSERT_EQ(program.entry().ImportPhase, 3) << ::testing::PrintToString(program.boxes.texts());
    // The part is chosen on the page although the file the import replaces holds records; the
    // persons bring their households along, and the records go to the persons.
    program.boxes.answer(BoxAnswer::Ok);
    choosePart(28, "CEN-1845-Personer");
    EXPECT_TRUE(shown("N\xE5r du v\xE6lger CEN-1845-Personer medtages CEN-1845 ogs\xE5"))
        << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.text(importGroup(), 28), "CEN-1845 CEN-1845-Personer");
    clickButton(panel(), dlg160::OK);
    ASSERT_EQ(program.entry().ImportPhase, 5) << ::testing::PrintToString(program.boxes.texts());
    doubleClickRow(dlg160::List1157, 0);
    doubleClickRow(dlg160::List1162, 5);  // Navn onto the person's name, field 6

    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);  // the fields the file does not feed stay empty: go on
    program.boxes.answer(BoxAnswer::Ok);
    clickButton(panel(), dlg160::OK);
    const std::string again = programPath(database) + " findes allerede - m\xE5 den overskrives";
    EXPECT_FALSE(shown(again)) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(shown("3 poster er importeret til CEN-1845-Personer")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());
    // A person's stored values begin with field 4.
    EXPECT_EQ(program.storedColumn("K1845.vdb", 4, 3), (std::vector<std::string>{"Anna; Marie", "S\xF8ren", "Maren"}));
    EXPECT_TRUE(program.storedPosts("K1845.vdb", 3).empty());
}

// Enter in the last field the user can type into is the panel's OK, as at the end of any page:
// the running number after it (31) is a read-only box the cursor never reaches.
TEST_F(ForeignImportRoad, EnterInTheLastFieldOfTheDocumentationIsThePanelsOk) {
    importForeign(personsFile());
    clickButton(panel(), dlg160::Udfoer);
    ASSERT_EQ(program.entry().ImportPhase, 3);
    typeDocumentation();
    const int g = importGroup();
    ASSERT_EQ(fieldCountOf(g), 31);
    QWidget* last = widgetOf(program.shell().formWindows.input.at(g).at(30));
    ASSERT_NE(last, nullptr);
    activate(last);
    QTest::mouseClick(last, Qt::LeftButton);
    ASSERT_TRUE(last->hasFocus());
    program.boxes.clear();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(program.entry().ImportPhase, 5) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(list(dlg160::List1162)->isVisible());
}

// On the common small screens the panel stays usable: its lists keep rows in view below the
// documentation, whose fields scroll, nothing covers anything else, and the field the cursor
// goes to is scrolled into view.
TEST_F(ForeignImportRoad, ThePanelIsUsableOnSmallScreens) {
    toMapping(personsFile());
    QWidget* page = dialogWidget(panel());
    auto* fields = page->findChild<QScrollArea*>(QStringLiteral("importFields"));
    ASSERT_NE(fields, nullptr);
    const auto inPage = [page](QWidget* w) { return QRect(QPoint(0, 0), page->size()).contains(w->geometry()); };
    // The two common screens, and a frame smaller still, in which the fields scroll.
    for (const QSize size : {QSize(1024, 768), QSize(1280, 800), QSize(1000, 650)}) {
        SCOPED_TRACE(size.width());
        resizeFrame(size);
        std::vector<QWidget*> shown;
        for (const int id : {dlg160::List1157, dlg160::List1162, dlg160::Label1166, dlg160::ImportFileChoice, dlg160::Udfoer,
                             dlg160::KunKonvertering, dlg160::OK, dlg160::Afbryd, dlg160::Status, dlg160::Reset,
                             dlg160::SkipCountSpin, dlg160::OpsaetRegel, dlg160::GemRegler, dlg160::Laenkning,
                             dlg160::DropLast}) {
            QWidget* w = dialogControl(panel(), id);
            ASSERT_NE(w, nullptr) << id;
            ASSERT_TRUE(w->isVisible()) << id;
            EXPECT_TRUE(inPage(w)) << id;
            EXPECT_GE(w->y(), fields->y() + fields->height()) << id << ": under the documentation's fields";
            shown.push_back(w);
        }
        for (std::size_t a = 0; a < shown.size(); ++a) {
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()))
                    << shown[a]->objectName().toStdString() << " covers " << shown[b]->objectName().toStdString();
            }
        }
        // Each button's caption on one line: a wrapped caption loses its second line in a row's height.
        for (const int id : {dlg160::Udfoer, dlg160::KunKonvertering, dlg160::OK, dlg160::Afbryd, dlg160::Reset,
                             dlg160::OpsaetRegel, dlg160::GemRegler, dlg160::Laenkning, dlg160::DropLast}) {
            auto* button = qobject_cast<QPushButton*>(dialogControl(panel(), id));
            ASSERT_NE(button, nullptr) << id;
            EXPECT_FALSE(button->text().contains('\n')) << button->text().toStdString();
        }
        for (const int id : {dlg160::List1157, dlg160::List1162}) {
            auto* tree = list(id);
            EXPECT_GE(tree->viewport()->height(), 6 * tree->sizeHintForRow(0)) << id;
        }
        EXPECT_GE(fields->viewport()->height(), 120);

        // The last field of the documentation, then the first, each scrolled into view as it gets the cursor.
        for (const int f : {30, 1}) {
            QWidget* input = widgetOf(program.shell().formWindows.input.at(importGroup()).at(f));
            ASSERT_NE(input, nullptr);
            input->setFocus();
            ASSERT_TRUE(waitUntil([input] { return input->hasFocus(); }));
            const QRect inView(input->mapTo(fields->viewport(), QPoint(0, 0)), input->size());
            EXPECT_TRUE(fields->viewport()->rect().contains(inView)) << f;
        }
    }
}

TEST_F(ForeignImportRoad, ANumberFromAColumnOfTheFileNamesAFileOrIsRefused) {
    importForeign(personsFile("liste.csv", "Nr;Navn\r\nK1/2;Anna\r\nK3;Maren\r\n"));
    QTreeWidget* columns = list(dlg160::List1157);
    activate(columns);
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, columns->visualItemRect(columns->topLevelItem(0)).center());
    program.boxes.clear();
    clickButton(panel(), dlg160::Udfoer);
    ASSERT_EQ(program.boxes.texts().size(), 1u);
    EXPECT_NE(program.boxes.texts()[0].find("K1/2"), std::string::npos) << program.boxes.texts()[0];
    EXPECT_EQ(program.entry().ImportPhase, 2);
    // The first record's value of the column "Navn" names a file: it becomes the number.
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, columns->visualItemRect(columns->topLevelItem(1)).center());
    clickButton(panel(), dlg160::Udfoer);
    EXPECT_EQ(program.entry().ImportPhase, 3);
    EXPECT_EQ(std::string(trim(program.entry().TranscriptionNumber)), "Anna");
    EXPECT_EQ(program.text(importGroup(), 1), "Anna");
    EXPECT_TRUE(state().worked);
}

TEST_F(ForeignImportRoad, DropLastLowersTheCountAndStopsAtNone) {
    importForeign(personsFile());
    clickButton(panel(), dlg160::DropLast);
    clickButton(panel(), dlg160::DropLast);
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "1");
    clickButton(panel(), dlg160::DropLast);
    clickButton(panel(), dlg160::DropLast);
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "0");
}

TEST_F(ForeignImportRoad, SkippingTwoLinesMakesTheThirdTheHeader) {
    importForeign(personsFile("liste.csv", "Liste over personer\r\nRibe 1850\r\nNavn;Alder\r\nAnna;30\r\nMaren;2\r\n"));
    auto* spin = qobject_cast<QSpinBox*>(dialogControl(panel(), dlg160::SkipCountSpin));
    ASSERT_NE(spin, nullptr);
    activate(spin);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(rowText(dlg160::List1157, 0, 1), "Navn");
    EXPECT_EQ(rowText(dlg160::List1157, 0, 2), "Anna");
    EXPECT_EQ(rowText(dlg160::List1157, 1, 3), "2");
    EXPECT_EQ(list(dlg160::List1157)->topLevelItemCount(), 2);
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "2");
    EXPECT_EQ(rules().recordsToSkip, 2);
    // Without field names the first line is data: the titles say so, the lines read are the same.
    clickButton(panel(), dlg160::UdenFeltnavne);
    QTreeWidgetItem* titles = list(dlg160::List1157)->headerItem();
    EXPECT_EQ(fromQString(titles->text(1)), "Data (f\xF8rste post)");
    EXPECT_EQ(fromQString(titles->text(2)), "Data (anden post)");
    EXPECT_EQ(rowText(dlg160::List1157, 0, 1), "Navn");
}

// A package import whose member is not known cannot be read again: the list stays as it was.
TEST_F(ForeignImportRoad, APackageWithoutItsMemberIsNotReadAgain) {
    const std::filesystem::path zip = program.startFolderPath() / "pakke.zip";
    writeZip(zip, {{"K1851liste.csv", kPersonsFile}});
    importForeign(zip);
    ASSERT_EQ(program.entry().ImportPhase, 2);
    state().memberName.clear();
    program.boxes.clear();
    auto* spin = qobject_cast<QSpinBox*>(dialogControl(panel(), dlg160::SkipCountSpin));
    activate(spin);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Intern fejl - kan ikke gen\xE5" "bne importfilen"});
    EXPECT_EQ(list(dlg160::List1157)->topLevelItemCount(), 3);
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "3");
}

TEST_F(ForeignImportRoad, TheDocumentationIsSavedAndTheFieldListFilledForThePart) {
    toMapping(personsFile());
    EXPECT_EQ(rules().dataType, kTarget);
    QTreeWidget* fields = list(dlg160::List1162);
    ASSERT_TRUE(fields->isVisible());
    ASSERT_EQ(fields->topLevelItemCount(), 16);
    EXPECT_EQ(rowText(dlg160::List1162, 5, 0), " 06*");
    EXPECT_EQ(rowText(dlg160::List1162, 5, 1), "??");
    EXPECT_EQ(rowText(dlg160::List1162, 5, 2), "Kildenavn");
    ASSERT_TRUE(LOOKUPDOC("K1850"));
    // The documentation tells where the import came from.
    EXPECT_EQ(std::string(trim(program.store().values.current.at(22))), programPath(program.startFolderPath() / "K1850ab.csv"));
    EXPECT_NE(program.store().values.current.at(23).find("Import af CEN-1801 fra: "), std::string::npos);
    // Double clicks map the columns: Navn onto field 6, Alder onto field 8.
    doubleClickRow(dlg160::List1157, 0);
    EXPECT_EQ(program.caption(panel(), dlg160::Label1166),
              "Feltnavn \"Navn\" - Udpeg tilsvarende felt til h\xF8jre (dobbeltklik)\reller klik Ops\xE6t regel");
    doubleClickRow(dlg160::List1162, 5);
    doubleClickRow(dlg160::List1157, 1);
    doubleClickRow(dlg160::List1162, 7);
    EXPECT_EQ(rules().mapping.at(6), 1);
    EXPECT_EQ(rules().mapping.at(8), 2);
    EXPECT_EQ(rowText(dlg160::List1162, 5, 1), "Navn");
    EXPECT_EQ(program.caption(panel(), dlg160::Label1166), "Dobbeltklik i felt til venstre eller afslut med [OK]");
    // A click on a field without a chosen column maps nothing.
    doubleClickRow(dlg160::List1162, 9);
    EXPECT_EQ(rules().mapping.at(10), 0);
}

// Labels are compared over the shorter one's length: "Herred eller birk" would pass as "Herred".
TEST_F(ForeignImportRoad, LabelsThatDifferAreToldOncePerFieldAndTheRestIsSaved) {
    FormDefinition& form = program.shell().definition;
    form.field(importGroup(), 5).label = fixedWidth("Birk", 80);
    form.field(importGroup(), 6).label = fixedWidth("Region", 80);
    importForeign(personsFile());
    clickButton(panel(), dlg160::Udfoer);
    typeDocumentation();
    program.boxes.clear();
    clickButton(panel(), dlg160::OK);
    EXPECT_EQ(timesShown("Import Dokumentation - Mismatch: Birk og Herred"), 1)
        << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(timesShown("Import Dokumentation - Mismatch: Region og Amt"), 1);
    EXPECT_EQ(program.entry().ImportPhase, 5);
    ASSERT_TRUE(LOOKUPDOC("K1850"));
    EXPECT_EQ(std::string(trim(program.store().values.current.at(3))), "Ribe");
}

// The part field lies far down the documentation's fields: the refusal puts the focus on the
// button beside it (the field is a box the user does not type in) and scrolls it into view,
// wherever the user left the page.
TEST_F(ForeignImportRoad, APartThatNamesNoGroupStaysInTheDocumentationStep) {
    constexpr int kPartField = 28;
    importForeign(personsFile());
    clickButton(panel(), dlg160::Udfoer);
    typeDocumentation("Skibslister");
    resizeFrame(QSize(1000, 650));  // the documentation's fields scroll
    auto* fields = dialogWidget(panel())->findChild<QScrollArea*>(QStringLiteral("importFields"));
    ASSERT_NE(fields, nullptr);
    QWidget* partInput = widgetOf(program.shell().formWindows.input.at(importGroup()).at(kPartField));
    ASSERT_NE(partInput, nullptr);
    QWidget* partButton = widgetOf(program.shell().formWindows.button.at(importGroup()).at(kPartField));
    ASSERT_NE(partButton, nullptr);
    QWidget* firstInput = widgetOf(program.shell().formWindows.input.at(importGroup()).at(1));
    const auto inView = [fields](QWidget* input) {
        return fields->viewport()->rect().contains(QRect(input->mapTo(fields->viewport(), QPoint(0, 0)), input->size()));
    };
    for (const std::string part : {"Skibslister", ""}) {
        SCOPED_TRACE(part);
        if (part.empty()) program.type(importGroup(), kPartField, part);  // as typeDocumentation types a part
        // The cursor back in the first field, the page scrolled to its top.
        activate(firstInput);
        QTest::mouseClick(firstInput, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return firstInput->hasFocus(); }));
        ASSERT_FALSE(inView(partInput)) << fields->viewport()->height();
        program.boxes.clear();
        clickButton(panel(), dlg160::OK);
        EXPECT_EQ(program.boxes.texts(),
                  std::vector<std::string>{"Der findes ingen del med navnet \"" + part +
                                           "\" - ret feltet med de dele, der importeres, og slut med [OK]"});
        EXPECT_TRUE(waitUntil([&] { return partButton->hasFocus() && inView(partInput); }));
        EXPECT_EQ(program.entry().ImportPhase, 3);
        EXPECT_EQ(rules().dataType, 0);
        EXPECT_FALSE(LOOKUPDOC("K1850"));
    }
}

// "L√¶nkning" maps the fields whose export names the file's columns carry; "Reset" takes a
// selected field's mapping back, and without a selection every mapping.
TEST_F(ForeignImportRoad, LinkingMapsByNameAndResetTakesItBack) {
    importForeign(personsFile("K1850ab.csv", "Kildenavn;Alder;By\r\nAnna;30;Ribe\r\nMaren;2;Ribe\r\n"));
    clickButton(panel(), dlg160::Udfoer);
    typeDocumentation();
    clickButton(panel(), dlg160::OK);
    ASSERT_EQ(program.entry().ImportPhase, 5);
    clickButton(panel(), dlg160::Laenkning);
    EXPECT_EQ(rules().mapping.at(6), 1);
    EXPECT_EQ(rules().mapping.at(8), 2);
    EXPECT_EQ(rules().mapping.at(3), 0);
    EXPECT_EQ(rowText(dlg160::List1162, 5, 1), "Kildenavn");
    QTreeWidget* fields = list(dlg160::List1162);
    activate(fields);
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, fields->visualItemRect(fields->topLevelItem(7)).center());
    clickButton(panel(), dlg160::Reset);
    EXPECT_EQ(rules().mapping.at(8), 0);
    EXPECT_EQ(rules().mapping.at(6), 1);
    EXPECT_EQ(rowText(dlg160::List1162, 7, 1), "??");
    fields->clearSelection();
    clickButton(panel(), dlg160::Reset);
    EXPECT_EQ(rules().mapping.at(6), 0);
    EXPECT_EQ(rowText(dlg160::List1162, 5, 1), "??");
}

// A skip rule set up in the rules dialog: the list is read again and the records whose field is
// blank no longer count, as the import will not take them.
TEST_F(ForeignImportRoad, ASkipRuleRecountsTheRecordsAsTheImportTakesThem) {
    importForeign(personsFile("K1850ab.csv", "Navn;Alder;Sted\r\nAnna;30;Ribe\r\nMaren;;Ribe\r\nOle;7;Ribe"));
    clickButton(panel(), dlg160::Udfoer);
    typeDocumentation();
    clickButton(panel(), dlg160::OK);
    ASSERT_EQ(program.caption(panel(), dlg160::Label1182), "3");
    program.boxes.clear();
    clickButton(panel(), dlg160::OpsaetRegel);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Du skal f\xF8rst dobbeltklikke p\xE5 et felt til venste"});
    skipWhenBlank(1);
    EXPECT_TRUE(rules().rule(2).skipIfBlank);
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "2");
    EXPECT_EQ(rowText(dlg160::List1157, 1, 0), " 02*");
    EXPECT_EQ(rowText(dlg160::List1157, 1, 3), "7");
    EXPECT_EQ(list(dlg160::List1157)->topLevelItemCount(), 3);
    EXPECT_TRUE(program.enabled(panel(), dlg160::GemRegler));
}

// A header line that ends in empty fields, as spreadsheets write them, and a rule that makes a
// field: the column list shows the file's three columns and the made field, no empty rows.
TEST_F(ForeignImportRoad, TheColumnListShowsTheColumnsAndTheMadeFieldsOnly) {
    toMapping(personsFile("K1850ab.csv", "Navn;Alder;Sted;;;;\r\nAnna;30;Ribe;;;;\r\nMaren;2;Ribe;;;;\r\n"));
    const auto rows = [this] {
        std::vector<std::string> texts;
        for (int r = 0; r < list(dlg160::List1157)->topLevelItemCount(); ++r) {
            texts.push_back(rowText(dlg160::List1157, r, 0) + "|" + rowText(dlg160::List1157, r, 1) + "|" +
                            rowText(dlg160::List1157, r, 2) + "|" + rowText(dlg160::List1157, r, 3));
        }
        return texts;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{" 01 |Navn|Anna|Maren", " 02 |Alder|30|2", " 03 |Sted|Ribe|Ribe"}));
    addFixedTextField(2, QStringLiteral("Aar"), QStringLiteral("1850"));
    EXPECT_EQ(rows(), (std::vector<std::string>{" 01 |Navn|Anna|Maren", " 02 |Alder|30|2", " 03+|Sted|Ribe|Ribe",
                                               " 04-|Aar|1850|1850"}));
}

// Rules that would make more fields than a record holds: one warning, and no rule is left.
TEST_F(ForeignImportRoad, RulesThatOverflowTheRecordAreDroppedWithOneWarning) {
    toMapping(personsFile("K1850ab.csv", "A;B;C;D;E;F;G;H;I;J\r\n1-2;3-4;5;6;7;8;9;10;11;12\r\n"));
    auto splitInNine = [this](int row) {
        doubleClickRow(dlg160::List1157, row);
        answerNextModal([](QWidget* dialog) {
            auto* choice = dialog->findChild<QAbstractButton*>(QString::fromLatin1(rules_dialog::kChoiceMultipleSplitName));
            ASSERT_NE(choice, nullptr);
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
            for (const auto& [id, text] : std::vector<std::pair<int, QString>>{
                     {dlg186::MultipleSeparators, "\"-\""}, {dlg186::MultipleCountText, "9"}, {dlg186::MultipleName, "Del#"}}) {
                auto* edit = dialog->findChild<QLineEdit*>("c" + QString::number(id));
                ASSERT_NE(edit, nullptr) << id;
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, text);
            }
            clickControl(dialog, dlg186::OK);
        });
        clickButton(panel(), dlg160::OpsaetRegel);
    };
    for (int row = 0; row < 5; ++row) splitInNine(row);
    EXPECT_EQ(rules().fieldsInUse, 56);
    EXPECT_EQ(rowText(dlg160::List1157, 10, 1), "Del1");
    EXPECT_EQ(rowText(dlg160::List1157, 10, 2), "1");
    program.boxes.clear();
    splitInNine(5);
    EXPECT_EQ(program.boxes.texts(),
              std::vector<std::string>{"Dette regels\xE6t kan ikke bruge - v\xE6lg eller opbyg et andet"});
    for (int i = 1; i <= kRuleFields; ++i) EXPECT_EQ(rules().rule(i).type, kRuleNone) << i;
    EXPECT_EQ(rules().fieldsInUse, 11);
    EXPECT_EQ(rowText(dlg160::List1157, 0, 0), " 01 ");
    EXPECT_EQ(list(dlg160::List1157)->topLevelItemCount(), 10);
}

// "Gem regler" keeps the rules and the mapping beside the file; the next import of the file
// offers them, and Yes brings them back.
TEST_F(ForeignImportRoad, SavedRulesAreOfferedAtTheNextImportOfTheFile) {
    const std::filesystem::path file = personsFile("K1850ab.csv", "Navn;Alder;Sted\r\nAnna;30;Ribe\r\nMaren;;Ribe\r\nOle;7;Ribe");
    importForeign(file);
    clickButton(panel(), dlg160::Udfoer);
    typeDocumentation();
    clickButton(panel(), dlg160::OK);
    doubleClickRow(dlg160::List1157, 0);
    doubleClickRow(dlg160::List1162, 5);
    skipWhenBlank(1);
    clickButton(panel(), dlg160::GemRegler);
    ASSERT_TRUE(std::filesystem::exists(program.startFolderPath() / "K1850ab.imp"));
    clickButton(panel(), dlg160::Afbryd);

    program.boxes.clear();
    importForeign(file, {BoxAnswer::Ok, BoxAnswer::Yes, BoxAnswer::Ok});
    EXPECT_FALSE(rules().rule(2).skipIfBlank);
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "3");
    clickButton(panel(), dlg160::Udfoer);
    choosePart(28, "CEN-1801");
    clickButton(panel(), dlg160::OK);
    ASSERT_EQ(program.entry().ImportPhase, 5) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(shown("Jeg har fundet gemte importregler - skal jeg hente dem?"));
    EXPECT_TRUE(shown("Importregler indl\xE6st - kontroller og slut med [OK]")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(rules().rule(2).skipIfBlank);
    EXPECT_EQ(rules().mapping.at(6), 1);
    EXPECT_EQ(rowText(dlg160::List1162, 5, 1), "Navn");
    EXPECT_EQ(rowText(dlg160::List1162, 3, 1), "??");
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "2");
    EXPECT_TRUE(program.enabled(panel(), dlg160::GemRegler));
}

// An import left without importing, by "Af&bryd" at once or after a conversion only, or before
// the panel opened, leaves the transcription the start page names as it was: its file keeps
// every byte, also through its next opening, and the main window shows its census, not the
// "???" the import command starts from.
TEST_F(ForeignImportRoad, LeavingTheImportChangesNothingInTheOpenTranscription) {
    // K1845 with its first record and two households, typed through the entry window; the
    // main window's tab is the one the next opening shows.
    clickButton(program.startPage(), dlg142::IndtastningEtc);
    program.selectTab(kHouseholds);
    for (const char* household : {"1", "2"}) program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, household}});
    program.selectTab(1);
    program.clickFrame(dlg101::Tilbage);
    ASSERT_TRUE(isWindowVisible(program.startPage().window));
    const std::filesystem::path database = program.startFolderPath() / "K1845.vdb";
    ASSERT_EQ(program.storedColumn("K1845.vdb", 1, 2), std::vector<std::string>{kCensus1845});
    ASSERT_EQ(program.storedPosts("K1845.vdb", kHouseholds).size(), 2u);
    const std::string before = readFile(database);
    // What a changed file shows first: the census its first record names.
    const auto censusOfK1845 = [this] { return ::testing::PrintToString(program.storedColumn("K1845.vdb", 1, 2)); };

    // Each road leaves the import without importing anything.
    struct Road {
        const char* what;
        std::function<void()> leave;
    };
    const Road roads[] = {
        {"Afbryd at once",
         [&] {
             importForeign(personsFile());
             ASSERT_EQ(program.entry().ImportPhase, 2);
             clickButton(panel(), dlg160::Afbryd);
         }},
        {"Afbryd after Kun konvertering and Konv.",
         [&] {
             importForeign(personsFile());
             clickButton(panel(), dlg160::KunKonvertering);
             program.boxes.answer(BoxAnswer::Ok);
             clickButton(panel(), dlg160::OK);
             ASSERT_TRUE(std::filesystem::exists(program.startFolderPath() / "K1850ab[ny].csv"));
             clickButton(panel(), dlg160::Afbryd);
         }},
        {"Annuller to the first question",
         [&] {
             program.boxes.answer(BoxAnswer::Cancel);
             clickButton(program.startPage(), dlg142::Import);
         }},
        {"Nej and no file chosen",
         [&] {
             program.boxes.answer(BoxAnswer::No);
             answerNextModal([](QWidget* dialog) { pressKey(dialog, Qt::Key_Escape); });
             clickButton(program.startPage(), dlg142::Import);
             EXPECT_EQ(pendingModalAnswers(), 0);
         }},
    };
    for (const Road& road : roads) {
        program.boxes.clear();
        road.leave();
        ASSERT_TRUE(isWindowVisible(program.startPage().window)) << road.what;
        EXPECT_EQ(std::string(trim(program.entry().TranscriptionNumber)), "K1845") << road.what;
        EXPECT_TRUE(readFile(database) == before) << road.what << ": " << censusOfK1845();

        clickButton(program.startPage(), dlg142::IndtastningEtc);
        ASSERT_EQ(program.entry().currentGroup, 1) << road.what;
        EXPECT_EQ(program.text(1, 2), kCensus1845) << road.what;
        program.clickFrame(dlg101::Tilbage);
        EXPECT_TRUE(readFile(database) == before) << road.what << ": " << censusOfK1845();
        EXPECT_EQ(program.boxes.unscriptedCount(), 0) << road.what << ::testing::PrintToString(program.boxes.texts());
    }
}

// The frame's 1060 (its Alt key while the import documentation page is current) leaves the
// import as the panel's "Af&bryd" does.
TEST_F(ForeignImportRoad, TheFramesCancelLeavesTheImport) {
    importForeign(personsFile());
    clickButton(panel(), dlg160::Udfoer);
    program.pressFrame(dlg101::Tilbage);
    EXPECT_FALSE(isWindowVisible(panel().window));
    EXPECT_TRUE(isWindowVisible(program.startPage().window));
    EXPECT_EQ(program.entry().ImportPhase, 3);
}

// The whole road of a foreign file into a new transcription, every step as the user takes it.
// A column double-clicked onto the persons' "Husstand": at OK, before anything is written, the
// user hears that this import cannot link the persons to their households; No keeps the panel.
TEST_F(ForeignImportRoad, AColumnOnTheHouseholdLinkIsToldAtOkBeforeAnythingIsWritten) {
    constexpr int kPersons = 4, kHouseholdRow = 1;
    importForeign(personsFile("K1850ab.csv", "Navn;Husstand\r\nAnna;1\r\nOle;2\r\n"));
    clickButton(panel(), dlg160::Udfoer);
    typeDocumentation(kCensus1845);
    clickButton(panel(), dlg160::OK);
    ASSERT_EQ(program.entry().ImportPhase, 5) << ::testing::PrintToString(program.boxes.texts());
    ASSERT_EQ(rules().dataType, kPersons);
    doubleClickRow(dlg160::List1157, 1);
    doubleClickRow(dlg160::List1162, kHouseholdRow);
    ASSERT_EQ(rules().mapping.at(kHouseholdRow + 1), 2);
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);  // the obligatory fields the file does not feed: go on
    program.boxes.answer(BoxAnswer::No);
    clickButton(panel(), dlg160::OK);
    const std::vector<std::string> texts = program.boxes.texts();
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    EXPECT_TRUE(startsWith(texts[1], "Kolonnen \"Husstand\" er lagt p\xE5 feltet Husstand, men denne import kan ikke "
                                     "l\xE6nke posterne til CEN-1845 - de importeres uden l\xE6nke\r"))
        << texts[1];
    EXPECT_EQ(program.entry().ImportPhase, 5);
    EXPECT_FALSE(std::filesystem::exists(program.startFolderPath() / "K1850.vdb"));
}

TEST_F(ForeignImportRoad, EveryDataLineOfTheFileBecomesARecordOfTheNewTranscription) {
    const std::filesystem::path file = personsFile();
    importForeign(file);
    // A row of the column list could give the number; here the file's name proposes it.
    clickButton(panel(), dlg160::Udfoer);
    ASSERT_EQ(program.entry().ImportPhase, 3);
    typeDocumentation();
    clickButton(panel(), dlg160::OK);
    ASSERT_EQ(program.entry().ImportPhase, 5) << ::testing::PrintToString(program.boxes.texts());

    // A rule on "Sted": a new field "Sogn" with the fixed text "Ribe", made as field 4.
    addFixedTextField(2, QStringLiteral("Sogn"), QStringLiteral("Ribe"));
    EXPECT_EQ(rowText(dlg160::List1157, 2, 0), " 03+");
    EXPECT_EQ(rowText(dlg160::List1157, 3, 1), "Sogn");
    EXPECT_EQ(rowText(dlg160::List1157, 3, 2), "Ribe");
    EXPECT_EQ(program.caption(panel(), dlg160::Label1182), "3");

    // Navn onto field 6, Alder onto 8, the new Sogn onto Sted (3).
    for (const auto& [column, field] : std::vector<std::pair<int, int>>{{0, 5}, {1, 7}, {3, 2}}) {
        doubleClickRow(dlg160::List1157, column);
        doubleClickRow(dlg160::List1162, field);
    }
    EXPECT_EQ(rules().mapping.at(3), 4);
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);  // T√¶llings√•r and Husstandsnr. stay empty: go on
    program.boxes.answer(BoxAnswer::Ok);
    clickButton(panel(), dlg160::OK);
    EXPECT_TRUE(shown("Der mangler obligatoriske data i felterne 02 og 04 - forts\xE6t alligevel?"))
        << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(shown("3 poster er importeret til CEN-1801")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());

    const std::filesystem::path database = program.startFolderPath() / "K1850.vdb";
    EXPECT_TRUE(wholeFileIsSound(database, program.form()));
    // The stored values begin at field 2 (field 1 is the running number the program counts).
    EXPECT_EQ(program.storedColumn("K1850.vdb", kTarget, 5),
              (std::vector<std::string>{"Anna; Marie", "S\xF8ren", "Maren"}));
    EXPECT_EQ(program.storedColumn("K1850.vdb", kTarget, 7), (std::vector<std::string>{"30", "4", "2"}));
    EXPECT_EQ(program.storedColumn("K1850.vdb", kTarget, 2), (std::vector<std::string>{"Ribe", "Ribe", "Ribe"}));
    // An obligatory field the file does not feed gets "??".
    EXPECT_EQ(program.storedColumn("K1850.vdb", kTarget, 1), (std::vector<std::string>{"??", "??", "??"}));
    const std::string log = program.logText();
    EXPECT_NE(log.find("3 poster importeret"), std::string::npos) << log;
    EXPECT_TRUE(isWindowVisible(program.startPage().window));
}

// "Kun konvertering": the file with the rules applied, as a new semicolon file beside it.
TEST_F(ForeignImportRoad, ConversionOnlyWritesTheNewFileBesideTheOld) {
    toMapping(personsFile());
    clickButton(panel(), dlg160::KunKonvertering);
    EXPECT_EQ(program.entry().ImportPhase, 8);
    EXPECT_EQ(program.caption(panel(), dlg160::OK), "Konv.");
    EXPECT_FALSE(list(dlg160::List1162)->isVisible());
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Ok);
    clickButton(panel(), dlg160::OK);
    const std::filesystem::path converted = program.startFolderPath() / "K1850ab[ny].csv";
    ASSERT_TRUE(std::filesystem::exists(converted)) << ::testing::PrintToString(program.boxes.texts());
    const std::string bytes = readFile(converted);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4) << bytes;
    EXPECT_NE(bytes.find("Maren"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace vurn::test
