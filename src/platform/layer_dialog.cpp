#include "platform/layer_dialog.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QFontMetrics>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <optional>

#include "platform/dialog_templates.h"

namespace vurn {
namespace {

ControlKind classify(QWidget* w) {
    if (qobject_cast<QRadioButton*>(w)) return ControlKind::Radio;
    if (qobject_cast<QCheckBox*>(w)) return ControlKind::Check;
    if (qobject_cast<QPushButton*>(w)) return ControlKind::Button;
    if (qobject_cast<QLineEdit*>(w)) return ControlKind::Edit;
    if (qobject_cast<QPlainTextEdit*>(w)) return ControlKind::MultiEdit;
    if (qobject_cast<QLabel*>(w)) return ControlKind::Static;
    if (qobject_cast<QListWidget*>(w)) return ControlKind::List;
    if (qobject_cast<QComboBox*>(w)) return ControlKind::Combo;
    if (qobject_cast<QTabBar*>(w) || qobject_cast<QTabWidget*>(w)) return ControlKind::Tab;
    if (qobject_cast<QSpinBox*>(w)) return ControlKind::Spin;
    if (qobject_cast<QScrollBar*>(w)) return ControlKind::Scroll;
    if (qobject_cast<QSlider*>(w)) return ControlKind::Track;
    if (qobject_cast<QProgressBar*>(w)) return ControlKind::Progress;
    if (qobject_cast<QGroupBox*>(w)) return ControlKind::Group;
    return ControlKind::Other;
}

bool isEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

constexpr const char* kCaptionProperty = "vurnCaption";
constexpr const char* kTemplateGeometryProperty = "vurnTemplateGeometry";
constexpr int kButtonTextMargin = 8;

// The caption's lines, each wrapped at blanks to the width the button has for text.
QString wrappedCaption(const QPushButton* button, const QString& caption) {
    const QFontMetrics metrics(button->font());
    const int room = button->width() - kButtonTextMargin;
    QStringList lines;
    for (const QString& line : caption.split(QLatin1Char('\n'))) {
        QString current;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (!current.isEmpty() && metrics.horizontalAdvance(QString(candidate).remove(QLatin1Char('&'))) > room) {
                lines << current;
                current = word;
            } else {
                current = candidate;
            }
        }
        lines << current;
    }
    return lines.join(QLatin1Char('\n'));
}

// The control id a control's object name gives: "c1059" -> 1059; none for a name that is not
// "c" and digits (a layout, a spacer, Qt's own parts).
std::optional<int> controlIdOf(const QString& name) {
    if (name.size() < 2 || name.front() != QLatin1Char('c')) return std::nullopt;
    const QStringView digits = QStringView(name).mid(1);
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    return digits.toInt();
}

}  // namespace

void showButtonCaption(QPushButton* button, const QString& caption) {
    button->setProperty(kCaptionProperty, caption);
    button->setText(wrappedCaption(button, caption));
}

int unwrappedCaptionWidth(const QPushButton* button) { return unwrappedCaptionWidth(button, captionOf(button)); }

int unwrappedCaptionWidth(const QPushButton* button, const QString& caption) {
    const QFontMetrics metrics(button->font());
    int widest = 0;
    for (const QString& line : caption.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(QString(line).remove(QLatin1Char('&'))));
    }
    return widest + kButtonTextMargin;
}

QRect templateGeometry(QWidget* widget) {
    const QVariant kept = widget->property(kTemplateGeometryProperty);
    if (kept.isValid()) return kept.toRect();
    widget->setProperty(kTemplateGeometryProperty, widget->geometry());
    return widget->geometry();
}

QString captionOf(const QPushButton* button) {
    const QVariant caption = button->property(kCaptionProperty);
    return caption.isValid() ? caption.toString() : button->text();
}

LayerDialog::LayerDialog(DialogRecord& record, int templateId) : record_(record) {
    setObjectName(QStringLiteral("d%1").arg(templateId));
    buildDialogTemplate(templateId, this);
    for (QWidget* w : findChildren<QWidget*>()) {
        const std::optional<int> named = controlIdOf(w->objectName());
        if (!named) continue;
        const int id = *named;
        controls_[id] = w;
        connectControl(id, w);
        if (auto* push = qobject_cast<QPushButton*>(w)) showButtonCaption(push, push->text());
    }
}

QWidget* LayerDialog::control(int controlId) const {
    const auto it = controls_.find(controlId);
    return it == controls_.end() ? nullptr : it->second;
}

