/*
 * Helpers that measure, place and scroll controls directly, for forms that arrange themselves at
 * run time. They keep no state between calls and work from the geometry at the moment of the call,
 * so sizes must be settled first. The menu height and the wheel step are each split into a plain
 * calculation and a function that reads the widgets for it. The last two functions flush waiting
 * layout requests and hand a font down a widget tree.
 */
#include "UtilCompsLayout.h"

#include "FctStyle.h"
#include "FontMeasure.h"
#include "MulDiv.h"
#include "ProgramForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

int Scaled(int Value, const QWidget* Control) {
    return MulDiv(Value, ControlPixelsPerInch(Control), ProgramForm::DesignPixelsPerInch);
}

// A label held by its parent's layout is left alone by the centring below, as the layout would
// place it again.
bool InLayout(const QWidget* Control) {
    const QWidget* parent = Control->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(Control) >= 0;
}

} // namespace

void MoveEditCaretToEnd(QLineEdit* Edit) {
    Edit->setCursorPosition(1);
    Edit->setCursorPosition(static_cast<int>(Edit->text().size()));
}

void ScrollEditToStart(QLineEdit* Edit) {
    if (!Edit->text().isEmpty())
        Edit->setCursorPosition(1);
}

int GetMaxVisibleControlWidth(const QList<QWidget*>& Controls) {
    int widest = 0;
    // isHidden tests the control's own state, so controls on a form not yet shown still count.
    // Null entries are skipped.
    for (const QWidget* control : Controls)
        if (control && !control->isHidden())
            widest = std::max(widest, control->width());
    return widest;
}

int GetCheckBoxWidthForText(int PPI, const QString& Text, const QFont& Font) {
    // Only the 22 pixels are scaled; the text is measured in the font as given. At 144 pixels per
    // inch a text 80 wide gives 80 + 33 = 113.
    return TextWidthOfFont(Text, Font) + MulDiv(22, PPI, ProgramForm::DesignPixelsPerInch);
}

void PlaceControlBesideEdit(QLineEdit* Edit, QWidget* Control, int Right, int Gap) {
    // Turns the control's present right edge into a distance from the edit's left, so it must be
    // read before the control is moved.
    if (Right < 0)
        Right = Control->x() + Control->width() - Edit->x();
    const TVerticalEditSize margins = GetStyleEditMargins();
    const int top = Edit->y() + margins.MoveTop;
    const int height = Edit->height() + margins.AddHeight;
    const int gap = Scaled(Gap, Control);
    // The gap moves the left edge and is taken off the width, so the right edge does not depend on
    // it. With the edit at x 10 and 100 wide, Right 130, a gap of 4 and AddBtnLen 0, the control
    // starts at 113, is 26 wide and ends at 139.
    Control->setGeometry(Edit->x() + Edit->width() - 1 + gap, top - 1,
                         Right + margins.AddBtnLen - Edit->width() - gap, height + 2);
}

void CenterLabelsOnFocusControls(QWidget* Form) {
    for (QLabel* label : Form->findChildren<QLabel*>()) {
        const QWidget* control = label->buddy();
        // The y values are relative to each widget's parent, so the comparison and the move hold
        // for a label and buddy with the same parent.
        if (!control || InLayout(label) || label->wordWrap() || label->y() > control->y() ||
            label->height() > control->height())
            continue;
        label->move(label->x(), control->y() + (control->height() - label->height()) / 2);
    }
}

void CenterControlVertInParent(QWidget* Control, int BottomSpace) {
    if (const QWidget* parent = Control->parentWidget())
        Control->move(Control->x(), (parent->height() - BottomSpace - Control->height()) / 2 - 1);
}

void CenterCheckBoxVertInParent(QWidget* Control) {
    if (const QWidget* parent = Control->parentWidget())
        Control->move(Control->x(), (parent->height() - Control->height() - 1) / 2 - 1);
}

