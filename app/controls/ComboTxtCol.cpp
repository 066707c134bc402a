/*
 * Keeps each item's text colour in the item's own data and paints the drop-down list through a
 * delegate that reads it back. The delegate asks the combo for the colour and the selection
 * setting while painting, so a changed setting needs only a repaint.
 */
#include "ComboTxtCol.h"

#include "UtilWinapi.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// One past Qt::UserRole, which addItem() and itemData() use by default, so a caller's own item
// data and the colour don't overwrite each other.
constexpr int TextColorRole = Qt::UserRole + 1;

// Draws an item the standard way, then its text again in the item's colour.
class TTxtColDelegate final : public QStyledItemDelegate {
public:
    explicit TTxtColDelegate(TComboTxtCol* Combo) : QStyledItemDelegate(Combo), FCombo(Combo) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override {
        QStyledItemDelegate::paint(Painter, Option, Index);
        const bool focused =
            Option.state & QStyle::State_HasFocus || Option.state & QStyle::State_Selected;
        // With the setting off, a selected or focused item keeps the standard drawing.
        if (!FCombo->UseColorAtSelection() && focused)
            return;
        Painter->save();
        const QColor back = focused ? Option.palette.color(QPalette::Highlight)
                                    : Option.palette.color(QPalette::Base);
        // Covers the text just drawn the standard way; without this the coloured text would be
        // painted over it and the edges of both would show.
        Painter->fillRect(Option.rect, back);
        if (Index.row() >= 0) {
            Painter->setFont(Option.font);
            Painter->setPen(ColorToQColor(FCombo->GetTxtColor(Index.row())));
            Painter->setBrush(Qt::NoBrush);
            // Centres the line vertically: a 20 pixel high item with a 14 pixel font starts its
            // text 3 pixels below the top.
            const int y =
                Option.rect.top() + (Option.rect.height() - Painter->fontMetrics().height()) / 2;
            DrawTextBox(*Painter, Option.rect.left() + 2, y, Index.data().toString());
        }
        Painter->restore();
    }

private:
    TComboTxtCol* FCombo;
};

} // namespace

TComboTxtCol::TComboTxtCol(QWidget* Parent) : QComboBox(Parent) {
    FDelegate = new TTxtColDelegate(this);
    setItemDelegate(FDelegate);
}

void TComboTxtCol::SetUseColorAtSelection(bool Value) {
    FUseColorAtSelection = Value;
    view()->viewport()->update();
}

TComboTxtCol::TComboBoxStyle TComboTxtCol::Style() const {
    return FStyle;
}

// Whatever style is passed, the box goes back to a non-editable list with its own delegate, which
// also undoes a setEditable(true) or another delegate set from outside.
void TComboTxtCol::SetStyle(TComboBoxStyle Value) {
    (void)Value;
    FStyle = csOwnerDrawFixed;
    setEditable(false);
    setItemDelegate(FDelegate);
}

TColor TComboTxtCol::FontColor() const {
    return QColorToColor(palette().color(QPalette::Text));
}

TColor TComboTxtCol::GetTxtColor(int Index) const {
    if (Index < 0 || Index >= count())
        return FontColor();
    const QVariant stored = itemData(Index, TextColorRole);
    if (!stored.isValid() || stored.toUInt() == 0)
        return FontColor();
    return stored.toUInt();
}

void TComboTxtCol::SetTxtColor(int Index, TColor Value) {
    // An index without an item is ignored, so an item has to be added before its colour is set.
    if (Index < 0 || Index >= count())
        return;
    setItemData(Index, Value, TextColorRole);
}

void TComboTxtCol::SetLangHint(const QString& Hint) {
    setToolTip(Hint);
}
