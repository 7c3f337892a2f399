// VURN_cenA as its main starts it, driven to the table view's first opening in the process: once
// the whole start has run, "&Indtastning etc." on the start page and the persons' tab of the
// current transcription (CEN-1801), a moment for the program to settle, then "Tabel visning"
// clicked with the mouse through the program's message loop and filters, timed to the end of
// the drawing pass that draws the table's rows. The figure (ms) goes to the file named by the
// first argument (probe_figure.h).
#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/shell/shell_state.h"
#include "app/shell/start_up.h"
#include "core/installed_state.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "platform/dialog_layer.h"
#include "platform/headless_prompter.h"
#include "platform/platform_setup.h"
#include "probe_figure.h"

namespace vurn::bench {
namespace {

constexpr int kPersons = 2;
// What a user takes at least between the tab shown and the next click.
constexpr int kSettleMs = 100;

class TableOpening : public QObject {
public:
    TableOpening(ProgramRun& run, const char* figureFile) : run_(run), figure_(figureFile) {}

    // Waits for the start's last step, then opens the persons' tab.
    void openEntry() {
        if (!run_.started()) {
            QTimer::singleShot(1, this, [this] { openEntry(); });
            return;
        }
        ShellState& shell = installed<ShellState>();
        qobject_cast<QAbstractButton*>(dialogControl(shell.dialogs.startPage, dlg142::IndtastningEtc))->click();
        auto* tabs = qobject_cast<QTabBar*>(dialogControl(shell.dialogs.tabHost, dlg141::TabBar));
        tabs->setCurrentIndex(shell.formWindows.tabs.TabOfGroup.at(kPersons) - 1);
        QTimer::singleShot(kSettleMs, this, [this] { clickTable(); });
    }

private:
    void clickTable() {
        ShellState& shell = installed<ShellState>();
        auto* list = qobject_cast<QTableView*>(dialogControl(shell.dialogs.tableView, dlg139::TableList));
        QWidget* button = dialogControl(shell.dialogs.frame, dlg101::TabelVisning);
        if (list == nullptr || button == nullptr || !button->isVisible()) std::_Exit(3);
        figure_.stopWhenDrawn(list->viewport());
        figure_.startClock();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
    }

    ProgramRun& run_;
    DrawnAfter figure_;
};

}  // namespace
}  // namespace vurn::bench

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    vurn::setUpPlatform();
    vurn::HeadlessPrompter boxes;
    vurn::setPrompter(&boxes);
    vurn::ProgramRun run({vurn::executablePathOf(argv[0]), 1, vurn::showFailureBox});
    if (!run.showStartPage()) return 1;
    vurn::bench::TableOpening opening(run, argc > 1 ? argv[1] : nullptr);
    opening.openEntry();
    return run.messageLoop();
}
