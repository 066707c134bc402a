/*
 * Draws a foldable legend and keeps its parts in proportion to the screen's density. The
 * constructor stacks a title bar and a panel of five rows, a drawn symbol beside a label in each;
 * FFold holds the fold state and gives the matching height and icon. Changes to the fold, the
 * fifth line or the icon list end in UpdateMinimizeState, which sizes the parts and calls
 * PlacePanels; a resize needs only PlacePanels. The frame has no layout of its own, so the two
 * panels stand where PlacePanels puts them.
 */
#include "FrameLegenda.h"

#include "DataModuleSRN.h"
#include "FormBuilder.h"
#include "MulDiv.h"
#include "ProgramForm.h"
#include "UtilImg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// One sample beside an explanation line, drawn at the widget's density.
class TLegendSymbol : public QWidget {
public:
    // The order is that of the rows: the constructor casts the row index to a Kind, and InfoTexts
    // and SymbolNames use the same index. Reordering one means reordering all three.
    enum Kind { PrintLimit, Frame, PrintDirection, InsertionPoint, TitleBlockSpace };

    TLegendSymbol(Kind kind, QWidget* parent) : QWidget(parent), FKind(kind) {
        // Lets a click on a sample pass through to the widgets below it, so that it reaches the
        // frame and folds the legend.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void Rescale(int ppi) {
        FPpi = ppi;
        // The design size is 34 by 18 at 96 pixels per inch; at 144 it becomes 51 by 27.
        setFixedSize(MulDiv(34, ppi, 96), MulDiv(18, ppi, 96));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Turns design pixels into fractional widget pixels, so s(16) is 16 at 96 pixels per inch
        // and 24 at 144.
        const auto s = [this](double pixels) { return pixels * FPpi / 96.0; };
        const double midY = height() / 2.0;
        switch (FKind) {
        case PrintLimit: {
            // The pen width is a plain 1, not s(1): the dotted line stays one pixel thick while
            // the sample grows.
            QPen pen(Qt::red, 1, Qt::DotLine);
            painter.setPen(pen);
            painter.drawLine(QPointF(0, midY), QPointF(width(), midY));
            break;
        }
        case Frame:
            painter.fillRect(QRectF(0, midY - s(1), width(), s(2)), Qt::black);
            break;
        case PrintDirection: {
            // An arrow pointing right, 16 pixels square.
            painter.setRenderHint(QPainter::Antialiasing);
            // Starting at 9 centres the 16 pixel box in the 34 pixel width: 9 + 16 + 9.
            const QRectF box(s(9), midY - s(8), s(16), s(16));
            painter.setPen(QPen(Qt::darkBlue, s(1.5)));
            painter.drawLine(QPointF(box.left() + s(2), box.center().y()),
                             QPointF(box.right() - s(2), box.center().y()));
            QPainterPath head;
            // At design size the box ends at x 25, so the tip lies at 24 and the base of the head
            // at 18. The shaft stops at 23, inside the head, and its blunt end does not show
            // beyond the tip.
            head.moveTo(box.right() - s(1), box.center().y());
            head.lineTo(box.right() - s(7), box.center().y() - s(5));
            head.lineTo(box.right() - s(7), box.center().y() + s(5));
            head.closeSubpath();
            painter.fillPath(head, Qt::darkBlue);
            break;
        }
        case InsertionPoint: {
            // A cross in a circle, 12 pixels square.
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF box(s(11), midY - s(6), s(12), s(12));
            painter.setPen(QPen(Qt::red, s(1)));
            // The circle is drawn 2 pixels inside the box and is 8 across, while the cross runs
            // the full 12, so its arms stick out by 2 on each side.
            painter.drawEllipse(box.adjusted(s(2), s(2), -s(2), -s(2)));
            painter.drawLine(QPointF(box.left(), box.center().y()),
                             QPointF(box.right(), box.center().y()));
            painter.drawLine(QPointF(box.center().x(), box.top()),
                             QPointF(box.center().x(), box.bottom()));
            break;
        }
        case TitleBlockSpace: {
            // 25 wide from 4.5 ends at 29.5, which leaves 4.5 on the right as well.
            const QRectF box(s(4.5), midY - s(8), s(25), s(16));
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
            painter.drawRect(box);
            break;
        }
        }
    }

private:
    Kind FKind;
    int FPpi = 96;
};

