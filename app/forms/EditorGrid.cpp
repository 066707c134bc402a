/*
 * Builds the grids, row tool bars and grid menus of the editors, and restyles and rescales them
 * later. The menu asks a callback for its grid at each action, so one menu can serve several
 * grids, and its cell changes can pass through a runner given by the owner. Images are drawn from
 * scaled copies of the data module's lists. A density change scales the form first, then the
 * splitters' shares, then the grids, with the caller's adjust function redoing what depends on the
 * density.
 */
#include "EditorGrid.h"

#include "DataModuleSRN.h"
#include "FctStyle.h"
#include "FisLmbFonts.h"
#include "FormBuilder.h"
#include "FormPlacement.h"
#include "GridClipboard.h"
#include "GridColumns.h"
#include "GridFindReplace.h"
#include "LangSetup.h"
#include "MulDiv.h"
#include "ProgramForm.h"
#include "UtilImg.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Rows at 18 pixels at design density, plus one.
constexpr int DesignRowHeight = 18;
// Width of the numbering column at 96 pixels per inch; at 144 it becomes 45.
constexpr int DesignNumberWidth = 30;
// The menu items and their images in the common images, from Cut on.
const char* const MenuImageItems[] = {"Cut1", "Copy1", "Paste1", "Delete1"};
// Index in the common images of the first menu item; the others follow in the order of the names
// above, so Delete1 takes image 3.
constexpr int MenuImageBase = 0;

// The list's images at its design size scaled to ppi.
TVirtualImageList ScaledCopy(const TVirtualImageList& design, int ppi) {
    TVirtualImageList list;
    // From the images' own size: the shared list may stand at the density of
    // the form that opened the editor.
    CopyVirtualImageListAtSourceSize(&design, &list);
    ScaleImageListSize(&list, false, ppi, ProgramForm::DesignPixelsPerInch);
    return list;
}

// A font in points as pixels at ppi, so that a density change can scale it.
QFont FontInPixels(QFont font, int ppi) {
    // A font already in pixels passes unchanged. At 96 ppi, 9 points give 9 * 96 / 72 + 0.5 =
    // 12.5, cut to 12 pixels; the minimum of 1 is there because Qt refuses a pixel size of 0.
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, int(font.pointSizeF() * ppi / 72.0 + 0.5)));
    return font;
}

// The grid's fonts, column widths and row heights from one density to another.
void ScaleEditorGrid(TXStringGrid& grid, int toPPI, int fromPPI) {
    TXStringGridCore& core = grid.Core();
    // The column fonts are only put into pixels at the old density here; the grid's own font is
    // also scaled, further down.
    for (int col = 0; col < core.Columns().Count(); ++col) {
        TXStringColumnItem& item = core.Columns().Items(col);
        item.SetFont(FontInPixels(item.Font(), fromPPI), item.FontColor());
        item.SetHeaderFont(FontInPixels(item.HeaderFont(), fromPPI), item.HeaderFontColor());
    }
    // A font set in points reports a pixel size of -1, so this conversion has to come before the
    // product below. From 96 to 144 a font of 12 pixels then becomes 18.
    QFont font = FontInPixels(core.Font(), fromPPI);
    font.setPixelSize(std::max(1, MulDiv(font.pixelSize(), toPPI, fromPPI)));
    core.SetFont(font, core.FontColor());
    grid.ChangeScale(toPPI, fromPPI, true);
}

} // namespace

