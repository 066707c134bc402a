/*
 * Draws a push button as a bevel, an optional image and a caption, and works out the size they
 * need together. The setters store a value and then ask for a new layout and a repaint; those that
 * can change the room taken beside the caption first call ImagesChanged, so a derived class can
 * refit its text. Painting starts in PaintFace, which draws the bevel and arrow and returns the
 * area left for image and caption. SplitWidth feeds both sizeHint and PaintFace, so the width
 * asked for matches the width drawn.
 */
#include "ProgramButton.h"

#include "MulDiv.h"
#include "ProgramForm.h"
#include "UtilImg.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int DesignSplitWidth = 17;

} // namespace

TButton::TButton(QWidget* Parent) : QPushButton(Parent) {}

// The list is kept as a plain pointer that later size and paint calls read, so it must outlive the
// button or be replaced first; null means no image.
void TButton::SetImages(const TVirtualImageList* Value) {
    FImages = Value;
    ImagesChanged();
    updateGeometry();
    update();
}

void TButton::SetImageIndex(int Value) {
    FImageIndex = Value;
    ImagesChanged();
    updateGeometry();
    update();
}

void TButton::SetImageMargins(const TImageMargins& Value) {
    FImageMargins = Value;
    ImagesChanged();
    updateGeometry();
    update();
}

void TButton::SetImageAlignment(TImageAlignment Value) {
    FImageAlignment = Value;
    updateGeometry();
    update();
}

void TButton::SetStyle(TButtonStyle Value) {
    FStyle = Value;
    ImagesChanged();
    updateGeometry();
    update();
}

// Guards each read of the list: the default index -1, or one past the end, counts as no image.
bool TButton::HasImage() const {
    return FImages && FImageIndex >= 0 && FImageIndex < FImages->Count();
}

int TButton::SplitWidth() const {
    if (FStyle != TButtonStyle::bsSplitButton)
        return 0;
    return MulDiv(DesignSplitWidth, ControlPixelsPerInch(this), ProgramForm::DesignPixelsPerInch);
}

QSize TButton::sizeHint() const {
    QSize Hint = QPushButton::sizeHint();
    if (HasImage()) {
        switch (FImageAlignment) {
        case TImageAlignment::iaLeft:
        case TImageAlignment::iaRight:
            Hint.rwidth() += FImages->Width + FImageMargins.Left + FImageMargins.Right;
            Hint.setHeight(std::max(Hint.height(), FImages->Height));
            break;
        case TImageAlignment::iaTop:
        case TImageAlignment::iaBottom:
            Hint.rheight() += FImages->Height + FImageMargins.Top + FImageMargins.Bottom;
            break;
        case TImageAlignment::iaCenter:
            // A centred image shares its place with the caption, so the hint grows to the larger
            // of the two instead of their sum.
            Hint = Hint.expandedTo(QSize(FImages->Width, FImages->Height));
            break;
        }
    }
    Hint.rwidth() += SplitWidth();
    return Hint;
}

QRect TButton::PaintFace(QStylePainter& Painter) {
    QStyleOptionButton Option;
    initStyleOption(&Option);
    Option.text.clear();
    Option.icon = QIcon();
    Painter.drawControl(QStyle::CE_PushButtonBevel, Option);
    QRect Area = rect();
    if (const int Split = SplitWidth(); Split > 0) {
        QStyleOption Arrow(Option);
        // QRect::right() is the last pixel inside, hence the + 1: with a width of 100 and a split
        // of 17 the arrow covers 83 to 99 and the returned area ends at 82.
        Arrow.rect = QRect(Area.right() - Split + 1, Area.top(), Split, Area.height());
        Painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, Arrow);
        Area.setRight(Area.right() - Split);
    }
    return Area;
}

void TButton::paintEvent(QPaintEvent*) {
    QStylePainter Painter(this);
    const QRect Area = PaintFace(Painter);
    QRect TextArea = Area;
    if (HasImage()) {
        const QImage Image = FImages->Image(FImageIndex);
        const QSize Size(FImages->Width, FImages->Height);
        // Starts centred on both axes; each case below replaces only the coordinate along its own
        // edge.
        QPoint At(Area.left() + (Area.width() - Size.width()) / 2,
                  Area.top() + (Area.height() - Size.height()) / 2);
        switch (FImageAlignment) {
        case TImageAlignment::iaLeft:
            At.setX(Area.left() + FImageMargins.Left);
            TextArea.setLeft(At.x() + Size.width() + FImageMargins.Right);
            break;
        case TImageAlignment::iaRight:
            // With Area.right() 99, margins of 4 and an image 16 wide, the image covers 80 to 95
            // and the text ends at 75.
            At.setX(Area.right() + 1 - FImageMargins.Right - Size.width());
            TextArea.setRight(At.x() - FImageMargins.Left - 1);
            break;
        case TImageAlignment::iaTop:
            At.setY(Area.top() + FImageMargins.Top);
            TextArea.setTop(At.y() + Size.height() + FImageMargins.Bottom);
            break;
        case TImageAlignment::iaBottom:
            At.setY(Area.bottom() + 1 - FImageMargins.Bottom - Size.height());
            TextArea.setBottom(At.y() - FImageMargins.Top - 1);
            break;
        case TImageAlignment::iaCenter:
            break;
        }
        Painter.drawImage(At, Image);
    }
    Painter.drawItemText(TextArea, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                         text(), QPalette::ButtonText);
}

void SetButtonImageMargin(const QList<TButton*>& LstButton, int ImgLeftMargin, int ImgRightMargin) {
    for (TButton* Button : LstButton) {
        if (!Button || Button->ImageAlignment() == TImageAlignment::iaCenter)
            continue;
        const int PPI = ControlPixelsPerInch(Button);
        // Works on a copy of the current margins so that Top and Bottom keep their values.
        TImageMargins Margins = Button->ImageMargins();
        Margins.Left = MulDiv(ImgLeftMargin, PPI, ProgramForm::DesignPixelsPerInch);
        Margins.Right = MulDiv(ImgRightMargin, PPI, ProgramForm::DesignPixelsPerInch);
        Button->SetImageMargins(Margins);
    }
}
