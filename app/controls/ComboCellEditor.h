#pragma once

#include "ColorValues.h"
#include "ComboTxtCol.h"
#include "MetaCellEditor.h"

#include <QComboBox>
#include <QStyle>
#include <QStyledItemDelegate>

class TComboCellEditor;

enum THorizAlign { haLeft, haCenter, haRight };
enum TVertAlign { vaTop, vaCenter, vaBottom };
enum TDropDownStyle { dsFixed, dsAuto };
using TComboBoxStyle = TComboTxtCol::TComboBoxStyle;

// Where an item of the drop-down list is drawn inside its rectangle: the
// colour swatch (empty without one), the start of the text and the start of
// the right part of a split item, so that the separators of all items line up.
struct TComboItemLayout {
    QRect Swatch;
    QPoint Text;
    int RightX = 0;
};
// FontHeight: the font's character height in pixels; TextHeight: the height
// of a text line; PPI: the list's pixels per inch; MaxLenLeft: the widest left
// part of the split items.
TComboItemLayout LayoutComboItem(const QRect& Rect, int FontHeight, int TextHeight, int PPI,
                                 bool BoxColor, bool TxtColor, int MaxLenLeft);
// The frame of a colour swatch: black around a light colour, white around a
// selected dark one, else the colour itself.
QColor SwatchFrameColor(const QColor& Color, bool Selected);
// The letters of Text that are their own upper case, in order ("CNT-M3D" →
// "CNTMD").
QString UpperCaseLetters(const QString& Text);

// A hook after an owner-drawn item of the list is drawn: Rect is the item's
// rectangle from where its text starts, Canvas the list's painter.
using TDrawItemEvent = std::function<void(QObject* Control, QPainter& Canvas, int Index,
                                          const QRect& Rect, QStyle::State State)>;

// The drop-down box over a cell: it opens its list on entry, can show items
// split at a separator in two aligned columns, colour swatches or coloured
// texts. Keys typed while the list is open reach the same leaving rules.
class TComboInplace : public TInplaceControl<QComboBox> {
    Q_OBJECT
public:
    TComboInplace(QWidget* Parent, TComboCellEditor& CellEditor);

    QChar Separator() const { return FSeparator; }
    void SetSeparator(QChar Value);
    // Takes the items (and their colours); they are split again when they
    // differ from the box's.
    void SetItems(const QStringList& Items, const QList<TColor>& Colors);
    TColor GetColor(int Index) const;
    bool EscapeIsUsed() const { return FEscapeIsUsed; }
    bool HasSeparation() const { return FHasSeparation; }
    int MaxLenLeft() const { return FMaxLenLeft; }
    // The widest item (a split one: its left part and the separator) and
    // the widest second field, measured when the items, separator or font
    // change.
    int WidestLeft() const { return FWidestLeft; }
    int WidestRight() const { return FWidestRight; }
    // Takes the font, measuring the items again when it differs.
    void SetItemFont(const QFont& Font);
    const QStringList& ItemsLeft() const { return FItemsLeft; }
    const QStringList& ItemsRight() const { return FItemsRight; }
    // The item height of the owner-drawn styles; 0 for the style's own.
    void SetItemHeight(int Value) { FItemHeight = Value; }
    int ItemHeight() const { return FItemHeight; }
    QString ValueOnEnter() const { return FValueOnEnter; }
    // The character typed to start the edit, which the list's search goes on
    // from once it opens.
    void SetTypedStart(const QString& Typed) { FTypedStart = Typed; }
    TDrawItemEvent OnDrawItem;

    void ExitEditing() override;
    void hidePopup() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    void DoubleClicked();
    bool Leaves(int Key, Qt::KeyboardModifiers Shift) const;
    // Splits the items at the separator (SplitFirstTwoFields) and measures
    // them.
    void ApplySeparator();
    // The open list's search started with the typed character, on the item
    // it picked: the keys typed next go on with it ("L", "e", "v").
    void SearchOnFromTypedStart();

    TComboCellEditor& FEditor;
    bool FEscapeIsUsed = false;
    bool FHasSeparation = false;
    QChar FSeparator;
    int FMaxLenLeft = 0;
    int FWidestLeft = 0;
    int FWidestRight = 0;
    int FItemHeight = 0;
    QStringList FItemsLeft;
    QStringList FItemsRight;
    QList<TColor> FColors;
    QString FTypedStart;
};

// Draws the items of the owner-drawn styles: swatch, coloured text and the
// two columns of split items; the others the standard way.
class TComboItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TComboItemDelegate(TComboInplace& Box, TComboCellEditor& CellEditor);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    TComboInplace& FBox;
    TComboCellEditor& FEditor;
};

// The drop-down editor of a column: the value is picked from Items (or typed
// in the csDropDown style). Escape restores the cell's text at start; a
// locked column keeps its value.
class TComboCellEditor : public TMetaCellEditor {
    Q_OBJECT
public:
    explicit TComboCellEditor(QObject* Owner = nullptr, const QString& Name = QString());

    bool AddOnlyUpperCase = false;
    TDropDownStyle DropDownStyle = dsFixed;
    bool StopEditAfterSelectItem = false;
    TVertAlign VertAlign = vaCenter;
    THorizAlign HorizAlign = haLeft;
    std::function<void(QObject* Sender)> OnChange;

    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    virtual TComboBoxStyle GetStyle() const { return FStyle; }
    virtual void SetStyle(TComboBoxStyle Value);
    QChar SeparatorChar() const { return FSeparatorChar; }
    void SetSeparatorChar(QChar Value);
    const QStringList& Items() const { return FItems; }
    // The items with the colour of each (none: 0 for every item).
    void SetItems(const QStringList& Items, const QList<TColor>& Colors = {});
    TColor ItemColor(int Index) const;

    const QStringList* DropDownItems() const override { return &FItems; }
    int FindIndex(const QString& Value) const override;
    // A text written into a selection: any text while the value may be
    // typed, else one of the items.
    bool AcceptsSelectionText(const QString& Value) const override;

    TComboInplace* Inplace() const;
    void StartEdit() override;
    void EndEdit() override;
    void Draw(const QRect& Rect) override;

protected:
    TInplaceLink* CreateEditor(QWidget* Parent) override;

private:
    void SelectStartText();

    int FDropDownCount = 8;
    TComboBoxStyle FStyle = TComboTxtCol::csDropDown;
    QChar FSeparatorChar;
    QStringList FItems;
    QList<TColor> FColors;
    QString FStartEditText;
};