void CenterToolBarVertInParent(QWidget* Control) {
    // Ends 2 pixels lower than the check box version for the same sizes: in a parent 40 high, a
    // control 17 high goes to 12 here and to 10 there.
    if (const QWidget* parent = Control->parentWidget())
        Control->move(Control->x(), (parent->height() - Control->height() - 1) / 2 + 1);
}

void AlignControlVertToEdit(QWidget* Control, QWidget* Edit) {
    Control->move(Control->x(), Edit->y() + (Edit->height() - Control->height()) / 2 - 1);
}

int PopupMenuHeightOf(int MaxHeight, int MenuCheckHeight, int VisibleItems, int VisibleSeparators) {
    if (MaxHeight > 0)
        return MaxHeight;
    // nearbyint rounds halves to even in the default rounding mode.
    const int itemHeight = static_cast<int>(std::nearbyint(MenuCheckHeight * 1.4));
    return itemHeight * VisibleItems + VisibleSeparators;
}

int GetPopupMenuHeight(const QMenu* PopupMenu) {
    // QWIDGETSIZE_MAX is Qt's default maximum and means that no limit was set, passed on as 0 so
    // the height is counted from the items.
    const int maxHeight =
        PopupMenu->maximumHeight() < QWIDGETSIZE_MAX ? PopupMenu->maximumHeight() : 0;
    int items = 0;
    int separators = 0;
    for (const QAction* action : PopupMenu->actions()) {
        if (!action->isVisible())
            continue;
        // An action whose text is a lone dash counts as a separator as well, adding 1 pixel
        // instead of an item's height.
        if (action->isSeparator() || action->text() == QLatin1String("-"))
            ++separators;
        else
            ++items;
    }
    const int checkHeight = PopupMenu->style()->pixelMetric(QStyle::PM_IndicatorHeight);
    return PopupMenuHeightOf(maxHeight, checkHeight, items, separators);
}

int ScrollBoxWheelDelta(bool BarVisible, int X, int Y, int Width, int Height, int Step, bool Down) {
    if (!BarVisible || X <= 0 || Y <= 0 || X >= Width || Y >= Height)
        return 0;
    return Down ? Step : -Step;
}

void ScrollBoxUnderMouseWheelScroll(QScrollArea* ScrollBox, int X, int Y, bool Down) {
    QScrollBar* bar = ScrollBox->verticalScrollBar();
    const QPoint local = ScrollBox->mapFromGlobal(QPoint(X, Y));
    const int delta =
        ScrollBoxWheelDelta(bar->isVisible(), local.x(), local.y(), ScrollBox->width(),
                            ScrollBox->height(), Scaled(bar->singleStep(), ScrollBox), Down);
    // QScrollBar keeps the value within its range, so a step past either end stops there.
    if (delta != 0)
        bar->setValue(bar->value() + delta);
}

namespace {

// Counts the layout requests the application delivers while it lives.
class LayoutRequestCount final : public QObject {
public:
    // A filter on the application object sees the events of its widgets. It only counts and lets
    // them through, and Qt drops it when this object is destroyed.
    LayoutRequestCount() { QCoreApplication::instance()->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::LayoutRequest)
            ++Count;
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

void SettlePendingLayouts() {
    LayoutRequestCount requests;
    // One round delivers the requests of one level, which post their
    // parents' for the next; a bound keeps layouts that never agree from
    // holding the program.
    constexpr int MaxRounds = 64;
    for (int round = 0; round < MaxRounds; ++round) {
        requests.Count = 0;
        // Sends layout requests alone; input and paint events stay queued. A round that delivers
        // none means that nothing is left to settle.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (requests.Count == 0)
            break;
    }
}

void AssignFontToParentFontControls(QWidget* Control, const QFont& Font) {
    for (QWidget* child : Control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->testAttribute(Qt::WA_SetFont))
            AssignFontToParentFontControls(child, Font);
    // The test matters for the control first passed in: one with its own font keeps it, yet its
    // children without one still receive Font.
    if (!Control->testAttribute(Qt::WA_SetFont))
        Control->setFont(Font);
}