void SetUpEditorGrid(TXStringGrid& grid, const QStringList& titles, const std::vector<int>& widths,
                     int ppi) {
    TXStringGridCore& core = grid.Core();
    // One column more than the titles, for the numbering, and one data row under the header. The
    // counts come first because the columns are addressed by index below.
    core.SetColCount(int(titles.size()) + 1);
    core.SetRowCount(2);
    core.SetFixedCols(1);
    core.SetFixedRows(1);
    grid.SetOptions(goRangeSelect | goEditing | goColSizing | goDrawFocusSelected);
    // These options are bit positions, unlike the ready masks passed to SetOptions, so each is
    // shifted into place; the ones already set are kept.
    core.SetOptionsEx(core.OptionsEx() | (1U << goExMultiLine) |
                      (1U << goExMultiLineOnlyForHeader) | (1U << goExHilightColTitle) |
                      (1U << goExHilightRow) | (1U << goExUsePasteDelimCharTab));
    const TIniFonts& fonts = ProgIniFonts();
    grid.SetFontInGrid(fonts.TabFontName(), fonts.TabFontSize(), fonts.TabFontSize(), 0);
    // The extra pixel is added after the scaling: 19 pixels at 96 ppi, 28 at 144.
    core.SetDefaultRowHeight(MulDiv(DesignRowHeight, ppi, 96) + 1);
    core.SetColWidths(0, MulDiv(DesignNumberWidth, ppi, 96));
    for (int col = 0; col < titles.size(); ++col) {
        TXStringColumnItem& column = core.Columns().Items(col + 1);
        // A copy, because replace changes the string in place and the caller's titles stay as they
        // are.
        QString title = titles[col];
        column.SetCaption(title.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // There may be fewer widths than titles: the columns beyond the last width keep the one
        // they have.
        if (std::size_t(col) < widths.size())
            core.SetColWidths(col + 1, MulDiv(widths[std::size_t(col)], ppi, 96));
    }
    core.Columns().Items(0).SetLockedForChanges(true);
    core.Columns().Items(0).SetAlignment(Qt::AlignHCenter);
    core.SetNumberingForCol(0);
    grid.SetStyleColors();
    // Reads the header font of column 1, so it runs after the fonts are set and needs at least one
    // title.
    grid.SetFirstRowHeight(core.Columns().Items(1).HeaderFont(), 2);
}

EditorRowButtons MakeEditorRowButtons(const FormBuilder& make, const char* barName,
                                      const char* prefix, const std::array<QString, 4>& hints) {
    EditorRowButtons buttons;
    buttons.Bar = make.make<QToolBar>(barName);
    // The order is fixed: the functions that connect, enable and draw the buttons address them by
    // these indexes, 0 to 3.
    const char* suffixes[] = {"Add", "Del", "MoveUp", "MoveDown"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray(prefix) + suffixes[i];
        auto* button = make.in(buttons.Bar).make<QToolButton>(name.constData());
        button->setAutoRaise(true);
        button->setToolTip(hints[std::size_t(i)]);
        button->setText(QString::fromLatin1(suffixes[i]));
        button->setEnabled(i == 0);
        buttons.Bar->addWidget(button);
        buttons.Buttons[std::size_t(i)] = button;
    }
    // These first images are for the design density; a form at another density runs
    // ScaleEditorImages again.
    ScaleEditorImages({&buttons}, nullptr, ProgramForm::DesignPixelsPerInch);
    return buttons;
}

void ConnectEditorRowButtons(const EditorRowButtons& buttons, QObject* owner,
                             std::function<void()> add, std::function<void()> del,
                             std::function<void(int)> move) {
    // With the owner as context, Qt drops the connections when it is destroyed, so the callbacks
    // may refer to it.
    QObject::connect(buttons.Buttons[0], &QToolButton::clicked, owner, std::move(add));
    QObject::connect(buttons.Buttons[1], &QToolButton::clicked, owner, std::move(del));
    // Each lambda holds its own copy of the function, so both buttons can share one action that
    // differs only in its sign.
    QObject::connect(buttons.Buttons[2], &QToolButton::clicked, owner, [move] { move(-1); });
    QObject::connect(buttons.Buttons[3], &QToolButton::clicked, owner, [move] { move(1); });
}

void UpdateEditorRowButtons(const EditorRowButtons& buttons, const TXStringGridCore& grid, int row,
                            bool allowed) {
    // When `allowed` is false the grid is not asked and all four buttons are disabled.
    buttons.Buttons[0]->setEnabled(allowed && grid.GetPossibleToAddRow(row));
    buttons.Buttons[1]->setEnabled(allowed && grid.GetPossibleToDelRow(row));
    buttons.Buttons[2]->setEnabled(allowed && grid.GetPossibleToMoveUpRow(row));
    buttons.Buttons[3]->setEnabled(allowed && grid.GetPossibleToMoveDownRow(row));
}

QMenu* MakeEditorGridMenu(const FormBuilder& make, const std::vector<TXStringGrid*>& grids,
                          std::function<TXStringGrid*()> target,
                          const std::array<QString, 5>& captions, EditorGridEditRunner runEdit) {
    auto* menu = make.make<QMenu>("PopupMenuGrid");
    const auto add = [&](const char* name, const QString& caption, const QKeySequence& keys,
                         std::function<void(TXStringGrid&)> action) {
        QAction* item = menu->addAction(caption);
        // ScaleEditorImages finds the items by these names, so a renamed item has to be renamed in
        // MenuImageItems too.
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(keys);
        // Both functions are captured by copy, as the locals are gone when an item is triggered.
        // The target is asked only then, so the action reaches the grid that is current at that
        // moment.
        QObject::connect(item, &QAction::triggered, menu, [target, action] {
            if (TXStringGrid* grid = target()) {
                action(*grid);
                grid->viewport()->update();
            }
        });
        return item;
    };
    // A change of the cells, run through the owner.
    const auto change = [runEdit](EditorGridEdit kind, std::function<void(TXStringGrid&)> action) {
        // With a runner, the cells change only if it calls the function it is given. That function
        // refers to the grid and the action by reference, so the runner has to call it before
        // returning and must not store it.
        return [runEdit, kind, action](TXStringGrid& grid) {
            if (runEdit)
                runEdit(grid, kind, [&grid, &action] { action(grid); });
            else
                action(grid);
        };
    };
    QAction* cut = add("Cut1", captions[0], QKeySequence::Cut,
                       change(EditorGridEdit::Cut,
                              [](TXStringGrid& grid) { grid.Core().CutSelection(true, false); }));
    add("Copy1", captions[1], QKeySequence::Copy,
        [](TXStringGrid& grid) { grid.Core().CopySelectionToClipBoard(); });
    QAction* paste = add("Paste1", captions[2], QKeySequence::Paste,
                         change(EditorGridEdit::Paste, [](TXStringGrid& grid) {
                             grid.Core().PasteAndSelect(std::function<void(TXStringGridCore&)>());
                         }));
    menu->addSeparator();
    QAction* del = add("Delete1", captions[3], QKeySequence::Delete,
                       change(EditorGridEdit::Delete,
                              [](TXStringGrid& grid) { grid.Core().ClearSelection(false); }));
    menu->addSeparator();
    add("Selectall1", captions[4], QKeySequence::SelectAll,
        [](TXStringGrid& grid) { grid.SelectAllCells(); });
    QObject::connect(menu, &QMenu::aboutToShow, menu, [target, cut, paste, del] {
        // Each test starts with `any`, so a missing grid disables the three items without being
        // read. Copy1 and Selectall1 are not tested here.
        const TXStringGrid* grid = target();
        const bool any = grid != nullptr;
        cut->setEnabled(any && grid->Core().EnabledToCut());
        del->setEnabled(any && grid->Core().EnabledToDelete());
        paste->setEnabled(any &&
                          grid->Core().EnabledToPaste(grid->Core().ClipboardPort().HasText()));
    });
    for (TXStringGrid* grid : grids)
        grid->SetPopupMenu(menu);
    return menu;
}

void AddEditorGridFindItems(QMenu* menu, std::function<TXStringGrid*()> target,
                            const std::array<QString, 3>& captions) {
    // The new items go before this action, one after another, so they keep the order in which they
    // are added. In an empty menu it is null, and Qt then appends them.
    QAction* first = menu->actions().value(0);
    QAction* replace = nullptr;
    const auto add = [&](const char* name, const QString& caption, const QKeySequence& keys,
                         void (*action)(TXStringGrid*)) {
        // The menu is made the parent because insertAction does not take ownership of an action.
        auto* item = new QAction(caption, menu);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(keys);
        QObject::connect(item, &QAction::triggered, menu, [target, action] {
            if (TXStringGrid* grid = target())
                action(grid);
        });
        menu->insertAction(first, item);
        return item;
    };
    add("Find1", captions[0], QKeySequence(Qt::CTRL | Qt::Key_F),
        [](TXStringGrid* grid) { FindInGrid(grid, false, {}); });
    add("FindNext1", captions[1], QKeySequence(Qt::Key_F3),
        [](TXStringGrid* grid) { FindNextInGrid(grid, false, {}); });
    replace = add("Replace1", captions[2], QKeySequence(Qt::CTRL | Qt::Key_H),
                  [](TXStringGrid* grid) { ReplaceInGrid(grid); });
    menu->insertSeparator(first);
    // The lambda copies the pointer, so this connection has to come after Replace1 is created.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [target, replace] {
        const TXStringGrid* grid = target();
        // Searching changes no cells, so only the replace item depends on the editing option.
        replace->setEnabled(grid && grid->HasOption(goEditing));
    });
}

