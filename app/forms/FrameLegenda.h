#pragma once

#include <core/LegendFrameRules.h>

#include "UtilImg.h"

#include <QFrame>
#include <QString>

class QLabel;
class TLegendSymbol;

// The legend of the sheet previews: a title bar ("Legenda" and a fold icon)
// over five explanation lines, each beside the line or symbol it explains
// (the printable area's limit, the frame, the printing direction, the title
// block's insertion point and the space the title block takes). It starts
// folded to its title bar; any click on it folds or unfolds it. Heights
// follow the density of the form that holds it.
class TFrameLegenda : public QFrame {
    Q_OBJECT
public:
    explicit TFrameLegenda(QWidget* parent = nullptr);

    bool IsExpanded() const { return FFold.IsExpanded(); }
    void SetExpanded(bool value);
    void SetLegTextAnt(const QString& text);
    // The explanation lines 1 ... 5.
    void SetLegTextInfo(int line, const QString& text);
    // Shows or hides the fifth line; the expanded height follows.
    void SetVisibleInfo5(bool visible);
    bool VisibleInfo5() const { return FInfo5Visible; }
    // The title icons (0 folded, 1 unfolded); none keeps the list it has.
    // Until one is given, the program's down and up arrows.
    void SetImageListLagTop(const TVirtualImageList* images);
    // Folds an unfolded legend; nothing on a folded one.
    void ForceMinimize();
    void SetFontName(const QString& name);
    // Height and icon for the fold state.
    void UpdateMinimizeState();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePanels();

    TLegendFold FFold;
    TVirtualImageList FDefaultIcons;
    bool FInfo5Visible = true;
    const TVirtualImageList* FImageListLegTop = nullptr;
    QFrame* FPanelLegTop;
    QLabel* FLabelLegTextAnt;
    QLabel* FImageLegTop;
    QFrame* FPanelLeg;
    QLabel* FInfoLabels[5];
    TLegendSymbol* FSymbols[5];
};

// The title icons from the program's image collection: a down arrow while
// folded, an up arrow unfolded; none without the collection.
TVirtualImageList LegendTitleIcons();

// Folds every legend among the children of parent (a page left or clicked).
void ForceMinimizeLegends(const QWidget* parent);
