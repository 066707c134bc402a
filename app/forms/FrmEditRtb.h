#pragma once

#include "EditorGrid.h"
#include "FileEditorForm.h"
#include "FrmEditSettings.h"
#include "UtilImg.h"

#include <core/EditRtbRules.h>

#include <QString>

#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class TComboCellEditor;
class TEditCellEditor;
class TLangFile;
class TProcAssocVIL;

// The band-table editor: the names of the 12 predefined bands in the upper
// grid, the added bands with their kinds in the lower one. It works on a copy
// of the program's band table: Save writes the copy and then makes it the
// program's; Cancel (also after Load defaults) leaves the program's table and
// the file as they were. A failed save keeps the form open.
class TFormEditRtb : public TFileEditorForm {
    Q_OBJECT
public:
    // Texts from lang, which Load defaults also reads the default bands from.
    TFormEditRtb(const QString& FileName, const TLangFile& lang, QWidget* owner = nullptr);
    ~TFormEditRtb() override;

    // The table the grids give now.
    TRtbTable GridsTable() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateImages();
    void AdjustToPPI(int PPI) override;
    void ShowHelp() override;
    void ReadSettings();
    void FormClose();
    void TableToGrids();
    void ButtonSaveClick();
    void ButtonCancelClick();
    void ButtonLoadDefClick();
    void ShowFixedKinds();
    void XStringGridFixMouseMove(QPoint point);
    void ToolButtonRowAddClick();
    void ToolButtonRowDelClick();
    void MoveRow(int offset);
    void UpdateTableButtons();
    void MenuPopup();

    QString FFileName;
    // The row buttons' images and their disabled look, drawn from the light
    // or the dark images of the active style at the form's density.
    TVirtualImageList FRowImages;
    TVirtualImageList FRowImagesDisabled;
    std::unique_ptr<TProcAssocVIL> FAssocVIL;
    const TLangFile& FLang;
    TRtbTable FTable;
    TEditRtbTexts FTexts;
    TFileEditorSettings FSettings;
    QSplitter* FSplitterH;
    QLabel* FLabelRubFix;
    QLabel* FLabelRubAdd;
    TXStringGrid* FGridFix;
    TXStringGrid* FGridAdd;
    // The grid the menu works on: the one last entered or right-clicked.
    TXStringGrid* FXStringGrid = nullptr;
    EditorRowButtons FRowButtons;
    QMenu* FMenu;
    std::unique_ptr<TEditCellEditor> FTextEditor;
    std::unique_ptr<TEditCellEditor> FAddTextEditor;
    std::unique_ptr<TComboCellEditor> FKindEditor;
};

// Opens the editor modally on the band-table file; a missing file is written
// from the program's band table after the user's yes.
void ShowEditRtb(QWidget* Owner, const QString& FileName);