namespace {

// Sizes in pixels at 96 per inch; UpdateMinimizeState and PlacePanels scale them.
constexpr int DesignWidth = 177;
constexpr int TitleBarDesignHeight = 20;
constexpr int InfoLabelDesignWidth = 129;
const char* const InfoTexts[] = {"Limita spatiului de printare", "Chenar", "Directie de printare",
                                 "Punct de insertie cartus", "Spatiu utilizat pentru cartus"};
const char* const SymbolNames[] = {"ShapeLeg1", "ShapeLeg2", "ImageLeg1", "ImageLeg2", "ShapeLeg3"};

} // namespace

TFrameLegenda::TFrameLegenda(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FrameLegenda"));
    const FormBuilder make(this);
    FPanelLegTop = make.make<QFrame>("PanelLegTop");
    // Without this a plain child frame does not paint its palette's Window colour, and the title
    // colour set below would not be seen.
    FPanelLegTop->setAutoFillBackground(true);
    QPalette titlePalette = FPanelLegTop->palette();
    titlePalette.setColor(QPalette::Window, QColor(0xE1, 0xE6, 0xF0));
    titlePalette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    FPanelLegTop->setPalette(titlePalette);
    auto* titleLayout = new QHBoxLayout(FPanelLegTop);
    titleLayout->setContentsMargins(4, 0, 4, 0);
    FLabelLegTextAnt =
        make.in(FPanelLegTop).make<QLabel>("LabelLegTextAnt", QStringLiteral("Legenda"));
    titleLayout->addWidget(FLabelLegTextAnt, 1);
    FImageLegTop = make.in(FPanelLegTop).make<QLabel>("ImageLegTop");
    titleLayout->addWidget(FImageLegTop);

    FPanelLeg = make.make<QFrame>("PanelLeg");
    FPanelLeg->setFrameShape(QFrame::Panel);
    FPanelLeg->setFrameShadow(QFrame::Sunken);
    FPanelLeg->setAutoFillBackground(true);
    QPalette legendPalette = FPanelLeg->palette();
    legendPalette.setColor(QPalette::Window, Qt::white);
    legendPalette.setColor(QPalette::WindowText, Qt::black);
    FPanelLeg->setPalette(legendPalette);
    auto* lines = new QGridLayout(FPanelLeg);
    lines->setContentsMargins(2, 4, 4, 4);
    lines->setHorizontalSpacing(4);
    lines->setVerticalSpacing(2);
    for (int i = 0; i < 5; ++i) {
        FSymbols[i] = new TLegendSymbol(TLegendSymbol::Kind(i), FPanelLeg);
        FSymbols[i]->setObjectName(QString::fromLatin1(SymbolNames[i]));
        // The temporary byte array lives until the end of the whole statement, so the pointer
        // holds for the call. The names run from LabelLegTextInfo1 to LabelLegTextInfo5.
        FInfoLabels[i] = make.in(FPanelLeg).make<QLabel>(
            ("LabelLegTextInfo" + QByteArray::number(i + 1)).constData(),
            QString::fromLatin1(InfoTexts[i]));
        FInfoLabels[i]->setWordWrap(true);
        lines->addWidget(FSymbols[i], i, 0, Qt::AlignVCenter);
        lines->addWidget(FInfoLabels[i], i, 1, Qt::AlignVCenter);
    }
    lines->setColumnStretch(1, 1);
    // Row 5 is empty and lies below the last line; it takes the spare height and keeps the lines
    // together at the top.
    lines->setRowStretch(5, 1);
    FDefaultIcons = LegendTitleIcons();
    // An empty list leaves the pointer null, and the title then shows a transparent icon.
    if (FDefaultIcons.Count() > 0)
        FImageListLegTop = &FDefaultIcons;
    UpdateMinimizeState();
}

