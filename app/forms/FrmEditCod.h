#pragma once

#include "EditorGrid.h"
#include "FileEditorForm.h"
#include "FrmEditSettings.h"

#include <core/EditCodRules.h>

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class TComboCellEditor;
class TEditCellEditor;
class TUpDownCellEditor;

// The code file editor: the codes in named groups, a group's codes in the
// grid, the file written back by Save in the editor's layout. A failed save
// keeps the form open with the user's edits.
class TFormEditCod : public TFileEditorForm {
    Q_OBJECT
public:
    TFormEditCod(const QString& FileName, QWidget* owner = nullptr);
    ~TFormEditCod() override;

    // The file as the editor holds it now (the group shown included).
    TCodFileModel Model();

protected:
    // Enter in the group name ends that edit only, not the whole editor.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void AdjustToPPI(int PPI) override;
    void ShowHelp() override;
    void ReadSettings();
    void FormClose();
    void BtnSaveClick();
    void ShowUnread();
    void GridToGroup();
    void GroupToGrid();
    void ListBoxGrupClick();
    void ToolButtonListaAddClick();
    void ToolButtonListaDelClick();
    void MoveGroup(int offset);
    void EditGrupExit();
    void UpdateGroupButtons();
    void XStringGridCodSetEditText(int ACol, int ARow, const QString& Value);
    void ToolButtonTabelAddClick();
    void ToolButtonTabelDelClick();
    void MoveRow(int offset);
    void UpdateTableButtons();
    QStringList GroupNames() const;

    QString FFileName;
    // The density the images were last drawn for.
    int FLastPPI = 0;
    TEditCodTexts FTexts;
    TFileEditorSettings FSettings;
    TCodFileModel FModel;
    int FShown = -1; // the group in the grid
    QString FInEditGrup;
    QString FCurStrCell;
    QSplitter* FSplitterMid;
    QWidget* FPanelGrup;
    QLineEdit* FEditGrup;
    QListWidget* FListBoxGrup;
    EditorRowButtons FGroupButtons;
    TXStringGrid* FGrid;
    EditorRowButtons FRowButtons;
    QMenu* FMenu;
    std::unique_ptr<TEditCellEditor> FTextEditor;
    std::unique_ptr<TEditCellEditor> FNameEditor;
    std::unique_ptr<TUpDownCellEditor> FDegreeEditor;
    std::unique_ptr<TComboCellEditor> FTypeEditor;
    std::unique_ptr<TEditCellEditor> FScaleEditor;
};

// Opens the editor modally on the code file; a missing file is created empty
// after the user's yes.
void ShowEditCod(QWidget* Owner, const QString& FileName);
