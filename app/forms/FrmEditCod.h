#pragma once

#include "EditorGrid.h"
#include "FormDisplay.h"
#include "FrmEditSettings.h"
#include "ProgramForm.h"

#include <core/EditCodRules.h>

#include <QString>

#include <memory>
#include <optional>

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
class TFormEditCod : public ProgramForm {
    Q_OBJECT
public:
    TFormEditCod(const QString& FileName, QWidget* owner = nullptr);
    ~TFormEditCod() override;

    // The file as the editor holds it now (the group shown included).
    TCodFileModel Model();
    // Moves the form to another pixel density (its monitor's, when it moves).
    void ChangeDensity(int ToPPI);

protected:
    // On activation the CAD main window stays just below the program's and
    // the images and colours follow the form's density and style; the first
    // one shows the form as built. A move to a monitor of another density
    // rescales the form.
    bool event(QEvent* event) override;
    // F1 opens the editor's help topic.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void AdjustToPPI(int PPI);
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
    // Held from the form's making until its first activation.
    std::optional<TFormDisplayFreeze> FDisplayFreeze;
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
