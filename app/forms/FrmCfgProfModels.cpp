/*
 * Runs the save and load menu shared by two buttons of the form. A click on a button goes through
 * PopupFor to Prepare, which remembers the button's type and shows the items it offers; ItemClick
 * then reads that type to know the direction. ItemClick fills a context with the configuration,
 * the backups and this object as the ports, and hands it to the model functions. These call back
 * through the ports to read or reload the form's controls, to ask and to warn.
 */
#include "FrmCfgProfModels.h"

#include "FctStrMessages.h"
#include "FileDialogs.h"
#include "FormFindReplace.h"
#include "FrmCfgProf.h"
#include "FrmCfgProfSheets.h"
#include "LangSetup.h"
#include "MsgDlg.h"
#include "MsgNr.h"
#include "ProgramRun.h"

#include <core/CfgGeneralPage.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <span>

namespace {

// Positions in the list CfgModelItems returns; they have to follow any change of its order.
constexpr int ItemFile = 4;
constexpr int ItemDefault = 5;
constexpr int ItemDefaultValues = 6;

} // namespace

TCfgModelMenu::TCfgModelMenu(TFormCfgProf* form, TProfCfgFile* cfg, TCfgSheetsPage* sheets,
                             TCfgDefinitionBackups* backups)
    : QObject(form), FForm(form), FCfg(cfg), FSheets(sheets), FBackups(backups) {
    setObjectName(QStringLiteral("ModelMenu"));
    FMenu = new QMenu(form);
    FMenu->setObjectName(QStringLiteral("PopupMenuModel"));
    int item = 0;
    for (const TCfgModelItem& model : CfgModelItems()) {
        // FSeparators gets an entry for each item, a null one for the first, so that both lists
        // share their indexes.
        FSeparators << (item > 0 ? FMenu->addSeparator() : nullptr);
        QAction* action = FMenu->addAction(QString::fromLatin1(model.Caption));
        action->setObjectName(QString::fromLatin1(model.Name));
        // The index is captured by value, as the counter goes on after this line.
        connect(action, &QAction::triggered, this, [this, item] { ItemClick(item); });
        FItems << action;
        ++item;
    }
    const char* names[2] = {"ButtonSaveModel", "ButtonLoadModel"};
    for (int i = 0; i < 2; ++i) {
        // The button is used without a check, so the form must have made both buttons before it
        // makes this object.
        FButtons[i] = form->findChild<QPushButton*>(QString::fromLatin1(names[i]));
        FButtons[i]->setEnabled(true);
        const TButtonType type = i == 0 ? TButtonType::btSave : TButtonType::btLoad;
        connect(FButtons[i], &QPushButton::clicked, this, [this, type] { PopupFor(type); });
    }
}

void TCfgModelMenu::Prepare(TButtonType buttonType) {
    CloseFormFindReplace();
    FButtonType = buttonType;
    const bool load = buttonType == TButtonType::btLoad;
    // The items the button offers, a separator between each two of them.
    const std::span<const TCfgModelItem> models = CfgModelItems();
    // Tells whether an earlier item is visible. If only items 0, 2 and 3 are offered, the
    // separators before 2 and 3 show and the one before 1 stays hidden.
    bool before = false;
    for (qsizetype item = 0; item < FItems.size(); ++item) {
        const bool offered =
            CfgModelItemOffered(models[std::size_t(item)], buttonType, ModelFolder());
        FItems[item]->setVisible(offered);
        if (FSeparators[item])
            FSeparators[item]->setVisible(offered && before);
        before = before || offered;
    }
    FItems.at(ItemFile)->setIcon(FButtons[load ? 1 : 0]->style()->standardIcon(
        load ? QStyle::SP_DialogOpenButton : QStyle::SP_DialogSaveButton));
}

void TCfgModelMenu::PopupFor(TButtonType buttonType) {
    Prepare(buttonType);
    const QPushButton* button = FButtons[buttonType == TButtonType::btLoad ? 1 : 0];
    QPoint at = button->mapToGlobal(QPoint(1, button->height() - 1));
    const QScreen* screen = button->screen();
    const int height = FMenu->sizeHint().height();
    // With the button's top at 980 and a menu 150 high, the menu starts at 830 and ends where the
    // button begins.
    if (screen && at.y() + height > screen->availableGeometry().bottom())
        at.setY(button->mapToGlobal(QPoint(0, 0)).y() - height);
    FMenu->popup(at);
}

