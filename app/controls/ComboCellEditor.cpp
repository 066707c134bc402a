/*
 * Edits a grid cell with a combo box laid over it. TComboCellEditor holds the items, style and
 * separator and hands them to a TComboInplace, the box itself, whose list is drawn by
 * TComboItemDelegate. StartEdit fills the box and picks its start value, the box's focusInEvent
 * opens the list, and EndEdit writes the choice, or the old text after Escape, back to the cell.
 * With a separator each item is split into two columns, which ApplySeparator measures for both the
 * drawing and the width of the box.
 */
#include "ComboCellEditor.h"

#include "UtilCompCanvas.h"
#include "UtilCompSplit.h"
#include "XStringGrid.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Characters of a text measured or drawn at most: no text wider than a
// screen needs more, and a list of huge items stays quick.
constexpr qsizetype MaxMeasuredChars = 4096;

int Scaled(int Value, int PPI) {
    return ScalePixelsByPPI(Value, 96, PPI);
}

// The width of a text in a font, measured over its first characters only.
int CappedWidth(const QFontMetrics& Metrics, const QString& Text) {
    return Metrics.horizontalAdvance(Text.left(MaxMeasuredChars));
}

// The font's character height in pixels at PPI.
int FontPixelHeight(const QFont& Font, int PPI) {
    // pixelSize() is -1 for a font set in points; then 9 points at 96 pixels per inch give 9 * 96
    // / 72 = 12.
    if (Font.pixelSize() > 0)
        return Font.pixelSize();
    return static_cast<int>(std::lround(Font.pointSizeF() * PPI / 72.0));
}

// Styles without a text line, where the box can hold just a listed item.
bool IsListStyle(TComboBoxStyle Style) {
    return Style != TComboTxtCol::csDropDown && Style != TComboTxtCol::csSimple;
}

bool IsOwnerDrawn(TComboBoxStyle Style) {
    return Style == TComboTxtCol::csOwnerDrawFixed || Style == TComboTxtCol::csOwnerDrawVariable;
}

} // namespace

// Places the swatch, the text and the right column of one row. In a row at 0,0 of height 20, with
// a font height of 12, a text height of 15, 96 pixels per inch and BoxColor alone, the swatch is
// 14 by 14 at 2,3. The text then starts at X 2 + 14 + 5 + 2 = 23 and Y (20 - 15) / 2 = 2.
// FontHeight may be negative, as its absolute value is used.
TComboItemLayout LayoutComboItem(const QRect& Rect, int FontHeight, int TextHeight, int PPI,
                                 bool BoxColor, bool TxtColor, int MaxLenLeft) {
    TComboItemLayout Layout;
    int X = Rect.left();
    if (BoxColor) {
        const int Side = std::abs(FontHeight) + 2;
        Layout.Swatch =
            QRect(Rect.left() + Scaled(2, PPI),
                  Rect.top() + Rect.height() / 2 - std::abs(FontHeight) / 2 - 1, Side, Side);
        X = Layout.Swatch.left() + Side + Scaled(5, PPI);
    }
    int Y = Rect.top() + (Rect.height() - TextHeight) / 2;
    if (TxtColor) {
        X += Scaled(2, PPI);
        Y -= Scaled(1, PPI);
    }
    X += 2;
    Layout.Text = QPoint(X, Y);
    Layout.RightX = X + MaxLenLeft;
    return Layout;
}

// A colour with some channel above 192 gets a black frame. Otherwise the frame is white on a
// selected row, and elsewhere the swatch's own colour, where it can't be seen.
QColor SwatchFrameColor(const QColor& Color, bool Selected) {
    if (Color.red() > 192 || Color.green() > 192 || Color.blue() > 192)
        return Qt::black;
    return Selected ? QColor(Qt::white) : Color;
}

