// The restore command on real widgets: dialog 230 lists the database and its copies, the user
// picks one, and the chosen copy comes back while the database as it was becomes the newest
// copy; the restored file is checked. Files on disk in a folder of the test's own.
#include <QListWidget>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "app/backup/backup_window.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "dialogs/d230.h"
#include "platform/list_tab_stops.h"
#include "platform/qt_text.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/store_fixture.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::answerNextModal;
using test::clickControl;
using test::postText;

// 3 October 2013 14:05:00 UTC.
constexpr std::chrono::sys_seconds kOctober3{std::chrono::seconds{1380809100}};

// The list is found by its object name, and the result is null when the dialog has no such child.
// clickRow checks for that; the test lambdas that read lines or counts use the pointer directly.
QListWidget* backupList(QWidget* dialog) { return dialog->findChild<QListWidget*>(QStringLiteral("c1057")); }

// Clicks (or double-clicks) the list line with the given 0-based row.
void clickRow(QWidget* dialog, int row, bool twice = false) {
    QListWidget* list = backupList(dialog);
    // A failed ASSERT only returns from clickRow, so the lambda that called it still goes on to
    // its next click.
    ASSERT_NE(list, nullptr);
    // visualItemRect answers in the coordinates of the viewport, so the clicks below must go to
    // list->viewport() and not to the list itself.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // The single click has already gone to the same point, so the row has been clicked once before
    // the double click arrives.
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

class BackupWindow : public ::testing::Test {
protected:
    // Wires a store and dialog 230 to the test's own host, log and status line, then installs both
    // states and keeps the pointers they replace for the destructor. The dialog is checked with
    // EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    BackupWindow() {
        // file() builds its names from this same prefix, and the tests compare those names with
        // the lines shown in the dialog.
        host.data = test::programPath(folder.path()) + "/";
        host.formDefinition = test::plainForm(2, 3);
        store.host = &host;
        store.log = &log;
        store.statusLine = &status;
        previousStore_ = install<StoreState>(&store);
        EXPECT_TRUE(DLGLOAD(230, choice));
        DLGSETCALLBACK(choice, 230, VURN_BACKUPINIT);
        // Control 1 and a double click in the list lead to the same callback, so both ways of
        // choosing run the same code. Control 2 gets no callback here.
        DLGSETCALLBACK(choice, 1, VURN_SELECT_BACKUPCHOICE);
        DLGSETCALLBACK(choice, dlg230::BackupList, VURN_SELECT_BACKUPCHOICE, DBLCLICK);
        windows.choiceDialog = &choice;
        previousWindows_ = install<BackupWindowState>(&windows);
    }
    // Runs while the members are still alive: a base that a test left open is closed first, and
    // the earlier states are put back before the ones installed here, which are members of this
    // fixture, are destroyed.
    ~BackupWindow() override {
        closeBase(store);
        DLGRELEASE(choice);
        install<BackupWindowState>(previousWindows_);
        install<StoreState>(previousStore_);
    }

    // Copy `copy` as the program names it (0: the database itself), and the same file on disk.
    std::string file(int copy) const { return backupCopyName(host.data, "12345678", copy); }
    // Keeps only the file name the program would use and puts it under the test folder, so the
    // tests never spell out a copy's extension themselves.
    std::filesystem::path fileOnDisk(int copy) const {
        return folder / std::filesystem::path(file(copy)).filename();
    }
    // A database whose part 1 holds the posts named, written `minutes` after 3 October 2013 14:05.
    void put(int copy, const std::vector<std::string>& names, int minutes) const {
        test::StoreFileBuilder f(2);
        std::vector<std::int32_t> blocks;
        std::vector<std::string> texts;
        for (std::size_t k = 0; k < names.size(); ++k) {
            // Blocks are numbered from 4 upwards, one for each post: three names give blocks 4, 5
            // and 6.
            blocks.push_back(static_cast<std::int32_t>(4 + k));
            texts.push_back(postText({names[k], "", ""}));
        }
        f.list(1, blocks, texts);
        test::writeFile(fileOnDisk(copy), f.bytes());
        // Has to follow the writing, which would set the time anew. The dialog shows this time: 3
        // minutes gives 14:08.
        std::filesystem::last_write_time(fileOnDisk(copy),
                                         std::chrono::file_clock::from_sys(kOctober3 + std::chrono::minutes(minutes)));
    }
    // The database .vdb and the copies .vd1 .. as the names of their posts.
    std::vector<std::vector<std::string>> versions() const {
        std::vector<std::vector<std::string>> out;
        // Stops at the first number without a file, so a gap in the copies would also hide the
        // later ones.
        for (int copy = 0; copy <= kBackupCopies && std::filesystem::exists(fileOnDisk(copy)); ++copy) {
            out.emplace_back();
            for (const std::string& text : test::partTexts(test::readFile(fileOnDisk(copy)), 1)) {
                // The name is the part of the post before its first NUL; without a NUL, find gives
                // npos and the whole text is taken.
                out.back().push_back(text.substr(0, text.find('\0')));
            }
        }
        return out;
    }
    // The database (A, B, C) and its copies: .vd1 (A, B), .vd2 (A).
    void putThreeVersions() const {
        // Every version holds one post more than the one before it, so the contents alone tell
        // which file ended up where.
        put(2, {"A"}, 1);
        put(1, {"A", "B"}, 2);
        put(0, {"A", "B", "C"}, 3);
    }
    // Calls the button's callback directly. It returns when the dialogs are done with, so the
    // answers must be queued before the call.
    void pressRestore() { VURN_BACKUPLIST(startPage, dlg142::Sikkerhedskopier, CLICKED); }

    // Declared first and so destroyed last, after the store and the dialogs that work with files
    // in it.
    test::TempFolder folder;
    test::TestHost host;
    StoreState store;
    test::LogCollector log;
    test::StatusSpy status;
    DialogRecord choice;
    DialogRecord startPage;
    BackupWindowState windows;
    test::ScriptedPrompter boxes;

private:
    StoreState* previousStore_;
    BackupWindowState* previousWindows_;
};

