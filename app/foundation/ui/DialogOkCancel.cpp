/*
 * Builds the button box as a child of the dialog, which therefore deletes it.
 */
#include "DialogOkCancel.h"

#include "MsgDlg.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QObject>
#include <QPushButton>
#include <QString>

QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OK"));
    // Set after addButton, which gives the button Qt's own caption.
    ok->setText(MsgDlgTexts().captions[mbOK]);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setText(MsgDlgTexts().captions[mbCancel]);
    // The box emits accepted or rejected by button role, so the buttons need no connections of
    // their own.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}