// "Center Left" becomes "CL"; spaces, digits and small letters drop out. A letter without case
// equals its upper form and stays.
QString UpperCaseLetters(const QString& Text) {
    QString Result;
    for (const QChar Ch : Text)
        if (Ch.isLetter() && Ch == Ch.toUpper())
            Result.append(Ch);
    return Result;
}

// ---- the item drawing ----

TComboItemDelegate::TComboItemDelegate(TComboInplace& Box, TComboCellEditor& CellEditor)
    : QStyledItemDelegate(&Box), FBox(Box), FEditor(CellEditor) {}

void TComboItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                               const QModelIndex& Index) const {
    if (!IsOwnerDrawn(FEditor.GetStyle())) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    const bool Selected = Option.state & QStyle::State_Selected;
    const TCellFormat& Format = FEditor.CellFormat();
    const int Row = Index.row();
    const QColor ItemColor = ColorToQColor(FBox.GetColor(Row));
    const QFontMetrics Metrics(Option.font);
    const int PPI = FBox.logicalDpiY();
    // The row test holds off rows beyond the split lists, which SetItems renews after it has
    // filled the box.
    const bool Split = FBox.HasSeparation() && Row < FBox.ItemsLeft().size();
    const TComboItemLayout Layout =
        LayoutComboItem(Option.rect, FontPixelHeight(Option.font, PPI), Metrics.height(), PPI,
                        Format.DrawBoxColor, Format.DrawTxtColor, Split ? FBox.MaxLenLeft() : 0);
    Painter->save();
    Painter->setClipRect(Option.rect);
    Painter->fillRect(Option.rect,
                      Option.palette.color(Selected ? QPalette::Highlight : QPalette::Base));
    if (Format.DrawBoxColor) {
        Painter->fillRect(Layout.Swatch, ItemColor);
        Painter->setPen(SwatchFrameColor(ItemColor, Selected));
        Painter->drawRect(Layout.Swatch.adjusted(0, 0, -1, -1));
    }
    QColor TextColor = Option.palette.color(QPalette::Text);
    // The later test wins: a selected row is written in white even when the text takes the item's
    // colour.
    if (Format.DrawTxtColor)
        TextColor = ItemColor;
    if (Selected)
        TextColor = Qt::white;
    Painter->setPen(TextColor);
    Painter->setFont(Option.font);
    const auto DrawAt = [&](int X, const QString& Text) {
        Painter->drawText(QRect(X, Layout.Text.y(), Option.rect.right() - X + 1, Metrics.height()),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          Text.left(MaxMeasuredChars));
    };
    if (Split) {
        DrawAt(Layout.Text.x(), FBox.ItemsLeft()[Row]);
        // The right text carries the separator as its first character, so the separators line up
        // at RightX.
        DrawAt(Layout.RightX, FBox.ItemsRight()[Row]);
    } else {
        DrawAt(Layout.Text.x(), Index.data().toString());
    }
    Painter->restore();
    // Called after restore, so the handler gets the painter without the clip, pen and font set
    // here, and draws on top.
    if (FBox.OnDrawItem)
        FBox.OnDrawItem(&FBox, *Painter, Row, QRect(Layout.Text, Option.rect.bottomRight()),
                        Option.state);
}

QSize TComboItemDelegate::sizeHint(const QStyleOptionViewItem& Option,
                                   const QModelIndex& Index) const {
    const QFontMetrics Metrics(Option.font);
    const int Height = FBox.ItemHeight() > 0 ? FBox.ItemHeight() : Metrics.height() + 4;
    return {CappedWidth(Metrics, Index.data().toString()) + 8, Height};
}

// ---- the box ----

TComboInplace::TComboInplace(QWidget* Parent, TComboCellEditor& CellEditor)
    : TInplaceControl(Parent, CellEditor), FEditor(CellEditor) {
    setFrame(false);
    // Never measured by their contents: lists of any size open quickly.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setItemDelegate(new TComboItemDelegate(*this, CellEditor));
    if (auto* List = qobject_cast<QListView*>(view()))
        List->setUniformItemSizes(true);
    // Key presses go to the view and mouse events to its viewport, so eventFilter has to watch
    // both.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        if (FEditor.OnChange)
            FEditor.OnChange(&FEditor);
    });
    hide();
}

