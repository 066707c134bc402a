#pragma once

#include "PageUM.h"

#include <QMargins>
#include <QSize>

class QWidget;

// The page-setup dialog and the values it shows and returns. Sizes and
// margins are whole numbers of hundredths of a millimetre or thousandths of an
// inch, by the dialog's unit. The dialog always shows the margins and offers
// no choice of printer: the page belongs to the current printer.
class TPageSetupDialog {
public:
    enum class TMeasureUnit { Millimetres, Inches };

    bool EnforceMinMargins = false;
    TMeasureUnit Units = TMeasureUnit::Millimetres;
    QSize PaperSize;
    QMargins MinMargins; // left, top, right, bottom
    QMargins Margins;

    // 100 for millimetres, 1000 for inches.
    int UnitsPerDialogValue() const { return Units == TMeasureUnit::Inches ? 1000 : 100; }

    // Shows the dialog for the current printer (a PDF page when there is
    // none); on OK takes the page size and the margins, raised to their
    // minimum when it is enforced. False when the user cancelled.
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
