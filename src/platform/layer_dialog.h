#pragma once
// The QDialog behind a DialogRecord: it turns the signals of its controls into the layer's
// events and gives Esc, Enter and the close box the meaning the programs rely on.
#include <QDialog>
#include <QPushButton>
#include <map>

#include "platform/dialog_layer.h"

namespace vurn {

// The kinds of control the layer tells apart; each has its main event and main value.
enum class ControlKind { Button, Check, Radio, Edit, MultiEdit, Static, List, Combo, Tab, Spin, Scroll, Track, Progress, Group, Other };

// A push button's caption as the classic multi-line buttons show it: the caption's own line
// breaks kept, and words wrapped onto further lines where a line is wider than the button. The
// caption as given is kept on the button and is what captionOf reads back.
void showButtonCaption(QPushButton* button, const QString& caption);
QString captionOf(const QPushButton* button);
// The width the button needs to show each line of its caption (or of another caption it takes
// later) unwrapped, in its own font.
int unwrappedCaptionWidth(const QPushButton* button);
int unwrappedCaptionWidth(const QPushButton* button, const QString& caption);
// The geometry a widget had in its template: taken the first time this is asked, before any
// relayout moves or widens it (a relayout then always starts from the template's place).
QRect templateGeometry(QWidget* widget);

class LayerDialog : public QDialog {
    Q_OBJECT
public:
    LayerDialog(DialogRecord& record, int templateId);

    QWidget* control(int controlId) const;
    ControlKind kindOf(int controlId) const;
    // The event a callback registered without a kind gets for this control.
    int mainEventOf(int controlId) const;
    // Sends an event of a control (or of the dialog itself) to its callback, if any; a push
    // button without a callback ends a modal run with its id.
    void dispatch(int controlId, int eventKind);
    // Ends the modal run with the record's result (or before it starts, when called from INIT).
    void endModalRun();
    bool endRequested() const { return endRequested_; }
    void clearEndRequest() { endRequested_ = false; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControl(int controlId, QWidget* widget);
    // Esc and the close box: control 2's callback, else the end of a modal run with 2.
    void pressCancel(bool fromCloseBox);

    DialogRecord& record_;
    std::map<int, QWidget*> controls_;
    bool endRequested_ = false;
};

}  // namespace vurn
