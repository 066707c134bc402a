/*
 * Fills a combo box with fonts and draws each with a picture of its kind, both in the closed box
 * and in the list. Fill and the two select methods add items through AddFont, which stores the
 * "NAME;FILE" text as the item's user data beside the name and the kind. The delegate reads the
 * kind and the missing mark back when it paints a list row, while the closed box shows icons made
 * once in the constructor. Selection goes by the stored text, so Fill has to run before a select
 * method can find a listed font.
 */
#include "FontTypeCombo.h"

#include "ControlIcons.h"
#include "FctStyle.h"
#include "FontLst.h"
#include "MulDiv.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Qt::UserRole itself is taken: addItem keeps the "NAME;FILE" text there, and findData and
// currentData read it by default.
constexpr int FontTypeRole = Qt::UserRole + 1;
// True for a stored font the list does not hold.
constexpr int MissingFontRole = Qt::UserRole + 2;
constexpr int DesignTextGap = 4;

// The picture of a font kind; none for bitmap and other fonts.
QString FontTypeIconName(int type) {
    switch (type) {
    case ftTTF:
        return QStringLiteral("FontTTF");
    case ftSHX:
        return QStringLiteral("FontSHX");
    default:
        return QString();
    }
}

// The picture of a font kind for the closed box, drawn at the usual sizes.
QIcon FontTypeIcon(int type) {
    const QString name = FontTypeIconName(type);
    QIcon icon;
    if (name.isEmpty())
        return icon;
    for (int side : {16, 24, 32})
        icon.addPixmap(
            QPixmap::fromImage(RenderControlIcon(name, QSize(side, side), IsDarkStyle())));
    return icon;
}

class TFontTypeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        const int side = option.rect.height();
        const QRect square(option.rect.left() + 1, option.rect.top() + 1, side - 2, side - 2);
        const QString icon = FontTypeIconName(index.data(FontTypeRole).toInt());
        if (!icon.isEmpty() && square.width() > 0) {
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            // Rendered in device pixels and then marked with the ratio: a row 20 high gives a
            // square of 18, which at ratio 2 is an image of 36 that still covers 18 units. Without
            // the mark it would be drawn twice as large.
            QImage image = RenderControlIcon(icon, square.size() * ratio, IsDarkStyle());
            image.setDevicePixelRatio(ratio);
            painter->drawImage(square.topLeft(), image);
        }
        const int ppi = option.widget ? option.widget->logicalDpiX() : 96;
        QRect text = option.rect;
        text.setLeft(option.rect.left() + side + MulDiv(DesignTextGap, ppi, 96));
        const bool missing = index.data(MissingFontRole).toBool();
        painter->setPen(selected  ? palette.highlightedText().color()
                        : missing ? palette.color(QPalette::Disabled, QPalette::Text)
                                  : palette.text().color());
        QFont font = option.font;
        font.setItalic(missing);
        painter->setFont(font);
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += size.height() + 4;
        return size;
    }
};

} // namespace

// The icons stand in the order of the kind's values, because AddFont uses the kind itself as the
// index.
TFontTypeCombo::TFontTypeCombo(QWidget* Parent)
    : QComboBox(Parent), FIcons{FontTypeIcon(ftOther), FontTypeIcon(ftFON), FontTypeIcon(ftTTF),
                                FontTypeIcon(ftSHX)} {
    setItemDelegate(new TFontTypeDelegate(this));
}

void TFontTypeCombo::Fill(const TFontLst& Fonts) {
    clear();
    for (int i = 0; i < Fonts.Count(); ++i)
        AddFont(Fonts.GetSelectedFontName(i), Fonts.GetSelectedFontNameAndFontFile(i),
                Fonts.GetSelectedFontType(i));
}

void TFontTypeCombo::AddFont(const QString& Name, const QString& NameAndFile, int Type) {
    addItem(FIcons[std::size_t(Type >= ftOther && Type <= ftSHX ? Type : ftOther)], Name,
            NameAndFile);
    setItemData(count() - 1, Type, FontTypeRole);
}

void TFontTypeCombo::SelectFont(const TFontLst& Fonts, const QString& NameAndFile) {
    const QString name = NameAndFile.section(u';', 0, 0).trimmed();
    // First the whole text is looked up, then the name alone. The entry found is turned back into
    // its own text, since findData wants an exact match. An empty name with no entry ends in index
    // -1, which clears the choice.
    int entry = Fonts.IndexOfFontNameAndFile(NameAndFile);
    if (entry < 0)
        entry = Fonts.SelectFont(name);
    int index = entry >= 0 ? findData(Fonts.GetSelectedFontNameAndFontFile(entry)) : -1;
    // A font the catalogue lacks (and no default to take) stays as stored.
    if (index < 0 && !name.isEmpty()) {
        // In capitals, so that SelectStoredFont, which searches in capitals, finds this item
        // again.
        AddFont(TFontLst::GetFontNameFromNameAndFile(NameAndFile), NameAndFile.toUpper(),
                TFontLst::GetFontTypeFromNameAndFile(NameAndFile));
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void TFontTypeCombo::SelectStoredFont(const QString& NameAndFile) {
    int index = findData(NameAndFile.toUpper());
    if (index < 0 && !NameAndFile.isEmpty()) {
        AddFont(TFontLst::GetFontNameFromNameAndFile(NameAndFile), NameAndFile,
                TFontLst::GetFontTypeFromNameAndFile(NameAndFile));
        index = count() - 1;
        setItemData(index, true, MissingFontRole);
        // The delegate sets italics from the missing mark; the font kept here is what the
        // inherited sizeHint measures the row with.
        QFont font = this->font();
        font.setItalic(true);
        setItemData(index, font, Qt::FontRole);
    }
    setCurrentIndex(index);
}

bool TFontTypeCombo::IsMissingFont(int Index) const {
    return itemData(Index, MissingFontRole).toBool();
}

QString TFontTypeCombo::SelectedNameAndFile() const {
    return currentIndex() < 0 ? QString() : currentData().toString();
}
