/*
 * Derives a full widget palette from the few colours of one style row. The first row of the table
 * is passed over to the desktop's palette; any other row supplies four colours and a dark flag,
 * and the remaining shades are blended, lightened or darkened from those. Roles are first set for
 * every colour group and then overridden for disabled widgets, so that order has to stay.
 */
#include "StylePalette.h"

namespace {

// Blends linearly per channel: weight 0 gives `a`, 1 gives `b`; a channel of 64 mixed with black
// at 0.25 becomes 48. The result is opaque, as alpha is not carried over.
QColor mixed(const QColor& a, const QColor& b, double weightOfB) {
    const double w = weightOfB;
    return QColor::fromRgbF(float(a.redF() * (1 - w) + b.redF() * w),
                            float(a.greenF() * (1 - w) + b.greenF() * w),
                            float(a.blueF() * (1 - w) + b.blueF() * w));
}

bool isDark(const QColor& c) {
    return c.lightnessF() < 0.5;
}

QColor textOn(const QColor& background) {
    return isDark(background) ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::black);
}

} // namespace

QPalette StylePalette(const TPropAdapter& row) {
    // Compares addresses, not names, so a copy of the first row would be built like an ordinary
    // style.
    if (&row == &StyleInfoTable[0])
        return SystemPalette();

    const QColor panel = ColorToQColor(row.ColorScrollBoxBkg);
    const QColor titlePanel = ColorToQColor(row.ColorTitlePanelBkg);
    const QColor frame = ColorToQColor(row.ColorMedGray);
    const QColor highlight = ColorToQColor(row.ColorTextHighlight);
    const QColor text = row.IsDarkStyle ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::black);
    // Input fields stand out from the panel: a dark panel is darkened by a quarter, a light one
    // moved most of the way to white (240 becomes 252).
    const QColor base =
        row.IsDarkStyle ? mixed(panel, Qt::black, 0.25) : mixed(panel, Qt::white, 0.8);

    QPalette p;
    p.setColor(QPalette::Window, panel);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, mixed(base, panel, 0.5));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, mixed(text, base, 0.5));
    p.setColor(QPalette::Button, panel);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, titlePanel.lighter(115));
    p.setColor(QPalette::Midlight, titlePanel);
    p.setColor(QPalette::Mid, frame);
    p.setColor(QPalette::Dark, frame.darker(130));
    p.setColor(QPalette::Shadow, frame.darker(200));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, textOn(highlight));
    p.setColor(QPalette::Link, highlight);
    p.setColor(QPalette::LinkVisited, highlight.darker(120));
    p.setColor(QPalette::ToolTipBase, titlePanel);
    p.setColor(QPalette::ToolTipText, textOn(titlePanel));

    const QColor disabledText = mixed(text, panel, 0.5);
    // The calls without a group set all groups, so these must follow them or be overwritten.
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, panel);
    p.setColor(QPalette::Disabled, QPalette::Highlight, frame);
    return p;
}