void TComboInplace::SetSeparator(QChar Value) {
    if (Value == FSeparator)
        return;
    FSeparator = Value;
    ApplySeparator();
}

void TComboInplace::SetItems(const QStringList& Items, const QList<TColor>& Colors) {
    // The colours are taken before the comparison, since they may differ while the texts are
    // equal. Equal texts leave the items, the current index and the split as they are.
    FColors = Colors;
    bool Same = count() == Items.size();
    for (int i = 0; Same && i < count(); ++i)
        Same = itemText(i) == Items[i];
    if (Same)
        return;
    clear();
    addItems(Items);
    ApplySeparator();
}

TColor TComboInplace::GetColor(int Index) const {
    return Index >= 0 && Index < FColors.size() ? FColors[Index] : 0;
}

void TComboInplace::SetItemFont(const QFont& Font) {
    if (Font == font())
        return;
    setFont(Font);
    ApplySeparator();
}

// Splits the items and measures both columns in the current font, so it must run again when the
// items, font or separator change. Left texts 30 and 42 wide, right ones 20 and 60 and a separator
// of 5 give FMaxLenLeft 42, FWidestLeft 47 and FWidestRight 60. Without a separator FWidestLeft is
// the widest whole text and the split lists stay empty.
void TComboInplace::ApplySeparator() {
    FMaxLenLeft = 0;
    FWidestLeft = 0;
    FWidestRight = 0;
    FItemsLeft.clear();
    FItemsRight.clear();
    FHasSeparation = false;
    const QFontMetrics Metrics(font());
    if (FSeparator.isNull()) {
        for (int i = 0; i < count(); ++i)
            FWidestLeft = std::max(FWidestLeft, CappedWidth(Metrics, itemText(i)));
        return;
    }
    for (int i = 0; i < count(); ++i) {
        QString First;
        QString Second;
        SplitFirstTwoFields(itemText(i), FSeparator, First, Second);
        FMaxLenLeft = std::max(FMaxLenLeft, CappedWidth(Metrics, First));
        FWidestRight = std::max(FWidestRight, CappedWidth(Metrics, Second));
        FItemsLeft << First;
        FItemsRight << FSeparator + Second;
    }
    FWidestLeft = FMaxLenLeft + Metrics.horizontalAdvance(FSeparator);
    FHasSeparation = !FItemsLeft.isEmpty() && FItemsLeft.size() == count();
}

void TComboInplace::ExitEditing() {
    ExitCommon(currentIndex());
}

void TComboInplace::hidePopup() {
    QComboBox::hidePopup();
    if (!FEditor.StopEditAfterSelectItem || !FEditor.IsInEditMode())
        return;
    // After the list has given the box its choice.
    QTimer::singleShot(0, this, [this] {
        // Editing may have ended while the timer waited.
        if (!FEditor.IsInEditMode())
            return;
        ExitEditing();
        FocusGrid();
    });
}

bool TComboInplace::Leaves(int Key, Qt::KeyboardModifiers Shift) const {
    if (CommonLeaves(Key, Shift) || Key == Qt::Key_Escape)
        return true;
    if (Key != Qt::Key_Left && Key != Qt::Key_Right)
        return false;
    // Left and Right move the text cursor in an editable box, so there AtEdge decides; a list
    // style has no cursor, and they leave at once.
    return IsListStyle(FEditor.GetStyle()) || lineEdit() == nullptr || AtEdge(*lineEdit(), Key);
}

