#pragma once

#include <core/CfgModels.h>

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class TCfgDefinitionBackups;
class TCfgSheetsPage;
class TFormCfgProf;
class TProfCfgFile;

// The configuration models of the options form: the buttons "Salveaza in
// ..." and "Incarca din ..." with their shared menu PopupMenuModel, and the
// menu's items run through SaveOrLoadModel and LoadDefaultValues. Each
// definition file they overwrite goes into the form's backups first.
class TCfgModelMenu : public QObject, private TCfgModelPorts {
    Q_OBJECT
public:
    TCfgModelMenu(TFormCfgProf* form, TProfCfgFile* cfg, TCfgSheetsPage* sheets,
                  TCfgDefinitionBackups* backups);

    // The menu prepared for a button and shown below it (above it when it
    // would leave the screen).
    void PopupFor(TButtonType buttonType);
    QMenu* Menu() const { return FMenu; }
    // The menu's items in their order (MN_Model1 ... MN_Default7).
    const QList<QAction*>& Items() const { return FItems; }

private:
    void Prepare(TButtonType buttonType);
    void ItemClick(int item);
    QString ModelFolder() const;

    // TCfgModelPorts
    bool ReadControlsToCfg() override;
    void LoadCfgToControls() override;
    int Confirm(int nr, const QString& text) override;
    void ShowErr(int nr, const QString& text) override;
    void ShowWarning(const QString& text) override;
    void ShowWarning(TCfgModelWarning warning, const QStringList& files) override;
    void SetBusy(bool busy) override;

    TFormCfgProf* FForm;
    TProfCfgFile* FCfg;
    TCfgSheetsPage* FSheets;
    TCfgDefinitionBackups* FBackups;
    QMenu* FMenu;
    QList<QAction*> FItems;
    QList<QAction*> FSeparators; // the separator before each item (none before the first)
    QPushButton* FButtons[2];
    TButtonType FButtonType = TButtonType::btNone;
    QString FLastCfgFile;
};
