#pragma once

#include "EditorGrid.h"
#include "FileEditorForm.h"
#include "FisLay.h"
#include "FrmEditSettings.h"

#include <core/EditLayRules.h>

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QEvent;
class QMenu;
class QPushButton;
class TComboCellEditor;
class TEditCellEditor;
class TXStringGrid;
namespace platform {
class Window;
}

// Set by the start-up in mode LAY: the editor then reports a save in
// EditLaySaved, which it clears when it is made and sets only when the file
// was written.
extern bool EditLayNotifySave;
extern bool EditLaySaved;

// The layer file editor: the user's layers of the program's layer table in a
// grid, written back to the layer file by Save. A failed save keeps the form
// open with the user's rows.
class TFormEditLay : public TFileEditorForm {
    Q_OBJECT
public:
    TFormEditLay(const QString& FileName, QWidget* owner = nullptr);
    ~TFormEditLay() override;

    // As the application's form: its window published and announced to the
    // CAD main window.
    void AnnounceWindow();

private:
    void CreateControls();
    void AdjustToPPI(int PPI) override;
    void ShowHelp() override;
    void ReadSettings();
    void FormClose();
    void BtnSaveClick();
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // True for a row without a name, else after the delete question's Yes.
    bool LayerMayGo(const QString& Name);
    // The named layers in the selected cells, each asked about; false at the
    // first No.
    bool NamesInSelectionMayGo();
    // The grid menu's cut and delete go after the question for each named
    // layer they empty; a paste's cells follow the rules of typed cells.
    void EditCells(EditorGridEdit Kind, const std::function<void()>& Edit);
    // The cells of `Edited` (columns and rows of the data, from 0) under the
    // rules of typed cells, with their questions and warnings; `Before`: the
    // rows before the edit.
    void ApplyCellRules(const QList<TLayRow>& Before, const QRect& Edited);
    void XStringGridLaySetEditText(int ACol, int ARow);
    void ToolButtonRowAddClick();
    void ToolButtonRowDelClick();
    void MoveRow(int offset);
    void UpdateTableButtons();

    QString FFileName;
    // The file's table as read when the editor opened; empty when it could
    // not be read.
    TLayTable FTable;
    // The density the images were last drawn for.
    int FLastPPI = 0;
    TEditLayTexts FTexts;
    TFileEditorSettings FSettings;
    TXStringGrid* FGrid;
    QMenu* FMenu;
    EditorRowButtons FRowButtons;
    QPushButton* FBtnSave;
    QPushButton* FBtnCancel;
    std::unique_ptr<TComboCellEditor> FCategoryEditor;
    std::unique_ptr<TComboCellEditor> FUsedEditor;
    std::unique_ptr<TEditCellEditor> FNameEditor;
    std::unique_ptr<TComboCellEditor> FColorEditor;
    std::unique_ptr<platform::Window> FWindow;
};

// Opens the editor modally on the layer file; a missing file is created from
// the program's layer table after the user's yes.
void ShowEditLay(QWidget* Owner, const QString& FileName);

// Mode LAY's form on the run's mode file, shown as the application's form and
// ending the message loop when it closes; the run's reply follows its save.
std::unique_ptr<QWidget> CreateFormEditLay();