void TFrameLegenda::SetExpanded(bool value) {
    FFold.SetExpanded(value);
    UpdateMinimizeState();
}

void TFrameLegenda::SetLegTextAnt(const QString& text) {
    FLabelLegTextAnt->setText(text);
}

void TFrameLegenda::SetLegTextInfo(int line, const QString& text) {
    if (line >= 1 && line <= 5)
        FInfoLabels[line - 1]->setText(text);
}

void TFrameLegenda::SetVisibleInfo5(bool visible) {
    FInfo5Visible = visible;
    FSymbols[4]->setVisible(visible);
    FInfoLabels[4]->setVisible(visible);
    UpdateMinimizeState();
}

void TFrameLegenda::SetImageListLagTop(const TVirtualImageList* images) {
    if (!images)
        return;
    // Only the pointer is kept, so the list must live as long as the legend uses it.
    FImageListLegTop = images;
    UpdateMinimizeState();
}

void TFrameLegenda::ForceMinimize() {
    if (FFold.ForceCollapse())
        UpdateMinimizeState();
}

void TFrameLegenda::SetFontName(const QString& name) {
    QFont font = this->font();
    font.setFamily(name);
    setFont(font);
    for (QLabel* label : FInfoLabels)
        label->setFont(font);
    FLabelLegTextAnt->setFont(font);
}

void TFrameLegenda::UpdateMinimizeState() {
    const int ppi = ControlPixelsPerInch(this);
    const int iconSide = MulDiv(16, ppi, 96);
    QPixmap icon(iconSide, iconSide);
    icon.fill(Qt::transparent);
    // The index is checked against the count, so a list too short for the fold state leaves the
    // transparent square instead of reading past its end.
    if (FImageListLegTop && FFold.TitleIcon() < FImageListLegTop->Count())
        icon = QPixmap::fromImage(FImageListLegTop->Image(FFold.TitleIcon()))
                   .scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    FImageLegTop->setPixmap(icon);
    for (int i = 0; i < 5; ++i) {
        FSymbols[i]->Rescale(ppi);
        FInfoLabels[i]->setFixedWidth(MulDiv(InfoLabelDesignWidth, ppi, 96));
    }
    setMinimumWidth(MulDiv(DesignWidth, ppi, 96));
    setFixedHeight(FFold.Height(ppi, FInfo5Visible));
    // Called explicitly because setFixedHeight brings a resize event only when the size really
    // changes; hiding the fifth line of a folded legend, for one, alters the lower panel alone.
    PlacePanels();
    FPanelLeg->raise();
}

void TFrameLegenda::PlacePanels() {
    const int ppi = ControlPixelsPerInch(this);
    const int titleHeight = MulDiv(TitleBarDesignHeight, ppi, 96);
    FPanelLegTop->setGeometry(0, 0, width(), titleHeight);
    // The lower panel has its unfolded height even while the legend is folded; the frame's smaller
    // fixed height cuts it off from view. The lower bound of 0 rules out a negative height.
    FPanelLeg->setGeometry(0, titleHeight, width(),
                           std::max(0, LegendExpandedHeight(ppi, FInfo5Visible) - titleHeight));
}

void TFrameLegenda::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        FFold.Flip();
        UpdateMinimizeState();
    }
    // Other buttons are accepted too, without effect, so the press does not travel on to the
    // parent.
    event->accept();
}

void TFrameLegenda::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    PlacePanels();
}

TVirtualImageList LegendTitleIcons() {
    TVirtualImageList icons;
    if (const TDataModuleSRN* module = DataModuleSRN()) {
        icons.ImageCollection = &module->ImageCollect_LT;
        // The order matters: the fold state's icon number is used as the index into this list.
        icons.Add(QStringLiteral("ItemMoveDown"));
        icons.Add(QStringLiteral("ItemMoveUp"));
    }
    return icons;
}

void ForceMinimizeLegends(const QWidget* parent) {
    // The search covers nested children as well as direct ones; a null parent folds nothing.
    if (parent)
        for (TFrameLegenda* legend : parent->findChildren<TFrameLegenda*>())
            legend->ForceMinimize();
}
