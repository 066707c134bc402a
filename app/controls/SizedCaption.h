#pragma once

#include "CaptionFit.h"
#include "LangObjectSetters.h"

#include <QString>

#include <optional>

class QAbstractButton;
class TGridTextMeasurer;

// What the sized buttons and check box share: the full caption
// (CaptionBase) kept apart from the text shown, which is fitted to the
// control's width with "…" and the full caption as hint. Fitting waits for
// the first paint; after it, a resize, a font change, a new CaptionBase and
// a paint that finds a text written directly fit again. The language layer
// writes CaptionBase.
class TSizedCaption : public TLangTarget {
public:
    const QString& CaptionBase() const { return FCaptionBase; }
    void SetCaptionBase(const QString& Value);
    // Shows CaptionBase whole, then fits it again.
    void ResetCaption();
    // Text widths come from the measurer (nullptr: the control's font).
    void SetMeasurer(const TGridTextMeasurer* Measurer);

    void SetLangCaption(const QString& caption) override { SetCaptionBase(caption); }
    void SetLangHint(const QString& hint) override;
    void SetLangCaptionHint(const QString& caption, const QString& hint) override;

protected:
    explicit TSizedCaption(QAbstractButton* Control);
    ~TSizedCaption() = default;
    TSizedCaption(const TSizedCaption&) = delete;
    TSizedCaption& operator=(const TSizedCaption&) = delete;

    // The width of the text in the control's font at its density.
    int TextWidth(const QString& Text) const;
    // A design size (96 pixels per inch) at the control's density.
    int Scaled(int Pixels) const;
    // The fitted text of the full caption; nullopt for the empty text with
    // the hint left as it is (no room at all).
    virtual std::optional<TCaptionFit> FittedCaption(const QString& Full) const = 0;
    // Run after a fit that had room, before the text is shown.
    virtual void CaptionFitted(const QString& Full, const TCaptionFit& Fit) {
        (void)Full;
        (void)Fit;
    }

    void Fit();
    void FitOnPaint();

private:
    QAbstractButton& FControl;
    QString FCaptionBase;
    // The control has been painted once; until then nothing is fitted.
    bool FShowing = false;
    // The shown text was last set by the fitting.
    bool FChangeCaption = false;
    QString FFittedText;
    const TGridTextMeasurer* FMeasurer = nullptr;
};
