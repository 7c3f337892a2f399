#include "app/shell/page_layout.h"

#include <QDialog>
#include <QWidget>

#include "app/form/start_page_layout.h"
#include "app/form_windows/form_fonts.h"
#include "app/form_windows/relayout.h"
#include "dialogs/d139.h"
#include "dialogs/d142.h"

namespace vurn {
namespace {
// The status texts change while the table is shown: they grow with the font.
constexpr RowControl kTableBottomRow[] = {
    {dlg139::Feltopsaetning, RowWidth::Caption}, {dlg139::Reset, RowWidth::Caption},
    {dlg139::Fra, RowWidth::Caption},            {dlg139::Til, RowWidth::Caption},
    {dlg139::Print, RowWidth::Caption},          {dlg139::StatusText, RowWidth::Scaled},
    {dlg139::Label1092, RowWidth::Scaled},       {dlg139::Label1155, RowWidth::Scaled},
    {dlg139::Tilbage, RowWidth::Caption},        {dlg139::EnkeltPost, RowWidth::Caption}};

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
    layOutControlRow(tableView, kTableBottomRow, clientHeight - 25, winFontSize);
}

}  // namespace vurn
