// Every character a transcriber types survives the exchange package: values typed in the real
// windows by keys (line breaks with Shift+Return in a field and Return in the remark editor,
// double quotes, ";", "\" and Danish letters), in records and in the documentation, exported
// from the start page and imported again, come back equal in every stored value. A transcription
// whose persons part is still empty comes back from its own package as well.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d138.h"
#include "dialogs/d142.h"
#include "dialogs/d196.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/open_window.h"
#include "interchange/package_input.h"
#include "entry_program.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

constexpr int kHouseholds = 3;
constexpr int kPersons = 4;
constexpr int kHouseholdRemarks = 9;
constexpr int kPersonRemarks = 15;
constexpr int kArchiveMark = 11;     // "Arkivsignatur" of the documentation
constexpr int kImportRemarks = 23;   // "Importbemærkning" of the documentation
constexpr int kSourceRemarks = 24;   // "Kildebemærkninger" of the documentation

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startEntryInGroup("k1845", "CEN-1845-Personer", kHouseholds));
        ASSERT_TRUE(program.runMessageLoop());
    }

    // The field's "Rediger" button, and the lines typed in the remark editor with Return between
    // them; "OK" takes them into the field.
    void typeInRemarkEditor(int g, int f, const std::vector<std::string>& lines) {
        QWidget* button = widgetOf(program.shell().formWindows.button.at(g).at(f));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return program.entry().EditorOpen; }));
        DialogRecord& editor = program.shell().dialogs.remarkEditor;
        auto* box = qobject_cast<QPlainTextEdit*>(dialogControl(editor, dlg138::Text));
        ASSERT_NE(box, nullptr);
        box->selectAll();
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k > 0) QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, toQString(lines[k]));
        }
        QTest::mouseClick(dialogControl(editor, dlg138::OK), Qt::LeftButton);
        ASSERT_FALSE(program.entry().EditorOpen);
        // The editor was the active window: the frame is made active again, as the window
        // manager does when the editor closes.
        QWidget* frame = widgetOf(program.shell().FrameWindow)->window();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    // A click on a button of a page with the mouse, as the user does.
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible() && w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4));
    }

    // "Eksport" on the start page and the default target: the data folder.
    std::filesystem::path exportPackage() {
        answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::DefaultEksport); });
        click(dialogControl(program.startPage(), dlg142::Eksport));
        EXPECT_EQ(pendingModalAnswers(), 0);
        return program.startFolderPath() / "K1845.zip";
    }

    // "Import", Yes to the question of the program's own data, the package chosen, No to
    // replacing K1845 and OK to importing it as K1845a; then the outcome box.
    void importAsK1845a(const std::filesystem::path& package) {
        program.boxes.clear();
        for (BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok}) program.boxes.answer(answer);
        answerNextModal([package](QWidget* dialog) { chooseFile(dialog, toQString(programPath(package))); });
        click(dialogControl(program.startPage(), dlg142::Import));
        EXPECT_EQ(pendingModalAnswers(), 0);
    }

    bool shown(const std::string& text) {
        const std::vector<std::string> texts = program.boxes.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The documentation values of a transcription as the project base holds them.
    std::vector<std::string> documentation(const std::string& number) {
        openWindow(program.store(), program.form().docGroup);
        EXPECT_TRUE(LOOKUPDOC(number)) << number;
        const int count = program.form().group(program.form().docGroup).fieldCount;
        std::vector<std::string> values;
        for (int f = 1; f <= count; ++f) values.emplace_back(trimRight(program.store().values.current.at(f)));
        return values;
    }

    EntryProgram program;
};