// The configuration folder if one is set, else the program's own. The default files in ItemClick
// come from the program folder in either case.
QString TCfgModelMenu::ModelFolder() const {
    const TProgramFiles& files = ProgramRun().files;
    return files.configFolder.isEmpty() ? files.programFolder : files.configFolder;
}

void TCfgModelMenu::ItemClick(int item) {
    FMenu->hide();
    TCfgModelContext context;
    context.Cfg = FCfg;
    context.DataFolder = ProgramRun().files.programFolder;
    // The ports are a private base, so this conversion works only inside the class.
    context.Ports = this;
    context.Backups = FBackups;
    const TCfgModelItem& model = CfgModelItems()[std::size_t(item)];
    if (item == ItemDefaultValues) {
        // Default values can be loaded but not saved.
        if (FButtonType != TButtonType::btLoad)
            return;
        const TCfgSheetControls sheets[2] = {FSheets->SheetControls(true),
                                             FSheets->SheetControls(false)};
        const QString exe = ProgramRun().files.exeFile;
        // The default files carry the program's base name, with a fixed name when the program's
        // file is not known.
        const QString base =
            exe.isEmpty() ? QStringLiteral("Sorvan") : QFileInfo(exe).completeBaseName();
        const QDir data(context.DataFolder);
        TCfgDefaultFiles files;
        files.LangFile = ProgLangFile().FileName();
        files.LayerFile = data.filePath(base + QStringLiteral(".lay"));
        files.BandTableFile = data.filePath(base + QStringLiteral(".rtb"));
        LoadDefaultValues(context, sheets, files);
        return;
    }
    if (item == ItemFile) {
        // The dialog works on a copy, so a cancelled dialog leaves the remembered file as it was.
        QString fileName = FLastCfgFile;
        int filterIndex = 1;
        const bool save = FButtonType == TButtonType::btSave;
        if (!RunFileDialog(nullptr, fileName, filterIndex, ModelFileFilters(),
                           ModelFileDialogTitle(save), ModelFolder(), save, false))
            return;
        // Only a name without a suffix is completed: "road" becomes "road.cfg", "road.txt" stays.
        if (save && QFileInfo(fileName).suffix().isEmpty())
            fileName += QStringLiteral(".cfg");
        FLastCfgFile = fileName;
        SaveOrLoadModel(FButtonType, false, FLastCfgFile, context);
        return;
    }
    const QString file = QDir(ModelFolder()).filePath(QString::fromLatin1(model.FileName));
    if (item == ItemDefault) {
        // Only saving asks here, since it replaces the default model; any answer but yes ends the
        // action.
        if (FButtonType == TButtonType::btSave && Confirm(507, QString()) != mrYes)
            return;
        SaveOrLoadModel(FButtonType, false, file, context);
        return;
    }
    SaveOrLoadModel(FButtonType, true, file, context);
}

bool TCfgModelMenu::ReadControlsToCfg() {
    return FForm->ReadControlsToCfg();
}

void TCfgModelMenu::LoadCfgToControls() {
    FForm->ReloadCfg();
}

int TCfgModelMenu::Confirm(int nr, const QString& text) {
    return ConfirmNr(nr, text, false, false);
}

void TCfgModelMenu::ShowErr(int nr, const QString& text) {
    ShowErrNr(nr, text, false);
}

void TCfgModelMenu::ShowWarning(const QString& text) {
    ShowMsgWarning(text, false, FForm, false);
}

void TCfgModelMenu::ShowWarning(TCfgModelWarning warning, const QStringList& files) {
    const QString text = ProgLangFile().GetLangCapt(LangLineCfgModelWarnings + int(warning));
    ShowWarning(FillPlaceholder(text, files.join(QStringLiteral(", "))));
}

// Qt keeps override cursors on a stack, so each call with true needs one with false after it.
void TCfgModelMenu::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
