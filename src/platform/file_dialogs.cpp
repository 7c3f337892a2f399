#include "platform/file_dialogs.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QStringList>

#include "core/file_filter.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "platform/dialog_layer.h"
#include "platform/qt_text.h"

namespace vurn {
namespace {

enum class FileDialogKind { Open, SaveWithQuestion, SaveWithoutQuestion };

// "Datafil (xxxx.csv)" + "*.tif;*.jpg" -> "Datafil (xxxx.csv) (*.tif *.jpg)": Qt reads the
// patterns from the last parentheses and shows only the description.
QStringList qtFilters(const std::string& filterText) {
    QStringList filters;
    const auto pairs = FILTERSPLIT(filterText);
    if (!pairs) return filters;
    for (const auto& f : *pairs) {
        QString pattern = toQString(f.pattern);
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << toQString(f.description) + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters;
}

// A proposed folder ("/home/anna/vurn/pakker/") opens the dialog in it with no name proposed:
// the dialog would offer the folder's own name as the file to take. A proposed file opens in its
// folder with its name ready.
void proposeName(QFileDialog& dialog, const QString& proposal) {
    if (proposal.isEmpty()) return;
    if (proposal.endsWith(QLatin1Char('/')) || QFileInfo(proposal).isDir()) {
        dialog.setDirectory(proposal);
        return;
    }
    dialog.selectFile(proposal);
}

// What the user types into the name box is the answer. While a path is typed, the dialog selects
// in its list each folder the text names on the way (.../a, then .../a/x, ...) and unselects it
// when the text moves on; when a folder's contents arrive from the dialog's reading thread in
// between, a folder can stay selected, and Enter then opens that folder and empties the name box
// instead of taking the typed file. With the list's selection dropped at every typed key, Enter
// takes the text; a click in the list still selects, and fills the name box.
void takeTheTypedName(QFileDialog& dialog) {
    auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (nameBox == nullptr || list == nullptr) return;
    QObject::connect(nameBox, &QLineEdit::textEdited, &dialog, [list] { list->clearSelection(); });
}

void runFileDialog(FileDialogKind kind, WindowHandle owner, std::string& name, const std::string& title,
                   const std::string& filter, const std::string& defaultExtension, std::size_t maxLength) {
    ModalScope modal;
    QFileDialog dialog(widgetOf(owner), toQString(trimRight(title)));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    // Above the windows that stay on top (the image strip over the lower part of the screen), as
    // the message boxes are: the user must reach every button of a dialog that waits for them.
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    dialog.setAcceptMode(kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(kind == FileDialogKind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (kind == FileDialogKind::SaveWithoutQuestion) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (kind == FileDialogKind::SaveWithQuestion) dialog.setDefaultSuffix(toQString(trim(defaultExtension)));
    const QStringList filters = qtFilters(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    proposeName(dialog, toQString(trim(name)));
    takeTheTypedName(dialog);

    name.clear();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const std::string chosen = fromQString(dialog.selectedFiles().first());
    if (chosen.size() > maxLength) {
        WARN("Stien er for lang (mere end " + decimal(static_cast<long long>(maxLength)) + " tegn):\r" + chosen);
        return;
    }
    name = chosen;
}

}  // namespace

void FIND_FILEW(WindowHandle owner, std::string& name, const std::string& title, const std::string& filter,
                std::size_t maxLength) {
    runFileDialog(FileDialogKind::Open, owner, name, title, filter, {}, maxLength);
}

void SAVE_FILEW_EXT(WindowHandle owner, std::string& name, const std::string& title, const std::string& filter,
                    const std::string& defaultExtension, std::size_t maxLength) {
    runFileDialog(FileDialogKind::SaveWithQuestion, owner, name, title, filter, defaultExtension, maxLength);
}

void SAVE_FILEW_O(WindowHandle owner, std::string& name, const std::string& title, const std::string& filter,
                  std::size_t maxLength) {
    runFileDialog(FileDialogKind::SaveWithoutQuestion, owner, name, title, filter, {}, maxLength);
}

}  // namespace vurn
