// Every dialog template loads, has its caption, and holds every control the program addresses
// by id, of the right kind and with its caption.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string>

#include "platform/dialog_layer.h"
#include "platform/qt_text.h"
#include "dialog_controls_table.h"

namespace vurn {
namespace {

// Holds the program's dialog templates against the tables of dialogs, controls and callbacks,
// loading each dialog into a record, inspecting it and releasing it before the next. A table names
// a control's kind by a word, which hasKind turns into a qobject_cast: a widget of a derived class
// passes too, and an unknown word gives false, so a misspelt kind fails the test. Captions,
// controls and wired ids are checked in separate passes. The last test compares positions in two
// print setups without showing them.
bool hasKind(QWidget* w, const std::string& kind) {
    if (kind == "button") return qobject_cast<QPushButton*>(w) != nullptr;
    if (kind == "check") return qobject_cast<QCheckBox*>(w) != nullptr;
    if (kind == "radio") return qobject_cast<QRadioButton*>(w) != nullptr;
    if (kind == "edit") return qobject_cast<QLineEdit*>(w) != nullptr;
    if (kind == "multiedit") return qobject_cast<QPlainTextEdit*>(w) != nullptr;
    if (kind == "static") return qobject_cast<QLabel*>(w) != nullptr;
    if (kind == "list") return qobject_cast<QListWidget*>(w) != nullptr;
    if (kind == "combo") return qobject_cast<QComboBox*>(w) != nullptr;
    if (kind == "tab") return qobject_cast<QTabBar*>(w) != nullptr;
    if (kind == "listview") return qobject_cast<QTreeWidget*>(w) != nullptr;
    if (kind == "datalistview") return qobject_cast<QTableView*>(w) != nullptr;
    if (kind == "spin") return qobject_cast<QSpinBox*>(w) != nullptr;
    if (kind == "scroll") return qobject_cast<QScrollBar*>(w) != nullptr;
    if (kind == "track") return qobject_cast<QSlider*>(w) != nullptr;
    if (kind == "progress") return qobject_cast<QProgressBar*>(w) != nullptr;
    if (kind == "group") return qobject_cast<QGroupBox*>(w) != nullptr;
    return false;
}


TEST(DialogTemplates, EveryTemplateLoadsWithItsCaption) {
    for (const auto& t : test::kDialogTemplates) {
        DialogRecord r;
        // A template that does not load ends the test at once, whereas a wrong caption is noted
        // and the loop goes on.
        ASSERT_TRUE(DLGLOAD(t.dialogId, r)) << t.dialogId;
        EXPECT_EQ(dialogWidget(r)->windowTitle(), toQString(t.caption)) << t.dialogId;
        DLGRELEASE(r);
    }
}

TEST(DialogTemplates, EveryControlExistsWithItsKindAndCaption) {
    for (const auto& t : test::kDialogTemplates) {
        DialogRecord r;
        ASSERT_TRUE(DLGLOAD(t.dialogId, r));
        for (const auto& c : test::kDialogControls) {
            // The control table is one flat list for all dialogs, searched anew for each template.
            // A dialog's controls are checked only when the dialog also has a row in
            // kDialogTemplates.
            if (c.dialogId != t.dialogId) continue;
            QWidget* w = dialogControl(r, c.controlId);
            // Fatal, because the kind and caption checks below need the widget.
            ASSERT_NE(w, nullptr) << "dialog " << c.dialogId << " control " << c.controlId;
            EXPECT_TRUE(hasKind(w, c.kind)) << "dialog " << c.dialogId << " control " << c.controlId << " " << c.kind;
            // A null caption means that the table makes no demand on the text, whereas an empty
            // one is compared and must match.
            if (c.caption != nullptr) {
                std::string caption;
                // The caption is read through the layer, so it is compared as the program gets it,
                // with carriage returns for line breaks.
                DLGGETTEXT(r, c.controlId, caption);
                EXPECT_EQ(caption, c.caption) << "dialog " << c.dialogId << " control " << c.controlId;
            }
        }
        DLGRELEASE(r);
    }
}

TEST(DialogTemplates, EveryWiredControlExists) {
    for (const auto& cb : test::kDialogCallbacks) {
        DialogRecord r;
        ASSERT_TRUE(DLGLOAD(cb.dialogId, r)) << cb.dialogId;
        // A callback whose control id equals the dialog's id belongs to the dialog itself, so
        // there is no control to look for.
        if (cb.controlId != cb.dialogId) {
            EXPECT_NE(dialogControl(r, cb.controlId), nullptr) << "dialog " << cb.dialogId << " control " << cb.controlId;
        }
        DLGRELEASE(r);
    }
}

// The margins of both print setups (the entry program's and VURNlens's) lie inside their group
// "Marginer": below the title and the frame's top line, inside its left and right lines.
TEST(DialogTemplates, ThePrintSetupsMarginsLieInsideTheirGroupBelowItsTitle) {
    for (const int dialogId : {156, 356}) {
        SCOPED_TRACE(dialogId);
        DialogRecord r;
        ASSERT_TRUE(DLGLOAD(dialogId, r));
        QWidget* dialog = dialogWidget(r);
        // The dialog is never shown, so its style has to be applied by hand before positions that
        // depend on the style are read.
        dialog->ensurePolished();
        auto* group = dialog->findChild<QGroupBox*>(QStringLiteral("groupMargins"));
        ASSERT_NE(group, nullptr);
        group->ensurePolished();
        // contentsRect counts from the group's own corner, while the controls are placed in the
        // dialog. With the group at (10, 20) and its contents starting at (2, 15), the area starts
        // at (12, 35). The comparison holds as long as the group and the controls have the same
        // parent.
        const QRect inside = group->contentsRect().translated(group->pos());
        const QStringList margins{"labelLeft",  "labelLeftUnit",  "labelRight",  "labelRightUnit",
                                  "labelTop",   "labelTopUnit",   "labelBottom", "labelBottomUnit"};
        for (const QString& name : margins) {
            const QWidget* label = dialog->findChild<QWidget*>(name);
            ASSERT_NE(label, nullptr) << name.toStdString();
            // The whole label must fit: one that sticks out by a single pixel on one side fails.
            EXPECT_TRUE(inside.contains(label->geometry())) << name.toStdString();
        }
        // The search goes through all levels and picks every line edit and spin box placed
        // directly in the dialog. One added outside the margins group would fail here.
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QSpinBox*>(w) == nullptr) continue;
            if (w->parentWidget() != dialog) continue;  // a spin box's own line edit
            EXPECT_TRUE(inside.contains(w->geometry())) << w->objectName().toStdString();
        }
        DLGRELEASE(r);
    }
}

}  // namespace
}  // namespace vurn
