/*
 * Makes the prefix boxes of the scale edits and the swatches of the colour boxes. A scale edit's
 * object name is looked up in one table to name its prefix edit, and both are then put side by
 * side in a new box. RenewByLayerColors stores the colour of each box's layer category in item 0,
 * and ByLayerColor reads it back from there, so the renewal has to run first.
 */
#include "FrmCfgProfControls.h"

#include "ColorValues.h"
#include "FisLay.h"
#include "FormBuilder.h"

#include <core/CfgGeneralPage.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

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

QIcon Swatch(TColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(ColorToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    // drawRect covers one pixel more than the width given, so 15 puts the frame on the last pixel
    // of the 16.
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
    // The view points into the table's literals, not into the temporary string, so it stays valid
    // here.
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

void SetColorBoxSwatches(QComboBox* combo) {
    // An item's index is its colour number, so the loop leaves out item 0.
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
    // Without a stored colour the variant is invalid and the result is 0, the same value as black.
    return combo->itemData(0, ByLayerColorRole).toUInt();
}