TEST_F(BackupWindow, TheChosenCopyComesBackAndTheDatabaseAsItWasIsKept) {
    putThreeVersions();
    // Values other than zero, so that the checks further down can see the restore reset the
    // cursor.
    store.cursors.at(1) = GroupCursor{5, 2, 3, false};
    QString caption;
    std::vector<std::string> lines;
    // The lambda runs inside pressRestore, while the dialog is open. Caption and lines are copied
    // out to be compared afterwards.
    answerNextModal([&](QWidget* w) {
        caption = w->windowTitle();
        for (int row = 0; row < backupList(w)->count(); ++row) lines.push_back(fromQString(backupList(w)->item(row)->text()));
        EXPECT_FALSE(backupList(w)->grab().isNull());  // the columns are drawn from their tab stops
        // Rows count the headings too: 0 heading, 1 database, 2 heading, 3 .vd1, 4 .vd2. Row 4 is
        // therefore the copy holding A alone.
        clickRow(w, 4);
        clickControl(w, 1);
    });
    boxes.answer(BoxAnswer::Yes);
    pressRestore();

    // Zero proves that the dialog did open; otherwise the checks inside the lambda would have been
    // skipped silently.
    EXPECT_EQ(test::pendingModalAnswers(), 0);
    EXPECT_EQ(caption, toQString("V\xE6lg en sikkerhedskopi til at genskabe indtastningen: 12345678"));
    EXPECT_EQ(listTabStops(choice, dlg230::BackupList), (std::vector<int>{20, 250}));
    EXPECT_EQ(lines, (std::vector<std::string>{" \t    Database\t      fra", " \t" + file(0) + "\t 3-oct-2013 14:08",
                                               "Nr\t    Backupfil\t      fra", " 1\t" + file(1) + "\t 3-oct-2013 14:07",
                                               " 2\t" + file(2) + "\t 3-oct-2013 14:06"}));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Skal jeg genskabe databasen fra backup: " + file(2)});
    // Each old version moves one place down: the database A, B, C becomes .vd1, A, B becomes .vd2,
    // and A is now both the database and .vd3.
    EXPECT_EQ(versions(), (std::vector<std::vector<std::string>>{{"A"}, {"A", "B", "C"}, {"A", "B"}, {"A"}}));
    EXPECT_EQ(status.shown, (std::vector<std::string>{"Databasen 12345678 kontrolleres", "Databasen 12345678 er godkendt"}));
    EXPECT_EQ(store.cursors.at(1).currentPost, 0);
    EXPECT_EQ(store.cursors.at(1).seq, 0);

    // The restore is undone by restoring the newest copy.
    answerNextModal([](QWidget* w) {
        clickRow(w, 3);
        clickControl(w, 1);
    });
    boxes.answer(BoxAnswer::Yes);
    pressRestore();
    EXPECT_EQ(versions().front(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(BackupWindow, ADoubleClickChoosesTheCopyAtOnce) {
    putThreeVersions();
    // No button is clicked: the double click alone must end the dialog and lead on to the
    // question.
    answerNextModal([](QWidget* w) { clickRow(w, 3, true); });
    boxes.answer(BoxAnswer::Yes);
    pressRestore();
    EXPECT_EQ(test::pendingModalAnswers(), 0);
    EXPECT_EQ(versions().front(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(BackupWindow, NoAnswerKeepsTheDatabase) {
    putThreeVersions();
    const auto before = versions();
    answerNextModal([](QWidget* w) {
        clickRow(w, 3);
        clickControl(w, 1);
    });
    boxes.answer(BoxAnswer::No);
    pressRestore();
    // Two boxes come up, the question and then a notice, but only the question is given an answer.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Skal jeg genskabe databasen fra backup: " + file(1),
                                                       "Jeg forts\xE6tter med den eksisterende base"}));
    EXPECT_EQ(versions(), before);
    EXPECT_TRUE(status.shown.empty());
}

TEST_F(BackupWindow, OnlyACopysLineRestoresAnything) {
    putThreeVersions();
    const auto before = versions();
    // No box answer is scripted for these choices, because none of them may get as far as the
    // question.
    const std::vector<std::function<void(QWidget*)>> choices = {
        [](QWidget* w) { clickRow(w, 0); clickControl(w, 1); },  // the heading
        [](QWidget* w) { clickRow(w, 1); clickControl(w, 1); },  // the database itself
        [](QWidget* w) { clickRow(w, 2); clickControl(w, 1); },  // the copies' heading
        [](QWidget* w) { clickControl(w, 1); },                  // nothing chosen
        [](QWidget* w) { clickRow(w, 3); clickControl(w, 2); },  // "Fortryd"
    };
    for (std::size_t k = 0; k < choices.size(); ++k) {
        SCOPED_TRACE(k);
        answerNextModal(choices[k]);
        pressRestore();
        EXPECT_EQ(test::pendingModalAnswers(), 0);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
        EXPECT_EQ(versions(), before);
    }
}

TEST_F(BackupWindow, TheOpenDatabaseIsClosedAndARestoredCopyWithDamageIsRepaired) {
    putThreeVersions();
    test::StoreFileBuilder damaged(2);
    damaged.list(1, {4, 5}, {postText({"A", "", ""}), postText({"B", "", ""})});
    // Blocks 4 and 5 hold the list, so pointing block 5 on to block 2 breaks the chain. The change
    // must be made before bytes() is taken.
    damaged.block(5).next() = 2;
    test::writeFile(fileOnDisk(1), damaged.bytes());
    // ASSERT, since finding the database closed afterwards proves nothing unless it was open
    // before.
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));

    answerNextModal([](QWidget* w) {
        clickRow(w, 3);
        clickControl(w, 1);
    });
    boxes.answer(BoxAnswer::Yes);
    pressRestore();
    EXPECT_FALSE(store.database.isOpen);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Skal jeg genskabe databasen fra backup: " + file(1),
                                                       "DataCheck - gennemf\xF8rt med rettelser"}));
    EXPECT_EQ(status.shown.back(), "Databasen 12345678 er repareret");
    // The repair must keep both posts and also leave a file in which fileProblems finds nothing.
    EXPECT_EQ(versions().front(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(test::fileProblems(test::readFile(fileOnDisk(0))), "");
}

TEST_F(BackupWindow, WithoutADatabaseTheListHoldsItsHeadingAlone) {
    // Starts at -1, so the test fails if the dialog never opens and the lambda does not run.
    int count = -1;
    answerNextModal([&](QWidget* w) {
        count = backupList(w)->count();
        clickControl(w, 2);
    });
    pressRestore();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vurn
