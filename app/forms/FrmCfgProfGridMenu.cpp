/*
 * Builds one popup menu for two grids and keeps track of the grid it works on. A shared guarded
 * pointer starts at the first panel and moves with each grid's OnEnter and OnContextPopup; the
 * menu's actions read it when they run.
 */
#include "FrmCfgProfGridMenu.h"

#include "EditorGrid.h"
#include "FormBuilder.h"
#include "FrmCfgProfBandGrid.h"
#include "XStringGrid.h"

#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>

QMenu* MakeBandGridMenu(const FormBuilder& make, const std::array<TCfgBandGridPanel*, 2>& panels) {
    // Shared by the callbacks below, which live on after this function returns.
    auto current = std::make_shared<QPointer<TCfgBandGridPanel>>(panels[0]);
    const auto target = [current]() -> TXStringGrid* {
        return *current ? (*current)->Grid() : nullptr;
    };
    QMenu* menu = MakeEditorGridMenu(
        make, {panels[0]->Grid(), panels[1]->Grid()}, target,
        {QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
         QStringLiteral("Delete"), QStringLiteral("Select all")},
        [current](TXStringGrid&, EditorGridEdit, const std::function<void()>& edit) {
            // The edit runs first so that BandsChanged sees its result; the pointer turns null
            // once its panel is destroyed.
            edit();
            if (*current)
                (*current)->BandsChanged();
        });
    AddEditorGridFindItems(menu, target,
                           {QStringLiteral("Find ..."), QStringLiteral("Find next ..."),
                            QStringLiteral("Replace ...")});
    for (TCfgBandGridPanel* panel : panels) {
        const QPointer<TCfgBandGridPanel> guarded(panel);
        panel->Grid()->OnEnter = [current, guarded] { *current = guarded; };
        panel->Grid()->OnContextPopup = [current, guarded](QPoint, bool, bool&) {
            *current = guarded;
        };
    }
    return menu;
}
