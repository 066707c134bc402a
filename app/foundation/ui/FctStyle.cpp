/*
 * Switches the program between its registered styles and answers questions about the active one.
 * ApplyVclStyle resolves the name, adjusts the form and its owners, then installs the palette and
 * records name and table index in one shared static. The colour and flag getters read that static
 * or the application palette at each call, so values fetched before a switch are out of date after
 * it. The remaining functions convert between a form's client size and its outer bounds.
 */
#include "FctStyle.h"

#include "MulDiv.h"
#include "ProgramStyle.h"
#include "StylePalette.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace {

const QString WindowsStyle = QStringLiteral("Windows");

struct ActiveStyle {
    QString name = WindowsStyle;
    std::uint8_t index = 0;
};

ActiveStyle& activeStyle() {
    static ActiveStyle style;
    return style;
}

const TPropAdapter& currentRow() {
    return StyleInfoTable[activeStyle().index];
}

// The registered name that matches (style names are looked up regardless of case).
QString registeredName(const QString& name) {
    // Returns the table's spelling, not the caller's, because later comparisons with "Windows" are
    // case-sensitive.
    for (const TPropAdapter& row : StyleInfoTable)
        if (name.compare(QStringView(row.Name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(row.Name);
    return QString();
}

// Forms with other border styles, bsNone among them, are not resized by the client size functions
// below.
bool hasClientSizeBorder(TFormBorderStyle style) {
    return style == TFormBorderStyle::bsSingle || style == TFormBorderStyle::bsSizeable ||
           style == TFormBorderStyle::bsDialog;
}

void activate(const QString& name) {
    // The program style is installed once and then kept; later switches change only the palette
    // and the recorded row. QApplication takes ownership of the style object.
    if (!qobject_cast<ProgramStyle*>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
    const int index = IndexOfStyleInfo(name);
    QApplication::setPalette(StylePalette(StyleInfoTable[index]));
    activeStyle() = {name, std::uint8_t(index)};
}

QColor paletteColor(QPalette::ColorGroup group, QPalette::ColorRole role) {
    return QApplication::palette().color(group, role);
}

} // namespace

int ScaleToPPI(int value, int fromPPI, int toPPI) {
    // For example, 10 at 96 PPI becomes 10 * 144 / 96 = 15 at 144 PPI.
    return MulDiv(value, toPPI, fromPPI);
}

QStringList RegisteredStyleNames() {
    QStringList names;
    for (const TPropAdapter& row : StyleInfoTable)
        names.append(QString::fromUtf16(row.Name));
    return names;
}

QString ActiveStyleName() {
    return activeStyle().name;
}

std::uint8_t CurrentStyleIndex() {
    return activeStyle().index;
}

// An empty name changes nothing and is returned as it is. An unknown one falls back to "Windows",
// so callers should keep the returned name rather than the one they passed.
QString ApplyVclStyle(ProgramForm* form, const QString& name) {
    if (name.isEmpty())
        return name;
    QString styleName = registeredName(name);
    if (styleName.isEmpty())
        styleName = WindowsStyle;
    if (form) {
        // Measured once, on the given form and before the switch; the same border sizes serve for
        // its owners in the loop.
        const TStyleBorderSizes b = GetStyleBorderSizes(form);
        // Climbs from the form through its owners and ends at the first owner that is not a
        // ProgramForm.
        for (ProgramForm* f = form; f; f = qobject_cast<ProgramForm*>(f->ownerForm())) {
            if (f->borderStyle() == TFormBorderStyle::bsSingle ||
                f->borderStyle() == TFormBorderStyle::bsDialog) {
                const ScreenRect r = f->bounds();
                SetFormClientSize(f, r.width() - b.left - b.right, r.height() - b.top - b.bottom);
            }
        }
    }
    activate(styleName);
    return activeStyle().name;
}

void FillStyleNamesCombo(QComboBox* combo, const QString& name) {
    QStringList names = RegisteredStyleNames();
    names.sort(Qt::CaseInsensitive);
    const qsizetype windows = names.indexOf(WindowsStyle);
    // Puts "Windows" at the top of the sorted list; 0 means it is there already, -1 that it is not
    // in the table.
    if (windows > 0)
        names.move(windows, 0);
    combo->clear();
    combo->addItems(names);
    // This match is case-sensitive, so pass a name as ApplyVclStyle returns it; others select
    // "Windows".
    const int index = int(names.indexOf(name));
    combo->setCurrentIndex(index >= 0 ? index : int(names.indexOf(WindowsStyle)));
}

bool IsDarkStyle() {
    return currentRow().IsDarkStyle;
}
bool GetStyleLogoFlag() {
    return currentRow().IconNeedMask;
}
TColor GetStylePanelColor() {
    return currentRow().ColorScrollBoxBkg;
}
TColor GetStyleLightColor() {
    return currentRow().ColorTitlePanelBkg;
}
TColor GetStyleFrameColor() {
    return currentRow().ColorMedGray;
}
TColor GetStyleTitleColor() {
    return currentRow().ColorTextHighlight;
}
TVerticalEditSize GetStyleEditMargins() {
    return currentRow().VerticalEditSize;
}

bool IsCustomStyleActive() {
    return activeStyle().name != WindowsStyle;
}

TColor GetControlBackColor(const QWidget* control, bool enabled) {
    const bool knownKind =
        qobject_cast<const QAbstractItemView*>(control) ||
        qobject_cast<const QComboBox*>(control) || qobject_cast<const QLineEdit*>(control) ||
        qobject_cast<const QTextEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control);
    // A null control also ends here, since qobject_cast gives null for it, so the code below can
    // use the pointer.
    if (!knownKind) {
        QApplication::beep();
        return clBtnShadow;
    }
    // Under "Windows" the control's own palette decides and the enabled argument is not used.
    if (!IsCustomStyleActive())
        return QColorToColor(control->palette().color(control->backgroundRole()));
    return QColorToColor(
        paletteColor(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Base));
}

ScreenRect GetFormRectForClientSize(const ProgramForm* form, int clientWidth, int clientHeight) {
    if (!form)
        return ScreenRect{};
    const ScreenRect r = form->bounds();
    const int currentWidth = form->width();
    const int currentHeight = form->height();
    // A zero size, asked for or current, leaves the bounds as they are.
    if (clientWidth == 0 || clientHeight == 0 || currentWidth == 0 || currentHeight == 0 ||
        !hasClientSizeBorder(form->borderStyle()))
        return r;
    // Widens evenly to both sides while the top stays: going from 300 to 400 wide moves a left
    // edge of 100 to 50 and adds 100 to the outer width.
    const int left = r.left - (clientWidth - currentWidth) / 2;
    return ScreenRect::fromXYWH(left, r.top, r.width() + clientWidth - currentWidth,
                                r.height() + clientHeight - currentHeight);
}

void SetFormClientSize(ProgramForm* form, int clientWidth, int clientHeight) {
    if (!form || !hasClientSizeBorder(form->borderStyle()))
        return;
    form->setBounds(GetFormRectForClientSize(form, clientWidth, clientHeight));
}

void KeepFormClientSize(ProgramForm* form, int clientWidth, int clientHeight) {
    if (form)
        SetFormClientSize(form, clientWidth, clientHeight);
}

TStyleBorderSizes GetStyleBorderSizes(const ProgramForm* form) {
    if (!form || form->borderStyle() == TFormBorderStyle::bsNone)
        return {};
    // frameGeometry includes the window frame and geometry does not, so their differences are the
    // border widths. QRect's right and bottom lie one pixel inside the true edge in both, which
    // cancels out.
    const QRect frame = form->frameGeometry();
    const QRect client = form->geometry();
    return {client.top() - frame.top(), client.left() - frame.left(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

void MaximizeStyledForm(ProgramForm* form) {
    if (!form || !IsCustomStyleActive())
        return;
    form->setWindowStateValue(TWindowState::wsMaximized);
    // The event queue deletes the event, so it must come from new. processEvents delivers it
    // before returning, together with other waiting events, so other handlers may run during this
    // call.
    QCoreApplication::postEvent(form, new QEvent(QEvent::StyleChange));
    QCoreApplication::processEvents();
}

// The given colour is kept only under "Windows"; other styles replace it with their tooltip
// background.
TColor GetHintGradientColor(TColor color) {
    if (!IsCustomStyleActive())
        return color;
    return QColorToColor(paletteColor(QPalette::Active, QPalette::ToolTipBase));
}

TColor GetHintBackColor(const QWidget* control) {
    if (IsCustomStyleActive())
        return QColorToColor(paletteColor(QPalette::Active, QPalette::ToolTipBase));
    // Without a control the result is a system colour number, not an RGB value; ColorToRGB
    // resolves it.
    if (!control)
        return clBtnFace;
    return QColorToColor(control->palette().color(control->backgroundRole()));
}

TColor GetHintTextColor(const QWidget* control) {
    if (IsCustomStyleActive())
        return QColorToColor(paletteColor(QPalette::Active, QPalette::ToolTipText));
    if (!control)
        return clWindowText;
    return QColorToColor(control->palette().color(control->foregroundRole()));
}