TEST_F(RoundTrip, EveryTypedCharacterComesBackInRecordsAndDocumentation) {
    const std::string place = "\xC6r\xF8; \"Nord\" \\ by";
    program.typeAndLeave(kHouseholds, 4, "1845");
    program.typeAndLeave(kHouseholds, 5, place);
    program.typeAndLeave(kHouseholds, 6, "41");
    program.typeLines(kHouseholds, kHouseholdRemarks, {"alfa slut.", "beta \"start\"; \\n \xE6\xF8\xE5", "", "sidste"});
    program.clickFrame(dlg101::Gem);
    program.pressFrame(dlg101::Previous);  // back to the household saved, and over to its persons
    click(widgetOf(program.shell().formWindows.button.at(kHouseholds).at(1)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return program.entry().currentGroup == kPersons; }));
    program.pressFrame(dlg101::Ny);
    program.typeAndLeave(kPersons, 6, "Hans \"Store\" J\xF8rgensen");
    program.typeAndLeave(kPersons, 8, "40");
    program.typeAndLeave(kPersons, 11, "Smed; \\ og \xC6\xD8\xC5");
    typeInRemarkEditor(kPersons, kPersonRemarks, {"linje1", "linje2 \"x\";y"});
    program.clickFrame(dlg101::Gem);
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    ASSERT_EQ(program.entry().currentGroup, 0);

    const int d = program.form().docGroup;
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    ASSERT_TRUE(program.runMessageLoop());
    program.clickFrame(dlg101::Ret);  // "&Ret": the page is edited, not browsed
    program.typeAndLeave(d, kArchiveMark, "C 1;2 \"x\"");
    program.typeLines(d, kSourceRemarks, {"Kilde \"A\";", "\\\\ r\xE6kke 2"});
    program.clickFrame(dlg101::Gem);
    ASSERT_EQ(program.entry().currentGroup, 0);  // "&Gem" of the documentation went back to the start page
    EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());

    const std::filesystem::path original = program.startFolderPath() / "K1845.vdb";
    const std::vector<StoredPost> households = storedPosts(original, kHouseholds);
    const std::vector<StoredPost> persons = storedPosts(original, kPersons);
    ASSERT_EQ(households.size(), 1u);
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(households[0].values.at(kHouseholdRemarks - 4), "alfa slut.\r\nbeta \"start\"; \\n \xE6\xF8\xE5\r\n\r\nsidste");
    EXPECT_EQ(persons[0].values.at(kPersonRemarks - 4), "linje1\r\nlinje2 \"x\";y");
    const std::vector<std::string> before = documentation("K1845");
    EXPECT_EQ(before.at(kArchiveMark - 1), "C 1;2 \"x\"");
    EXPECT_EQ(before.at(kSourceRemarks - 1), "Kilde \"A\";\r\n\\\\ r\xE6kke 2");

    importAsK1845a(exportPackage());
    EXPECT_TRUE(shown("Import gennemf\xF8rt")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());
    const std::filesystem::path imported = program.startFolderPath() / "K1845a.vdb";
    EXPECT_TRUE(wholeFileIsSound(imported, program.form()));
    for (const auto& [part, expected] : {std::pair{kHouseholds, households}, std::pair{kPersons, persons}}) {
        const std::vector<StoredPost> after = storedPosts(imported, part);
        ASSERT_EQ(after.size(), expected.size()) << part;
        std::vector<std::string> values = after[0].values;
        std::vector<std::string> wanted = expected[0].values;
        // A person's first two stored values copy its household's year and place; the package
        // leaves them out, and the program computes them when it reads the person.
        if (part == kPersons) {
            values.erase(values.begin(), values.begin() + 2);
            wanted.erase(wanted.begin(), wanted.begin() + 2);
        }
        EXPECT_EQ(values, wanted) << part;
    }
    // The number, the export time, the import's source and log and the data folder describe the
    // imported copy; every other value is the one typed.
    std::vector<std::string> after = documentation("K1845a");
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t f = 1; f <= before.size(); ++f) {
        if (f == 1 || f == 18 || f == 22 || f == 23 || f == 27) continue;
        EXPECT_EQ(after[f - 1], before[f - 1]) << "documentation field " << f;
    }
}

// One household, no persons yet: the package holds the households' file only, and the persons
// part comes back empty.
TEST_F(RoundTrip, ATranscriptionWithAnEmptyPartComesBackFromItsOwnPackage) {
    program.typeAndLeave(kHouseholds, 4, "1845");
    program.typeAndLeave(kHouseholds, 5, "Ribe");
    program.typeAndLeave(kHouseholds, 6, "41");
    program.clickFrame(dlg101::Gem);
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    ASSERT_EQ(program.entry().currentGroup, 0);
    const std::filesystem::path original = program.startFolderPath() / "K1845.vdb";
    ASSERT_EQ(storedPosts(original, kHouseholds).size(), 1u);
    ASSERT_TRUE(storedPosts(original, kPersons).empty());

    const std::filesystem::path zip = exportPackage();

    // A package that lacks the households' file, too, is refused, and the box names that file.
    ZipPackage package;
    ASSERT_TRUE(package.open(programPath(zip)).ok());
    MemberBuffer documentationMember;
    ASSERT_TRUE(package.load("K1845dok.csv", documentationMember).ok());
    const std::filesystem::path cut = program.startFolderPath() / "cut.zip";
    writeZip(cut, {{"K1845dok.csv", documentationMember.bytes}});
    importAsK1845a(cut);
    EXPECT_TRUE(shown("Filen K1845.csv mangler i pakken")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(shown("Importen mislykkedes"));

    importAsK1845a(zip);
    EXPECT_TRUE(shown("Import gennemf\xF8rt")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());
    const std::filesystem::path imported = program.startFolderPath() / "K1845a.vdb";
    EXPECT_TRUE(wholeFileIsSound(imported, program.form()));
    const std::vector<StoredPost> households = storedPosts(imported, kHouseholds);
    ASSERT_EQ(households.size(), 1u);
    EXPECT_EQ(households[0].values, storedPosts(original, kHouseholds)[0].values);
    EXPECT_TRUE(storedPosts(imported, kPersons).empty());
    EXPECT_NE(documentation("K1845a").at(kImportRemarks - 1).find("\r\n0 CEN-1845-Personer - ingen poster i pakken"),
              std::string::npos);
}

}  // namespace
}  // namespace vurn::test
