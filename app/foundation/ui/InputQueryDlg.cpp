// The one-line input dialog of the message layer.
#include "MsgDlg.h"

#include "CharacterLimit.h"
#include "DialogAnswers.h"
#include "FormPlacement.h"
#include "MulDiv.h"
#include "ScreenFonts.h"
#include "SharedHint.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int MinimumWidthInChars = 38;

// The form whose centre and density the dialog takes.
QWidget* referenceForm(QObject* owner) {
    // An owner that is not a window itself gives way to the active window, which may be null; the
    // caller then uses the screen's density.
    if (!owner)
        return ProgramForm::mainForm();
    auto* widget = qobject_cast<QWidget*>(owner);
    if (widget && widget->isWindow())
        return widget;
    return QApplication::activeWindow();
}

} // namespace

bool InputQueryDlg(QObject* owner, const QString& caption, const QString& prompt, QString& value,
                   int maxLength, int widthInChars) {
    HideHintBox();
    // Pending events run here, so other handlers may execute before the dialog is built and before
    // value is read.
    QCoreApplication::processEvents();

    ProgramForm form(qobject_cast<QWidget*>(owner));
    form.setDefaultMonitor(TDefaultMonitor::dmDesktop);
    QWidget* reference = referenceForm(owner);
    const int ppi = reference ? ControlPixelsPerInch(reference) : Monitors::screenPixelsPerInch();
    form.scaleForPPI(ppi);
    const TMsgDlgTexts& texts = MsgDlgTexts();
    if (!texts.inputFontName.isEmpty() && texts.inputFontSize > 0)
        form.setFont(FontAtDensity(texts.inputFontName, texts.inputFontSize, ppi));

    // Taken after the font is set, since font metrics do not follow a later change; all sizes
    // below derive from them.
    const QFontMetrics metrics(form.font());
    const int x = metrics.horizontalAdvance(
                      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                  52;
    const int y = metrics.height();
    const int w = std::max(widthInChars, MinimumWidthInChars);
    // The client width is the label width plus a margin of 2 * x on both sides. With x = 8 and w =
    // 38 it is 56 + 342 = 398, the label is 24 + 342 = 366 wide, and 16 remain left and right.
    const int clientWidth = MulDiv(x, 28, 4) + w * (x + 1);
    form.setBorderStyle(TFormBorderStyle::bsDialog);
    form.setWindowTitle(caption);

    auto* label = new QLabel(prompt, &form);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    const int labelWidth = MulDiv(x, 12, 4) + w * (x + 1);
    const QRect promptRect =
        metrics.boundingRect(QRect(0, 0, labelWidth, 0), Qt::TextWordWrap, prompt);
    label->setGeometry(MulDiv(x, 8, 4), MulDiv(y, 4, 8), labelWidth, promptRect.height());

    auto* edit = new QLineEdit(value, &form);
    SetMaxCharacters(edit, maxLength);
    // QRect::bottom is the last row inside the rectangle, so 1 is added to reach the first free
    // row before the gap of 5.
    edit->setGeometry(label->x(), label->geometry().bottom() + 1 + 5, labelWidth,
                      edit->sizeHint().height());
    edit->selectAll();

    const int buttonWidth = MulDiv(x, 50, 4);
    const int buttonHeight = MulDiv(y, 14, 8);
    const int buttonTop = edit->geometry().bottom() + 1 + MulDiv(16, ppi, 96);
    auto* ok = new QPushButton(texts.captions[mbOK], &form);
    ok->setObjectName(QStringLiteral("OK"));
    // With x = 8 and a client width of 398, OK starts at 398 - 200 - 96 = 102 and Cancel at 234,
    // each 100 wide.
    ok->setGeometry(clientWidth - 2 * buttonWidth - MulDiv(x, 48, 4), buttonTop, buttonWidth,
                    buttonHeight);
    ok->setDefault(true);
    form.setModalResult(ok, mrOk);
    auto* cancel = new QPushButton(texts.captions[mbCancel], &form);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setGeometry(ok->geometry().right() + 1 + MulDiv(x, 16, 4), buttonTop, buttonWidth,
                        buttonHeight);
    form.setModalResult(cancel, mrCancel);
    form.setCancelButton(cancel);
    form.resize(clientWidth, cancel->geometry().bottom() + 1 + MulDiv(22, ppi, 96));
    edit->setFocus();

    // Placed with its client size kept: before the window manager framed it,
    // the dialog's outer size is not known yet.
    const ScreenRect r = CenterRectOnControl(form.bounds(), reference);
    // The work area is that of the monitor under the centred rectangle, so the dialog stays on the
    // reference form's monitor.
    const ScreenRect inside = FitRectInWorkArea(&form, r, GetMonitorOfRect(r).workArea);
    form.move(inside.left, inside.top);

    // Any other ending leaves the caller's value untouched.
    if (ExecModal(form) != mrOk)
        return false;
    value = edit->text();
    return true;
}
