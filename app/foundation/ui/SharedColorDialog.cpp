/*
 * Runs the colour dialog and carries its custom colours between text entries and Qt's static
 * custom-colour slots: entries go in before the dialog opens and are rebuilt from the slots after
 * it closes. The shared object must be created before use, and its pointer is null again once
 * freed.
 */
#include "SharedColorDialog.h"

#include "DialogAnswers.h"

#include <QColorDialog>

TSharedColorDialog* SharedColorDialog = nullptr;

namespace {

// "ColorA=BBGGRR": the value as the colour; white for an empty or bad value.
QColor entryColor(const QString& entry) {
    bool ok = false;
    const TColor value = entry.section(QLatin1Char('='), 1).toUInt(&ok, 16);
    // The mask drops a top byte, so "ColorA=120000FF" reads as 0000FF.
    return ok ? ColorToQColor(value & 0x00FFFFFF) : QColor(Qt::white);
}

QString entryFor(int i, const QColor& color) {
    return CustomColorName(i) + QLatin1Char('=') +
           QStringLiteral("%1").arg(QColorToColor(color), 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString CustomColorName(int i) {
    return QStringLiteral("Color") + QChar(u'A' + i);
}

bool TSharedColorDialog::Execute(TColor& color, QWidget* owner) {
    // A list shorter than 16 is fine: value(i) gives an empty string past its end, and that entry
    // becomes white.
    for (int i = 0; i < CustomColorCount; ++i)
        QColorDialog::setCustomColor(i, entryColor(CustomColors.value(i)));
    QColorDialog dialog(ColorToQColor(color), owner);
    dialog.setObjectName(QStringLiteral("SharedColorDialog"));
    // The desktop's own dialog would not show the program's custom colours.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = ExecModal(dialog) == QDialog::Accepted;
    CustomColors.clear();
    for (int i = 0; i < CustomColorCount; ++i)
        CustomColors.append(entryFor(i, QColorDialog::customColor(i)));
    if (chosen)
        color = QColorToColor(dialog.selectedColor());
    return chosen;
}

void CreateSharedColorDialog() {
    if (SharedColorDialog)
        return;
    SharedColorDialog = new TSharedColorDialog;
    // Must follow the assignment, since the reset does nothing while the pointer is null.
    ResetCustomColors();
}

void FreeSharedColorDialog() {
    delete SharedColorDialog;
    SharedColorDialog = nullptr;
}

void ResetCustomColors() {
    if (!SharedColorDialog)
        return;
    SharedColorDialog->CustomColors.clear();
    for (int i = 0; i < CustomColorCount; ++i)
        SharedColorDialog->CustomColors.append(CustomColorName(i) + QStringLiteral("=FFFFFF"));
}