void SetEditorRowImages(const EditorRowButtons& buttons, const TVirtualImageList& images,
                        const TVirtualImageList& disabled) {
    buttons.Bar->setIconSize(QSize(images.Width, images.Height));
    for (std::size_t i = 0; i < buttons.Buttons.size(); ++i) {
        QToolButton* button = buttons.Buttons[i];
        // A list with fewer images than buttons leaves the remaining buttons with the icon or text
        // they have.
        if (int(i) >= images.Count())
            continue;
        QIcon icon(QPixmap::fromImage(images.Image(int(i))));
        // Only the count of `images` is tested, so the disabled list has to run parallel to it.
        icon.addPixmap(QPixmap::fromImage(disabled.Image(int(i))), QIcon::Disabled);
        button->setIcon(icon);
        button->setIconSize(buttons.Bar->iconSize());
    }
}

void ScaleEditorImages(const std::vector<const EditorRowButtons*>& bars, QMenu* menu, int ppi) {
    const TDataModuleSRN* module = DataModuleSRN();
    if (!module)
        return;
    // Scaled from the design list each time, not from the last result, so rounding does not add up
    // over repeated density changes.
    const TVirtualImageList rowImages = ScaledCopy(module->VIL_AddDelMove_LT_Min, ppi);
    TVirtualImageList disabled;
    // Made from the images already scaled, so the normal and disabled looks have the same size.
    MakeDisabledVirtualImageList(&rowImages, &disabled, rowImages.DisabledGrayscale,
                                 rowImages.DisabledOpacity);
    for (const EditorRowButtons* buttons : bars)
        SetEditorRowImages(*buttons, rowImages, disabled);
    if (!menu)
        return;
    const TVirtualImageList common = ScaledCopy(module->VIL_Common_LT_Min, ppi);
    for (int i = 0; i < int(std::size(MenuImageItems)); ++i) {
        // An item the menu does not have is passed over, so a menu with only some of these names
        // works too.
        auto* item = menu->findChild<QAction*>(QString::fromLatin1(MenuImageItems[i]));
        if (item && MenuImageBase + i < common.Count())
            item->setIcon(QIcon(QPixmap::fromImage(common.Image(MenuImageBase + i))));
    }
}

