#pragma once

#include "EditRealValue.h"
#include "LangObjectSetters.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

// The styles of a font as the label of an entry takes them.
struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// The edit box of one real number with its unit in a label at its right
// (EditLabel, a sibling widget). It admits only number keys, keeps one
// decimal point, filters pasted text, enforces the limits of its Options,
// shows NoDec decimals and falls back to the initial value whenever its text
// is no number. Until it is first shown or written it is in init mode:
// ValueReal reads 0 and nothing is displayed by the value logic.
class TEditReal : public QLineEdit, public TLangTarget {
    Q_OBJECT
public:
    explicit TEditReal(QWidget* Parent = nullptr);
    ~TEditReal() override;

    // The value rules; their setters show the value again.
    TOptions& Options() { return FOptions; }
    const TOptions& Options() const { return FOptions; }
    // Copies the rules without change notices, then shows the value again.
    void SetOptions(const TOptions& Value);

    // The value given by SetValueReal as long as the text shown for it is
    // unchanged (its display rounding is not read back), else the text's.
    double ValueReal() const;
    // Leaves init mode and shows the value, never leaving the edit empty.
    void SetValueReal(double Value);
    QString UMtext() const;
    void SetUMtext(const QString& Value);
    // Both show the value again when changed; without a number the edit is
    // empty until one is typed or HasNumber is set again.
    bool HasNumber() const { return FHasNumber; }
    void SetHasNumber(bool Value);
    // Pads the shown number with leading zeros up to MaxLength.
    bool UseZeroToSpace() const { return FUseZeroToSpace; }
    void SetUseZeroToSpace(bool Value);
    // The most characters the user may type or paste (24 by default); the
    // value shown may be longer.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    QLabel* EditLabel() const { return FEditLabel; }

    // Asked before a paste with the clipboard's text; Continue false pastes
    // nothing.
    std::function<void(TEditReal* Sender, const QString& Text, bool& Continue)> OnPaste;

    void SetOptValue(const QString& UMtxt, int NoDec, double Vmin, double Vmax, double Vini);
    // Converts value, limits and initial value by FactToUM into another unit,
    // the value rounded to RoundDecimals (none below 0); back in the unit
    // they were entered in, they are the values entered.
    void ScaleValue(const QString& UMtxt, double FactToUM, int NoDec, int RoundDecimals = -1);
    void SetLabelPosition();
    // The pixels between the edit and its label at the design density.
    int LabelSpacing() const { return FLabelSpacing; }
    void SetLabelSpacing(int Value);
    void SetFontStyleToEditLabel(const TFontStyles& AStyle);
    void Unselect();

    void SetLangHint(const QString& Hint) override;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    void OptionsChanged(bool CheckDesignMode);
    void ShowValue(double Value, bool KeepClear);
    // Where the label belongs: right of the edit by the label spacing scaled
    // to the form's density, centred on the edit's height less a pixel.
    QPoint LabelPlace() const;
    void CheckValueOnExit();
    void RememberGivenValue(double Value);
    void Paste(QClipboard::Mode Mode);
    // True when the typed character may go in; moves an existing point to the
    // caret for a new one.
    bool AdmitChar(QChar Ch);
    void Refuse();

    TOptions FOptions;
    TEnteredValues FEntered;
    QString FUMtext;
    bool FUseZeroToSpace = false;
    bool FHasNumber = true;
    double FValAproxZero = 1e-18;
    bool FIsInInitMode = true;
    // The value last given and the text shown for it; kept only when that
    // text is the value rounded (not a limit or fallback shown instead).
    bool FHasGivenValue = false;
    double FGivenValue = 0;
    QString FGivenText;
    int FMaxLength = 24;
    int FLabelSpacing = 3;
    QPointer<QLabel> FEditLabel;
};
