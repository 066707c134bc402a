#include "FrmCfgProfControls.h"

#include "ColorValues.h"
#include "ControlIcons.h"
#include "FctStyle.h"
#include "FisLay.h"
#include "FontLst.h"
#include "FormBuilder.h"

#include <core/CfgGeneralPage.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <string>
#include <utility>

namespace {

constexpr std::pair<std::string_view, std::string_view> ScalePrefixes[] = {
    {"EditRealScPlan", "EditScTmp"},           {"EditRealPL_ScLng", "EditPL_ScLngTmp"},
    {"EditRealPL_ScCote", "EditPL_ScCoteTmp"}, {"EditRealPT_ScLng", "EditPT_ScLngTmp"},
    {"EditRealPT_ScCote", "EditPT_ScCoteTmp"},
};

// The item's data role holding the colour "ByLayer" shows.
constexpr int ByLayerColorRole = Qt::UserRole + 1;

TFontType ItemFontType(const QModelIndex& index) {
    return TFontLst::GetFontTypeFromNameAndFile(index.data(Qt::UserRole).toString());
}

// A font item: the icon of its kind in a square column, then its name.
class TFontTypeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QWidget* widget = item.widget;
        const QString text = item.text;
        item.text.clear();
        item.icon = QIcon();
        item.features &= ~QStyleOptionViewItem::HasDecoration;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const int ppi = widget ? widget->logicalDpiX() : 96;
        const TFontItemLayout layout = FontItemLayout(option.rect, ppi);
        if (const QString icon = FontTypeIconName(ItemFontType(index));
            !icon.isEmpty() && !layout.Icon.isEmpty())
            painter->drawImage(layout.Icon,
                               RenderControlIcon(icon, layout.Icon.size(), IsDarkStyle()));
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(layout.TextX, option.rect.top(),
                                option.rect.right() - layout.TextX + 1, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }
};

QIcon Swatch(TColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(ColorToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

} // namespace

std::string_view ScalePrefixName(std::string_view scaleEdit) {
    for (const auto& [scale, prefix] : ScalePrefixes)
        if (scale == scaleEdit)
            return prefix;
    return {};
}

QWidget* MakeScalePrefix(const FormBuilder& make, QLineEdit* scale, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::string_view name = ScalePrefixName(scale->objectName().toStdString());
    auto* prefix = make.in(box).make<QLineEdit>(std::string(name).c_str(), QStringLiteral("1:"));
    prefix->setReadOnly(true);
    prefix->setMaxLength(2);
    prefix->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A click or the Tab key on the "1:" lands in the scale.
    prefix->setFocusProxy(scale);
    scale->setParent(box);
    layout->addWidget(prefix);
    layout->addWidget(scale, 1);
    // The pair stays together when the row is wider than the scale may grow.
    layout->addStretch(0);
    return box;
}

void SetFontTypeIcons(QComboBox* combo) {
    combo->setItemDelegate(new TFontTypeDelegate(combo));
    // The closed box shows the chosen font's icon too.
    const int side = combo->fontMetrics().height();
    combo->setIconSize(QSize(side, side));
    for (int i = 0; i < combo->count(); ++i) {
        const QString icon =
            FontTypeIconName(TFontLst::GetFontTypeFromNameAndFile(combo->itemData(i).toString()));
        if (!icon.isEmpty())
            combo->setItemIcon(i, QIcon(QPixmap::fromImage(
                                      RenderControlIcon(icon, QSize(32, 32), IsDarkStyle()))));
    }
}

void SetColorBoxSwatches(QComboBox* combo) {
    for (int aci = 1; aci < combo->count(); ++aci)
        combo->setItemIcon(aci, Swatch(AciToColor(aci)));
}

void RenewByLayerColors(const QWidget& form, const TLayTable& layers) {
    for (QComboBox* combo : form.findChildren<QComboBox*>()) {
        const QString name = combo->objectName();
        if (!name.startsWith(QStringLiteral("ColorBox")) || combo->count() == 0)
            continue;
        const TColor color = layers.GetLayCategoryColor(ByLayerCategory(name.toStdString()));
        combo->setItemIcon(0, Swatch(color));
        combo->setItemData(0, color, ByLayerColorRole);
    }
}

unsigned ByLayerColor(const QComboBox* combo) {
    return combo->itemData(0, ByLayerColorRole).toUInt();
}