ControlKind LayerDialog::kindOf(int controlId) const {
    QWidget* w = control(controlId);
    return w == nullptr ? ControlKind::Other : classify(w);
}

int LayerDialog::mainEventOf(int controlId) const {
    switch (kindOf(controlId)) {
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
            return CLICKED;
        case ControlKind::Edit:
        case ControlKind::MultiEdit:
        case ControlKind::Spin:
        case ControlKind::Scroll:
        case ControlKind::Track:
            return CHANGE;
        case ControlKind::List:
        case ControlKind::Combo:
        case ControlKind::Tab:
            return SELCHANGE;
        default:
            return CLICKED;
    }
}

void LayerDialog::connectControl(int id, QWidget* w) {
    auto send = [this, id](int kind) { dispatch(id, kind); };
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        connect(b, &QAbstractButton::clicked, this, [send] { send(CLICKED); });
        if (auto* push = qobject_cast<QPushButton*>(w)) {
            // Enter presses the focused button or the template's default button, as on the
            // classic dialogs; no other button becomes the default on its own.
            if (!push->isDefault()) push->setAutoDefault(false);
            push->installEventFilter(this);
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textEdited, this, [send] { send(CHANGE); });
        e->installEventFilter(this);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        connect(m, &QPlainTextEdit::textChanged, this, [send] { send(CHANGE); });
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        connect(l, &QListWidget::currentRowChanged, this, [send] { send(SELCHANGE); });
        connect(l, &QListWidget::itemDoubleClicked, this, [send] { send(DBLCLICK); });
    } else if (auto* v = qobject_cast<QListView*>(w)) {
        // a list over a model of its own: only its double click is an event of the layer
        connect(v, &QAbstractItemView::doubleClicked, this, [send] { send(DBLCLICK); });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        connect(c, &QComboBox::currentIndexChanged, this, [send] { send(SELCHANGE); });
        if (c->lineEdit() != nullptr) connect(c->lineEdit(), &QLineEdit::textEdited, this, [send] { send(CHANGE); });
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
        connect(t, &QTabBar::currentChanged, this, [send] { send(SELCHANGE); });
    } else if (auto* tw = qobject_cast<QTabWidget*>(w)) {
        connect(tw, &QTabWidget::currentChanged, this, [send] { send(SELCHANGE); });
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        connect(s, &QSpinBox::valueChanged, this, [send] { send(CHANGE); });
    } else if (auto* a = qobject_cast<QAbstractSlider*>(w)) {
        connect(a, &QAbstractSlider::valueChanged, this, [send] { send(CHANGE); });
    }
}

void LayerDialog::dispatch(int controlId, int eventKind) {
    if (record_.eventsSuppressed > 0) return;
    const auto it = record_.callbacks.find({controlId, eventKind});
    if (it != record_.callbacks.end()) {
        it->second(record_, controlId, eventKind);
        return;
    }
    if (eventKind == CLICKED && record_.runningModal && kindOf(controlId) == ControlKind::Button) {
        record_.result = controlId;
        endModalRun();
    }
}

void LayerDialog::endModalRun() {
    endRequested_ = true;
    if (isVisible()) done(record_.result);
}

void LayerDialog::pressCancel(bool fromCloseBox) {
    if (record_.callbacks.count({2, CLICKED}) != 0) {
        dispatch(2, CLICKED);
    } else if (record_.runningModal) {
        record_.result = 2;
        endModalRun();
    } else if (fromCloseBox) {
        DLGCLOSE(record_);
    }
}

void LayerDialog::reject() { pressCancel(false); }

void LayerDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    pressCancel(true);
}

void LayerDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (record_.window != kNoWindow) dispatch(record_.templateId, SIZECHANGE);
}

bool LayerDialog::eventFilter(QObject* watched, QEvent* event) {
    // a caption is wrapped again for the button's new width or font (the relayout sets both)
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange) {
        if (auto* push = qobject_cast<QPushButton*>(watched)) showButtonCaption(push, captionOf(push));
        return QDialog::eventFilter(watched, event);
    }
    if (!isEnterKey(event)) return QDialog::eventFilter(watched, event);
    if (auto* push = qobject_cast<QPushButton*>(watched)) {
        push->click();
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        // Enter in an edit that has an UPDATE callback commits the text; it does not press the
        // default button.
        for (const auto& [id, w] : controls_) {
            if (w == edit && record_.callbacks.count({id, UPDATE}) != 0) {
                dispatch(id, UPDATE);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vurn