bool TComboInplace::eventFilter(QObject* Watched, QEvent* Event) {
    // Keys typed in the open list: the leaving keys act as in the box, Enter
    // taking the item under the list's cursor first.
    if (Watched == view() && Event->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        if (Leaves(Key->key(), Key->modifiers())) {
            if ((Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) &&
                view()->currentIndex().isValid())
                setCurrentIndex(view()->currentIndex().row());
            // The base version closes the list without the timed exit of the override above;
            // keyPressEvent does the leaving here.
            QComboBox::hidePopup();
            keyPressEvent(Key);
            return true;
        }
    }
    // A double click in the box's text or on an item of its open list.
    const bool InList = Watched == view()->viewport();
    if ((Watched == lineEdit() || InList) && Event->type() == QEvent::MouseButtonDblClick) {
        // The base class goes first, then the item is made current, so that DoubleClicked reports
        // its text.
        const bool Handled = QComboBox::eventFilter(Watched, Event);
        if (InList) {
            const QModelIndex Item =
                view()->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
            if (Item.isValid())
                setCurrentIndex(Item.row());
        }
        DoubleClicked();
        return Handled;
    }
    return QComboBox::eventFilter(Watched, Event);
}

void TComboInplace::mouseDoubleClickEvent(QMouseEvent* Event) {
    QComboBox::mouseDoubleClickEvent(Event);
    DoubleClicked();
}

void TComboInplace::DoubleClicked() {
    if (FEditor.OnDblClickCombo)
        FEditor.OnDblClickCombo(this, currentText());
}

void TComboInplace::keyPressEvent(QKeyEvent* Event) {
    const bool Leaving = Leaves(Event->key(), Event->modifiers());
    // Escape leaving cancels: the mark holds while the exit runs.
    FEscapeIsUsed = Leaving && Event->key() == Qt::Key_Escape;
    TKeyRules Rules;
    Rules.DropCodes = false;
    KeyPress(Event, Leaving, currentText(), Rules,
             [this](QKeyEvent* Key) { QComboBox::keyPressEvent(Key); });
    // EndEdit reads this mark to choose between the box's text and the old one, so it must not
    // outlast the key.
    FEscapeIsUsed = false;
}

void TComboInplace::focusInEvent(QFocusEvent* Event) {
    QComboBox::focusInEvent(Event);
    if (IsPassingFocus(Event) || !FEditor.IsInEditMode())
        return;
    QString Text;
    if (EnterEditing(currentIndex(), Text)) {
        setCurrentText(Text);
        if (lineEdit() != nullptr)
            lineEdit()->selectAll();
    }
    // The list must be open before the search, which does nothing while the view is hidden.
    showPopup();
    SearchOnFromTypedStart();
}

void TComboInplace::SearchOnFromTypedStart() {
    // The exchange empties FTypedStart, so the character typed in the cell serves one search at
    // most.
    const QString Typed = std::exchange(FTypedStart, QString());
    if (Typed.isEmpty() || lineEdit() != nullptr || !view()->isVisible() ||
        !currentText().startsWith(Typed, Qt::CaseInsensitive))
        return;
    // A new search starts after the list's current item: from the one before
    // the picked item it finds that item again.
    const int Picked = currentIndex();
    // With item 5 picked the cursor goes to 4; with the first item picked it is cleared and the
    // search starts at the top.
    view()->setCurrentIndex(Picked > 0 ? model()->index(Picked - 1, modelColumn()) : QModelIndex());
    view()->keyboardSearch(Typed);
}

// ---- the editor ----

TComboCellEditor::TComboCellEditor(QObject* Owner, const QString& Name)
    : TMetaCellEditor(Owner, Name) {}

bool TComboCellEditor::AcceptsSelectionText(const QString& Value) const {
    return !IsListStyle(FStyle) || FindIndex(Value) >= 0;
}

// The cast relies on Link holding a box made by CreateEditor. The result may be null, which the
// setters test for.
TComboInplace* TComboCellEditor::Inplace() const {
    return static_cast<TComboInplace*>(Link());
}

