#pragma once

#include "MetaCellEditor.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <cstdint>

class TUpDownCellEditor;

// The up-down pair's range, step and position.
struct TInplaceUpDown {
    std::int16_t Min = 0;
    std::int16_t Max = 10;
    std::int32_t Increment = 1;
    int Position = 0;
};
enum TUDBtnType { btNext, btPrev };

// The up-down editor's in-place control: an edit with the up-down buttons at
// its right end. It never clamps nor refuses a text: any text stays until a
// step; a step that would pass a bound is not taken; a text that is no
// integer steps from 0. Up and Down step instead of leaving.
class TUpDownInplace : public TInplaceControl<QAbstractSpinBox> {
    Q_OBJECT
public:
    TUpDownInplace(QWidget* Parent, TUpDownCellEditor& CellEditor);

    TInplaceUpDown& UpDown() { return FUpDown; }
    const TInplaceUpDown& UpDown() const { return FUpDown; }
    // The buttons' rectangle, in the control's coordinates.
    QRect UpDownRect() const;
    QLineEdit* Edit() const { return lineEdit(); }
    QString Text() const { return lineEdit()->text(); }
    void SetText(const QString& Value) { lineEdit()->setText(Value); }
    // One step of the buttons or the arrow keys.
    void Step(TUDBtnType Button);

    void ExitEditing() override;
    void stepBy(int Steps) override;
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
    void fixup(QString&) const override {}

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    TUpDownCellEditor& FEditor;
    TInplaceUpDown FUpDown;
};

// The editor of a small integer with an up-down pair at the cell's right end.
class TUpDownCellEditor : public TMetaCellEditor {
    Q_OBJECT
public:
    explicit TUpDownCellEditor(QObject* Owner = nullptr, const QString& Name = QString());

    std::int16_t Min() const { return FRange.Min; }
    void SetMin(std::int16_t Value);
    std::int16_t Max() const { return FRange.Max; }
    void SetMax(std::int16_t Value);
    std::int32_t Increment() const { return FRange.Increment; }
    void SetIncrement(std::int32_t Value);

    // A text written into a selection: an integer within Min and Max (any
    // integer while the two are equal).
    bool AcceptsSelectionText(const QString& Value) const override;

    TUpDownInplace* Inplace() const;
    void StartEdit() override;
    void EndEdit() override;
    void Draw(const QRect& Rect) override;

protected:
    TInplaceLink* CreateEditor(QWidget* Parent) override;

private:
    // Min, Max and Increment (the position lives in the control).
    TInplaceUpDown FRange;
};

// The integer of a text, 0 when it is none.
int UpDownValue(const QString& Text);