QList<QPixmap> ScaledEditorImages(const TVirtualImageList& design, int ppi) {
    const TVirtualImageList list = ScaledCopy(design, ppi);
    QList<QPixmap> images;
    for (int i = 0; i < list.Count(); ++i)
        images.append(QPixmap::fromImage(list.Image(i)));
    return images;
}

void ChangeEditorDensity(ProgramForm& form, int toPPI, const std::function<void(int)>& adjust) {
    // Kept before anything is scaled: the splitter and grid steps below still need the old density
    // as their divisor.
    const int from = form.pixelsPerInch();
    if (toPPI <= 0 || toPPI == from)
        return;
    // On the way down, the form is scaled with its images and colours already set for the lower
    // density.
    if (toPPI < from)
        adjust(toPPI);
    // The splitters keep the parts' shares at the new density.
    std::vector<std::pair<QSplitter*, QList<int>>> splits;
    for (QSplitter* splitter : form.findChildren<QSplitter*>())
        splits.emplace_back(splitter, splitter->sizes());
    form.scaleForPPI(toPPI);
    for (auto& [splitter, sizes] : splits) {
        // From 96 to 144, parts of 200 and 100 pixels are asked for as 300 and 150. If the sum
        // does not match the splitter's real length, Qt shares out the difference in proportion.
        for (int& size : sizes)
            size = MulDiv(size, toPPI, from);
        splitter->setSizes(sizes);
    }
    // The search goes through all levels, so grids inside splitters or other containers are scaled
    // too.
    for (TXStringGrid* grid : form.findChildren<TXStringGrid*>())
        ScaleEditorGrid(*grid, toPPI, from);
    // A drop in density therefore runs `adjust` twice with the same value, so it has to set sizes
    // outright and not scale what it finds.
    adjust(toPPI);
}

void StyleEditorForm(int ppi, int windowFontSize, const std::vector<TXStringGrid*>& grids,
                     QSplitter* splitter) {
    const TIniFonts& fonts = ProgIniFonts();
    // A size of 0 or less stands for none given, and the program's window font size is used.
    const int size = windowFontSize > 0 ? windowFontSize : fonts.WinFontSize();
    SetScreenFontsPPI(ppi, size, size, fonts.OptFontSize());
    for (TXStringGrid* grid : grids)
        grid->FollowActiveStyle();
    // The handles are painted through their palette: a style sheet would
    // hold the fonts of the splitter's controls at one density.
    for (int i = 1; splitter && i < splitter->count(); ++i) {
        // Handle 0 lies before the first part and stays hidden, so the loop starts at 1: a
        // splitter of two parts has one handle to colour. Without a splitter the loop does not
        // run.
        QSplitterHandle* handle = splitter->handle(i);
        QPalette palette = handle->palette();
        palette.setColor(QPalette::Window, ColorToQColor(GetStyleFrameColor()));
        handle->setPalette(palette);
        // Makes Qt fill the handle with the palette's Window colour before it is painted.
        handle->setAutoFillBackground(true);
    }
}

void FitEditorRowBar(const EditorRowButtons& buttons) {
    // Takes the tallest button: hints of 22 and 24 pixels give a bar of 25. The height is then
    // fixed and the hints depend on icon size and font, so this has to run again after either
    // changes.
    int height = 0;
    for (const QToolButton* button : buttons.Buttons)
        height = std::max(height, button->sizeHint().height());
    buttons.Bar->setFixedHeight(height + 1);
}