TInplaceLink* TComboCellEditor::CreateEditor(QWidget* Parent) {
    auto* Box = new TComboInplace(Parent, *this);
    Box->setMaxVisibleItems(FDropDownCount);
    Box->setEditable(!IsListStyle(FStyle));
    if (Box->lineEdit() != nullptr)
        Box->lineEdit()->installEventFilter(Box);
    Box->SetSeparator(FSeparatorChar);
    return Box;
}

void TComboCellEditor::SetDropDownCount(int Value) {
    FDropDownCount = Value;
    if (Inplace() != nullptr)
        Inplace()->setMaxVisibleItems(Value);
}

void TComboCellEditor::SetStyle(TComboBoxStyle Value) {
    FStyle = Value;
    if (Value != TComboTxtCol::csOwnerDrawFixed)
        FSeparatorChar = QChar();
    TComboInplace* Box = Inplace();
    if (Box == nullptr)
        return;
    Box->setEditable(!IsListStyle(Value));
    // Turning the box editable creates a new line edit, which needs the filter that catches double
    // clicks in the text.
    if (Box->lineEdit() != nullptr)
        Box->lineEdit()->installEventFilter(Box);
    Box->SetSeparator(FSeparatorChar);
    if (Value == TComboTxtCol::csOwnerDrawFixed && Grid() != nullptr)
        Box->SetItemHeight(Grid()->DefaultRowHeight());
}

void TComboCellEditor::SetSeparatorChar(QChar Value) {
    FSeparatorChar = Value;
    // FSeparatorChar is set before SetStyle, which keeps it for this style and passes it to the
    // box. Clearing the separator leaves the style as it is.
    if (!Value.isNull())
        SetStyle(TComboTxtCol::csOwnerDrawFixed);
    else if (Inplace() != nullptr)
        Inplace()->SetSeparator(Value);
}

void TComboCellEditor::SetItems(const QStringList& Items, const QList<TColor>& Colors) {
    FItems = Items;
    FColors = Colors;
    if (Inplace() != nullptr)
        Inplace()->SetItems(FItems, FColors);
}

TColor TComboCellEditor::ItemColor(int Index) const {
    return Index >= 0 && Index < FColors.size() ? FColors[Index] : 0;
}

int TComboCellEditor::FindIndex(const QString& Value) const {
    if (!AddOnlyUpperCase)
        return static_cast<int>(FItems.indexOf(Value));
    // Value is the short form that EndEdit stores, so it is compared with each item's capitals.
    // "Center Left" and "Cyan Light" both give "CL", and the first one listed is found.
    for (qsizetype i = 0; i < FItems.size(); ++i)
        if (UpperCaseLetters(FItems[i]) == Value)
            return static_cast<int>(i);
    return -1;
}

void TComboCellEditor::StartEdit() {
    EnsureEditor();
    TComboInplace* Box = Inplace();
    FIsInEditMode = true;
    FStartEditText = CurrentCellText();
    Box->SetItemFont(Font());
    Box->SetItems(FItems, FColors);
    if (FStyle == TComboTxtCol::csOwnerDrawFixed) {
        // The platform's rule: |2 × (negative character height) + points|,
        // 15 for a 9-point font 12 pixels high.
        const int PPI = Grid()->PPI();
        const int Pixels = FontPixelHeight(Font(), PPI);
        const int Points = Font().pointSize() > 0 ? Font().pointSize() : Pixels * 72 / PPI;
        Box->SetItemHeight(std::abs(-2 * Pixels + Points));
    }
    Box->SetSeparator(FSeparatorChar);
    TXStringGridCore* Core = Grid();
    if (Core->LastChar.isNull()) {
        SelectStartText();
        return;
    }
    // The typed character: the text of an editable box, else the first item
    // it starts.
    const QString Typed(Core->LastChar);
    Core->LastChar = QChar();
    Box->SetTypedStart(Typed);
    if (Box->lineEdit() != nullptr) {
        Box->setEditText(Typed);
        Box->lineEdit()->deselect();
        return;
    }
    const auto Found = std::find_if(FItems.cbegin(), FItems.cend(), [&](const QString& Item) {
        return Item.startsWith(Typed, Qt::CaseInsensitive);
    });
    // The box and FItems hold the same texts here, so a position in one is an index in the other.
    // When no item starts with the character, the box keeps its current item.
    if (Found != FItems.cend())
        Box->setCurrentIndex(static_cast<int>(Found - FItems.cbegin()));
}

