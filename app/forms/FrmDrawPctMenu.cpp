// The point drawing form's grid menu: the shared points-grid menu bound to
// the form's grid, the export settings it uses, and the grid's tool buttons.
#include "FrmDrawPct.h"

#include "DataModuleSRN.h"
#include "EditorGrid.h"
#include "FormBuilder.h"
#include "MenuCopy.h"
#include "MulDiv.h"
#include "OfficeExportSettings.h"
#include "ProfCfgFile.h"
#include "ProgramButton.h"
#include "ProgramRun.h"
#include "SorvanVersion.h"
#include "UtilImg.h"
#include "XStringGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <utility>

namespace {

// The tool buttons, their tool bars, and the images of the shared grid menu
// they show.
struct TGridTool {
    // Name becomes the button's object name. Image is matched exactly against the image names in
    // ScaleGridToolImages, so a misspelt one leaves the button without an icon.
    const char* Name;
    const char* Image;
    // False puts the button on ToolBarUtilGrid, true on ToolBarGrid.
    bool SecondBar;
};
// The position in this table is the tool's number throughout: it indexes FGridTools,
// FGridToolItems and the array from GridToolItems, and is what a click passes on. A new tool needs
// the same position in each of them.
constexpr std::array<TGridTool, 5> GridTools{{
    {"ToolButtonFindPoint", "Find", false},
    {"ToolButtonRenumPoints", "Renumber", false},
    {"ToolButtonInvColumns", "SwitchColumns", false},
    {"ToolButtonExpToXL", "ExportSpreadsheet", true},
    {"ToolButtonExpToWD", "ExportWordProcessor", true},
}};

// The shared menu's item behind each tool button.
std::array<QAction*, 5> GridToolItems(const TDataModuleSRN& module) {
    return {module.Find1, module.RenumPoints1, module.InvColumns1, module.ExportToXL1,
            module.ExportToWD1};
}

constexpr int DesignToolImageSize = 16;

} // namespace

// The grid must exist before this call, because the new popup menu is attached to it at the end.
void TFormDrawPct::CreateGridToolBars(QWidget* parent, QHBoxLayout* header) {
    const FormBuilder make = FormBuilder(this).in(parent);
    QToolBar* bars[] = {make.make<QToolBar>("ToolBarUtilGrid"), make.make<QToolBar>("ToolBarGrid")};
    for (std::size_t i = 0; i < GridTools.size(); ++i) {
        QToolBar* bar = bars[GridTools[i].SecondBar ? 1 : 0];
        auto* button = make.in(bar).make<QToolButton>(GridTools[i].Name);
        button->setAutoRaise(true);
        // Buttons start disabled and take their state from the menu items once SetGridMenu runs.
        button->setEnabled(false);
        bar->addWidget(button);
        FGridTools[i] = button;
        connect(button, &QToolButton::clicked, this, [this, i] { GridToolClick(int(i)); });
    }
    for (QToolBar* bar : bars)
        header->addWidget(bar);
    FPopupMenuGrid = FormBuilder(this).make<QMenu>("PopupMenuGrid");
    FGrid->SetPopupMenu(FPopupMenuGrid);
}

// Binds the shared menu items to this form's grid with its current options. It is cheap to reason
// about as a full rebind: each caller, from an edit to a clipboard change, simply runs it again
// rather than updating single items.
void TFormDrawPct::SetGridMenu() {
    TDataModuleSRN* module = DataModuleSRN();
    if (!module) {
        // With no data module there are no items, so each button is handed a null one and the
        // export settings are left alone.
        for (std::size_t i = 0; i < GridTools.size(); ++i)
            FollowMenuItemEnabled(*FGridTools[i], nullptr, FGridToolItems[i]);
        return;
    }
    const TProfCfgFile& cfg = *FProfCfgFile;
    const TPlainUnits units = DrawPctPlainUnit(cfg.CfgUnits.TipSysUnits);
    module->SetGridMenuItems(this, FPopupMenuGrid, FGrid, FProgressBar, QString(),
                             QStringLiteral("(N,E,H)"), ctNEH, cd3D, {}, units, false, false,
                             cfg.CfgPlan.tipnez == 1, true, true, FCheckBoxVerDen->isChecked(), 1,
                             2, 3, false, false, false);
    const TFontProp font{QStringLiteral("Arial"), 9};
    TPrnPaper paper;
    // Metres select millimetre paper; any other plain unit selects inches.
    paper.Init(units == puMeter ? puMM : puInch, false);
    SetOfficeExportOptions(2, 0, 100, true, false, true, true, false, false, true, true, font, font,
                           paper);
    // Major 3, minor 1 and patch 4 would give "3.1.4".
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(SorvanVersionMajor)
                                .arg(SorvanVersionMinor)
                                .arg(SorvanVersionPatch);
    const TDrawPctExportTexts texts =
        DrawPctExportTexts(ProgramRun().modeFile, QCoreApplication::applicationName(), version);
    SetOfficeExportTexts(texts.SheetName, texts.WordCaption, QString(), QString(), QString(),
                         QString(), texts.Author, texts.PageFooterPattern, texts.SheetName,
                         texts.SheetName);
    // The buttons follow their items from here on, also when an item's state
    // changes without this form binding the menu.
    const std::array<QAction*, 5> items = GridToolItems(*module);
    // The QPointer entries turn null by themselves if an action is destroyed, so the form keeps no
    // dangling item.
    for (std::size_t i = 0; i < items.size(); ++i)
        FollowMenuItemEnabled(*FGridTools[i], items[i], FGridToolItems[i]);
}

