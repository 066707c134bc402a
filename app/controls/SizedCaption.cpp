/*
 * Fits a button's caption to its width and repeats the fit when the shown text no longer matches.
 * Setters store their value and call Fit, which gets the text from the subclass. FitOnPaint must
 * be called on paint, since the first call allows fitting.
 */
#include "SizedCaption.h"

#include "MulDiv.h"
#include "ProgramForm.h"
#include "UtilCompCanvas.h"
#include "XStringGridCore.h"

#include <QAbstractButton>

TSizedCaption::TSizedCaption(QAbstractButton* Control) : FControl(*Control) {}

void TSizedCaption::SetCaptionBase(const QString& Value) {
    FCaptionBase = Value;
    Fit();
}

void TSizedCaption::ResetCaption() {
    // Written first because Fit keeps the present text while the control is unpainted or
    // invisible.
    FControl.setText(FCaptionBase);
    SetCaptionBase(FCaptionBase);
}

void TSizedCaption::SetMeasurer(const TGridTextMeasurer* Measurer) {
    FMeasurer = Measurer;
    Fit();
}

void TSizedCaption::SetLangHint(const QString& hint) {
    FControl.setToolTip(hint);
}

void TSizedCaption::SetLangCaptionHint(const QString& caption, const QString& hint) {
    // The hint goes first: a fit with room replaces it.
    FControl.setToolTip(hint);
    SetCaptionBase(caption);
}

int TSizedCaption::TextWidth(const QString& Text) const {
    if (FMeasurer)
        return FMeasurer->TextWidth(Text, FControl.font(), ControlPixelsPerInch(&FControl));
    return GetTextExtentOfFont(Text, FControl.font()).width();
}

int TSizedCaption::Scaled(int Pixels) const {
    return MulDiv(Pixels, ControlPixelsPerInch(&FControl), ProgramForm::DesignPixelsPerInch);
}

// Without room the text becomes empty and the hint stays. FFittedText remembers what was written,
// so FitOnPaint can spot a foreign text.
void TSizedCaption::Fit() {
    FChangeCaption = false;
    QString Shown = FControl.text();
    if (FShowing && FControl.isVisible()) {
        const std::optional<TCaptionFit> Result = FittedCaption(FCaptionBase);
        Shown = Result ? Result->Text : QString();
        if (Result) {
            FControl.setToolTip(Result->Shortened ? FCaptionBase : QString());
            CaptionFitted(FCaptionBase, *Result);
        }
    }
    FFittedText = Shown;
    FControl.setText(Shown);
    FChangeCaption = true;
}

void TSizedCaption::FitOnPaint() {
    if (!FShowing) {
        FShowing = true;
        Fit();
    } else if (FChangeCaption && FControl.text() != FFittedText) {
        Fit();
    }
}