void TComboCellEditor::SelectStartText() {
    TComboInplace* Box = Inplace();
    if (FStyle == TComboTxtCol::csDropDown) {
        Box->setEditText(FStartEditText);
    } else if (FStyle == TComboTxtCol::csDropDownList || FStyle == TComboTxtCol::csOwnerDrawFixed) {
        // An empty cell starts at the first item. A text that FindIndex doesn't know gives -1,
        // which clears the choice, and DefaultText is then tried.
        Box->setCurrentIndex(FStartEditText.isEmpty() ? 0 : FindIndex(FStartEditText));
    }
    if (Box->currentText().isEmpty())
        Box->setCurrentText(DefaultText);
}

void TComboCellEditor::EndEdit() {
    // Cleared before the test for a box, so a timer still waiting from hidePopup finds the editing
    // over and does nothing.
    FIsInEditMode = false;
    TComboInplace* Box = Inplace();
    if (Box == nullptr || Grid() == nullptr)
        return;
    QString Value = Box->currentText();
    if (AddOnlyUpperCase && !Value.isEmpty())
        Value = UpperCaseLetters(Value);
    SetCellText(Box->EscapeIsUsed() ? FStartEditText : Value);
    // Written last, so in a locked column the value from entering replaces whatever was written
    // above.
    if (CurrentColumnLocked())
        SetCellText(Box->ValueOnEnter());
}

void TComboCellEditor::Draw(const QRect& Rect) {
    TComboInplace* Box = Inplace();
    if (Box == nullptr)
        return;
    QRect Place = Rect;
    // A row 30 high and a box that asks for 22 leave (30 - 22) / 2 = 4 pixels above it when
    // centred. A lower row cuts the box to its own height.
    const int Height = std::min(Box->sizeHint().height(), Rect.height());
    if (VertAlign == vaCenter)
        Place.moveTop(Rect.top() + (Rect.height() - Height) / 2);
    else if (VertAlign == vaBottom)
        Place.moveTop(Rect.top() + Rect.height() - Height);
    Place.setHeight(Height);
    if (DropDownStyle == dsAuto && !FItems.isEmpty()) {
        const int Left = Box->WidestLeft();
        const int Right = Box->HasSeparation() ? Box->WidestRight() : 0;
        const int Screen = Box->screen() != nullptr ? Box->screen()->geometry().width() : 0;
        // Columns of 47 and 60 with 7 more at 96 pixels per inch need 114, so in a cell 80 wide
        // the box grows to 114. The screen's width limits the growth, but the box stays at least
        // as wide as the cell.
        int Width = std::max(Rect.width(), Left + Right + Scaled(7, Grid()->PPI()));
        if (Screen > 0)
            Width = std::max(Rect.width(), std::min(Width, Screen));
        // Centred, that box moves by (80 - 114) / 2 = -17 and juts out 17 pixels on each side;
        // right-aligned, it grows to the left. The move comes before setWidth, which keeps the
        // left edge.
        if (HorizAlign == haCenter)
            Place.moveLeft(Rect.left() + (Rect.width() - Width) / 2);
        else if (HorizAlign == haRight)
            Place.moveLeft(Rect.left() + Rect.width() - Width);
        Place.setWidth(Width);
    }
    TMetaCellEditor::Draw(Place);
}