void TFormDrawPct::XStringGridCooEndUpdate() {
    if (TDataModuleSRN* module = DataModuleSRN()) {
        // The added mark is cleared without touching Modified: points appended to the grid still
        // count as a change, unlike a file just loaded or saved.
        module->SetGridFileIsAdded(false);
        if (module->GridFileIsLoaded() || module->GridFileIsSaved()) {
            FGrid->Core().Modified = false;
            // The marks are used up here. Left set, they would make the next update, such as a
            // user's edit, clear Modified as well.
            module->SetGridFileIsLoaded(false);
            module->SetGridFileIsSaved(false);
        }
    }
    SetGridMenu();
}

void TFormDrawPct::GridToolClick(int tool) {
    // The items are shared, so they are bound to this grid before one is triggered. Binding can
    // also change an item's state, which is why it is tested only afterwards.
    SetGridMenu();
    if (const TDataModuleSRN* module = DataModuleSRN()) {
        QAction* item = GridToolItems(*module)[std::size_t(tool)];
        if (item->isEnabled())
            item->trigger();
    }
}

// The images of the tool buttons and of the file buttons at a density;
// without the data module the buttons stay without images.
void TFormDrawPct::ScaleGridToolImages(int PPI) {
    const TDataModuleSRN* module = DataModuleSRN();
    if (!module)
        return;
    // Each call starts from a fresh copy of the module's list. The scaling then works on the
    // form's own images, and a second change of density does not build on the result of the first.
    CopyVirtualImageList(&module->VIL_CommonGrid_LT_Enab, FFileButtonImages.get());
    ScaleImageListSize(FFileButtonImages.get(), false, PPI, DesignPixelsPerInch);
    const TVirtualImageList& images = *FFileButtonImages;
    const auto indexOf = [&images](const char* name) {
        for (int k = 0; k < images.Count(); ++k)
            if (images.Item(k).Name == QLatin1String(name))
                return k;
        return -1;
    };
    // The 16 pixel side becomes 24 at one and a half times the design density.
    const int side = MulDiv(DesignToolImageSize, PPI, DesignPixelsPerInch);
    const std::array<QAction*, 5> items = GridToolItems(*module);
    for (std::size_t i = 0; i < GridTools.size(); ++i) {
        const int index = indexOf(GridTools[i].Image);
        FGridTools[i]->setIconSize(QSize(side, side));
        // A name that was not found gives an empty icon, so -1 is never used to fetch an image.
        FGridTools[i]->setIcon(index < 0 ? QIcon()
                                         : QIcon(QPixmap::fromImage(images.Image(index))));
        // Removes the mnemonic mark, so "&Find" would read "Find". text() returns a copy, and the
        // menu item keeps its own.
        FGridTools[i]->setToolTip(items[i]->text().remove(u'&'));
    }
    const std::pair<TButton*, const char*> buttons[] = {
        {FButtonOpenFin, "FileOpen"}, {FButtonAddCoo, "FileAdd"}, {FButtonDelAll, "Delete"}};
    for (const auto& [button, name] : buttons) {
        // The buttons get a plain pointer while the form keeps ownership of the list.
        button->SetImages(FFileButtonImages.get());
        button->SetImageIndex(indexOf(name));
    }
}
