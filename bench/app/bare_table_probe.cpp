// The floor of the table view's first opening: a bare Qt window that draws one caption and,
// once drawn, shows its first table (a bold title over a table of nine columns and 30 rows),
// timed from the making of the table to the end of the drawing pass that draws its rows. The
// figure (ms) goes to the file named by the first argument (probe_figure.h).
#include <QApplication>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "first_paint.h"
#include "probe_figure.h"

namespace {

constexpr int kRows = 30, kColumns = 9;

void showTable(QWidget& window, vurn::bench::DrawnAfter& figure) {
    figure.startClock();
    auto* title = new QLabel(QStringLiteral("CEN-1801"), &window);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* table = new QTableView(&window);
    auto* model = new QStandardItemModel(kRows, kColumns, table);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) model->setItem(r, c, new QStandardItem(QStringLiteral("Person %1").arg(r + 1)));
    }
    table->setModel(model);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(title);
    layout->addWidget(table);
    figure.stopWhenDrawn(table->viewport());
    window.resize(800, 600);
    window.show();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel caption("VURN_cenA");
    vurn::bench::DrawnAfter figure(argc > 1 ? argv[1] : nullptr);
    QWidget window;
    vurn::bench::onFirstPaint([&] { showTable(window, figure); });
    caption.show();
    return QApplication::exec();
}
