#pragma once

#include "PageUM.h"

#include <QMargins>
#include <QSize>
#include <QString>

class QWidget;

// The language lines of the page dialog's own captions (the others it shares
// with the sheets page and the printer dialog).
inline constexpr int LangLinePageSize = 723;
inline constexpr int LangLineMarginLeft = 724;
inline constexpr int LangLineMarginTop = 725;
inline constexpr int LangLineMarginRight = 726;
inline constexpr int LangLineMarginBottom = 727;

// The texts of the page dialog: English until the language set-up replaces
// them.
struct TPageSetupTexts {
    QString title = QStringLiteral("Choose the page and the frame margins");
    QString paper = QStringLiteral("Paper");
    QString orientation = QStringLiteral("Page orientation");
    QString pageSize = QStringLiteral("Page size");
    QString left = QStringLiteral("Left margin");
    QString top = QStringLiteral("Top margin");
    QString right = QStringLiteral("Right margin");
    QString bottom = QStringLiteral("Bottom margin");
};
TPageSetupTexts& PageSetupTexts();

// The page-setup dialog and the values it shows and returns. Sizes and
// margins are whole numbers of hundredths of a millimetre or thousandths of an
// inch, by the dialog's unit. The dialog shows the sheet's page as it is
// given (the paper's name, the orientation its size tells, the size) and lets
// the user set the four margins: it asks nothing of the printing system and
// offers no choice of printer or paper, which belong to the printer dialog.
class TPageSetupDialog {
public:
    enum class TMeasureUnit { Millimetres, Inches };

    bool EnforceMinMargins = false;
    TMeasureUnit Units = TMeasureUnit::Millimetres;
    QString PaperName;
    QSize PaperSize;     // as the page lies: wider than high for a landscape page
    QMargins MinMargins; // left, top, right, bottom
    QMargins Margins;

    // 100 for millimetres, 1000 for inches.
    int UnitsPerDialogValue() const { return Units == TMeasureUnit::Inches ? 1000 : 100; }

    // Shows the dialog; on OK takes the margins, raised to their minimum when
    // it is enforced. False when the user cancelled.
    bool Execute(QWidget* parent);
};

// Prepares the dialog for a page setup: margins held at least at the printer margin plus half the
// correction and half the line width. Paper sizes and printer margins are in inch; the line width
// and the frame margins in pageUM. Frame margins below their minimum are raised.
void SetPageSetupDialogValues(TPageSetupDialog& dialog, TPageUM pageUM, double corAreaInch,
                              double widthInch, double heightInch, double leftInch, double topInch,
                              double rightInch, double bottomInch, double lineWidth, double left,
                              double top, double right, double bottom);
// The dialog's margins in pageUM.
void GetPageSetupDialogMargins(const TPageSetupDialog& dialog, TPageUM pageUM, double& left,
                               double& top, double& right, double& bottom);
