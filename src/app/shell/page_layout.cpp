#include "app/shell/page_layout.h"

#include <QDialog>
#include <QWidget>

#include "app/form/start_page_layout.h"
#include "app/form_windows/form_fonts.h"
#include "dialogs/d139.h"
#include "dialogs/d142.h"

namespace vurn {
namespace {
constexpr int kTableBottomRow[] = {dlg139::Feltopsaetning, dlg139::Reset,      dlg139::Fra,       dlg139::Til,
                                   dlg139::Print,          dlg139::StatusText, dlg139::Label1092, dlg139::Label1155,
                                   dlg139::Tilbage,        dlg139::EnkeltPost};

}  // namespace

void layOutStartPage(DialogRecord& startPage, int clientWidth, int clientHeight, int winFontSize) {
    QWidget* page = dialogWidget(startPage);
    if (page == nullptr) return;
    page->setGeometry(0, 0, clientWidth, clientHeight);
    const QWidget* picture = dialogControl(startPage, dlg142::StartPicture);
    const int pictureWidth = picture != nullptr ? picture->width() : 0;
    const QFont normal = formFont(FormFontRole::Normal, winFontSize);
    for (const ControlPlace& place : startPageLayout(clientWidth, clientHeight, winFontSize, pictureWidth)) {
        QWidget* control = dialogControl(startPage, place.controlId);
        if (control == nullptr) continue;
        const PixelRect& r = place.rect;
        control->setGeometry(r.x, r.y, r.width < 0 ? control->width() : r.width,
                             r.height < 0 ? control->height() : r.height);
        if (place.controlId != dlg142::START && place.controlId != dlg142::StartPicture) control->setFont(normal);
    }
}

void layOutTableView(DialogRecord& tableView, int clientWidth, int clientHeight, int winFontSize) {
    QWidget* view = dialogWidget(tableView);
    if (view == nullptr) return;
    view->setGeometry(0, 0, clientWidth, clientHeight);
    if (QWidget* title = dialogControl(tableView, dlg139::TableView)) {
        title->setGeometry(0, 0, clientWidth - 4, 20);
        title->setFont(formFont(FormFontRole::Title, winFontSize));
    }
    if (QWidget* list = dialogControl(tableView, dlg139::TableList)) {
        list->setGeometry(0, 40, clientWidth - 4, clientHeight - 72);
        list->setFont(formFont(FormFontRole::Normal, winFontSize));
    }
    for (const int id : kTableBottomRow) {
        if (QWidget* control = dialogControl(tableView, id)) control->move(control->x(), clientHeight - 25);
    }
}

}  // namespace vurn
