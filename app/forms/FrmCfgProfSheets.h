#pragma once

#include <core/CfgModels.h>
#include <core/CfgSheetPreview.h>
#include <core/CfgUnitConversion.h>

#include <PrnPaper.h>
#include <UtilImg.h>

#include <QObject>

class QCheckBox;
class QFormLayout;
class QFrame;
class QLabel;
class QScrollArea;
class QSpinBox;
class QWidget;
class ProgramForm;
class TEditReal;
class TFrameLegenda;
class TProfCfgFile;

// The language line of the page button's note that no printer can be applied.
inline constexpr int LangLinePageWithoutPrinter = 739;
// The language line of the printer button's note that no printer is listed,
// with the printing system's reason in place of "...".
inline constexpr int LangLineNoPrinterListedReason = 742;

// The sheets page of the options form: for the longitudinal and the
// cross-section sheet its working page set-up, the printer information, the
// printer and page buttons, the page preview with its enlargement, the
// insertion-position pictogram and the legend beside the preview. The shapes
// come from SheetPreviewShapes; the page only places them.
class TCfgSheetsPage : public QObject {
    Q_OBJECT
public:
    // Adds the sheets' controls to the page's field rows, round the controls
    // the field table made.
    TCfgSheetsPage(ProgramForm* form, QFormLayout* fields);

    // The working copies from the configuration (a printer no longer
    // installed shows as "None"), their information shown, the frame margins
    // fitted, the enlargement cleared and the drawings made.
    void Load(const TProfCfgFile& cfg);
    // The working copies into the configuration, before its collection.
    void Collect(TProfCfgFile& cfg);
    // Nothing is drawn before the form's first activation.
    void Activate();

    const TPrnPaper& Paper(bool isPL) const { return FSheets[isPL ? 0 : 1].Paper; }
    double PageZoom(bool isPL) const { return FSheets[isPL ? 0 : 1].Zoom; }
    TCfgSheetControls SheetControls(bool isPL) const;

    TFrameLegenda* Legend(bool isPL) const { return FSheets[isPL ? 0 : 1].Legend; }
    // The legends' title icons (the data module's, empty without one), for
    // the form to keep in its style and density.
    TVirtualImageList* LegendIcons() { return &FLegendIcons; }
    // The legends show the icons as the list draws them now.
    void ShowLegendIcons();

    // A change of unit system, in the order the units page runs it: the
    // working copies' frame margins into the system's page unit; the copies
    // taking the converted correction and frame width of the edits; their
    // printable areas, information and previews shown in the new unit.
    void ConvertFrameMargins(int toUnitSystem);
    void TakeEditsOfBothSheets();
    void ShowNewPageUnit();

    // The edits taken, the sheet's printer part read from the current
    // printer (ReadPrinterSetup) when asked, its information and preview shown
    // again.
    void RefreshSheet(bool isPL, bool fromPrinter);
    void DrawPagePreview(bool isPL);
    void DrawInsPointPictogram(bool isPL);
    // The printer dialog opens on the system's printer with the sheet's
    // printer made current; without a printer, and when the print server
    // stops answering while the sheet's printer is chosen, the button says so
    // (or that the print server did not answer) and changes nothing. Each
    // button's questions before its dialog, and those after OK, share one
    // bound (TPrintSystemAction).
    void PrinterButtonClick(bool isPL);
    // The page dialog asks nothing of the printing system: it shows the
    // sheet's own page, with the sheet's printer made current when there is
    // one. When none can be (none is installed, or the print server does not
    // answer) the page says so once, and the dialog opens all the same.
    void PageButtonClick(bool isPL);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells the user that no printer is installed, that the print server did
    // not answer, or the reason the printing system gave for listing none;
    // false when a printer is listed.
    bool SayWhenNoPrinter() const;
    static QString PrintServerSilentText();
    static QString NoPrinterText();
    // Makes the sheet's printer, paper and orientation the current printer's;
    // false, after saying why, when there is no printer to choose.
    bool ApplySheetPrinter(bool isPL);
    void SayOnceThatNoPrinterIsApplied();
    // Builds the printer object when the page first shows; a print server that
    // did not answer is told of once, here.
    void AskForPrinters();
    struct Sheet {
        TPrnPaper Paper;
        TEnteredMargins EnteredMargins;
        double Zoom = 1;
        QLabel* Info[4] = {};
        QCheckBox* ZoomCheck = nullptr;
        QScrollArea* ScrollBox = nullptr;
        QWidget* Canvas = nullptr;
        QFrame* Background = nullptr;
        QFrame* PaperShape = nullptr;
        QFrame* PrintArea = nullptr;
        QFrame* Frame = nullptr;
        QFrame* TitleBlock = nullptr;
        QLabel* Portrait = nullptr;
        QLabel* Landscape = nullptr;
        QLabel* Marker = nullptr;
        QLabel* Pictogram = nullptr;
        TFrameLegenda* Legend = nullptr;
    };
    void CreateSheet(bool isPL);
    Sheet& SheetOf(bool isPL) { return FSheets[isPL ? 0 : 1]; }
    QString Name(const char* name, bool isPL) const;
    // The page's content, which holds every control of the sheets.
    QWidget* Page() const;
    TEditReal* RealEdit(const char* name, bool isPL) const;
    TPageUM PageUM() const;
    // The copy takes the correction and frame width of the edits, its frame
    // margins fitted to the printer's.
    void TakeEdits(bool isPL);
    void ShowInfo(bool isPL);
    // "Mareste pagina" cleared, the page drawn at its plain size.
    void ClearZoom(bool isPL);
    void ZoomChanged(bool isPL);
    int Scaled(int pixels) const;
    int PictogramSide() const;

    ProgramForm* FForm;
    QFormLayout* FFields;
    Sheet FSheets[2];
    // The legends' title icons, folded and unfolded.
    TVirtualImageList FLegendIcons;
    bool FActivated = false;
    // The page whose first showing asks for the printers.
    QWidget* FPageShown = nullptr;
    bool FPrintersAsked = false;
    bool FNoPrinterAppliedSaid = false;
};
