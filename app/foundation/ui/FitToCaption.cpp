/*
 * Resizes a check box or radio button to the width of its caption as drawn plus a density-scaled
 * allowance; both public functions share one helper, which ignores a null button.
 */
#include "FitToCaption.h"

#include "MulDiv.h"
#include "ProgramForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>

namespace {

// The caption as it is shown: "&&" is one "&", a single "&" marks the
// accelerator and is not drawn.
QString shownCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the marker and takes the character after it: "&File" gives "File", "A&&B" gives
        // "A&B". A "&" at the very end has nothing to mark and is dropped.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        shown += caption[i];
    }
    return shown;
}

void fitToCaption(QAbstractButton* button) {
    if (!button)
        return;
    const int captionWidth =
        QFontMetrics(button->font()).horizontalAdvance(shownCaption(button->text()));
    // At 144 pixels per inch the allowance is 33. The height is kept.
    button->resize(captionWidth + MulDiv(22, ControlPixelsPerInch(button), 96), button->height());
}

} // namespace

void FitCheckBoxWidthToCaption(QCheckBox* checkBox) {
    fitToCaption(checkBox);
}

void FitRadioButtonWidthToCaption(QRadioButton* radioButton) {
    fitToCaption(radioButton);
}
