#pragma once

#include "ColorValues.h"
#include "UtilImg.h"

#include <core/CfgProfFields.h>
#include <core/CfgProfPageRules.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QFormLayout;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolButton;
class QWidget;
class TDraw2D;
class TDrawPrevProf;
class TLabelSamplePicture;
class TLstTabRub;
class TProfCfgFile;

// What the previews read from the options form.
struct TCfgPreviewSources {
    // Every control's value by the field table.
    std::function<TCfgControlValues()> Values;
    // The band list of a sample's kind (Longitudinal or CrossSection) from
    // its page's band grid.
    std::function<void(TCfgSample, TLstTabRub&)> BandList;
    // The configuration as loaded (or as a model or the defaults left it).
    std::function<const TProfCfgFile&()> Cfg;
};

// The live samples of the options form's profile pages: the two preview
// panes with their zoom tool bars below pages 1 and 2, the cross-section
// label sample and the example of object codes. Nothing is drawn before the
// form's first activation. The form owns it and frees it before its
// controls.
class TCfgProfPreviews : public QObject {
    Q_OBJECT
public:
    TCfgProfPreviews(QWidget* form, TCfgPreviewSources sources);
    ~TCfgProfPreviews() override;

    // The scroll box of page 1 or 2 above its preview pane, split; null for
    // the other pages.
    QSplitter* MakePagePane(int page, QScrollArea* box);
    // The samples inside the page: the object-code example and the mark
    // section (page 1), the label sample (page 2).
    void DecoratePage(int page, QFormLayout* fields);

    void FirstActivation();
    // The whole configuration to both samples, rebuilt and zoomed to their
    // extents.
    void ApplyCfgToPreviews();
    void LoadPreviewData();
    void RefreshPreviewPL(bool settings, bool bands);
    void RefreshPreviewPT(bool settings, bool bands);
    // A change of the form: its sample drawn again (with the page's settings
    // and band grid), zoomed to its extents when asked.
    void Refresh(TCfgSample sample, bool zoomToExtents);
    void DrawLabelSample();
    void ShowObjCodeExample();

    void SetBackground(TColor color);
    // Painting stopped while a style is being applied.
    void SetStopPaint(bool stop);
    // The panes' heights, and their largest height for a page of that height.
    int PaneHeight(int page) const;
    void SetPaneHeight(int page, int height);
    void LimitPaneHeights(int pageHeight, int ppi);
    // The zoom buttons' images (the data module's icons, empty without
    // one), for the form to keep in its style and density.
    TVirtualImageList* ZoomImages() { return &FZoomImages; }
    // The zoom buttons show the images as the list draws them now.
    void ShowZoomIcons();
    // The example without an object code, and the word before an example.
    void SetNoCodeText(const QString& text, const QString& prefix);

    TDrawPrevProf& Samples() { return *FDrawPrevProf; }
    TDraw2D* View(TCfgSample sample) const;

private:
    QWidget* MakePane(int page);
    void MakeMarkSection(QFormLayout* fields);
    // Pane 0 (longitudinal) or 1: the settings and band list when asked,
    // always the units and the data; drawn anew.
    void RefreshSample(int pane, bool settings, bool bands);
    // The sample of pane 0 (longitudinal) or 1 zoomed to its extents.
    void ZoomToExtents(int pane);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* FForm;
    TCfgPreviewSources FSources;
    std::unique_ptr<TDrawPrevProf> FDrawPrevProf;
    bool FActivated = false;
    TDraw2D* FViews[2] = {nullptr, nullptr};
    QToolButton* FZoomButtons[2][5] = {};
    TVirtualImageList FZoomImages;
    QWidget* FPanes[2] = {nullptr, nullptr};
    QSplitter* FSplitters[2] = {nullptr, nullptr};
    // The pane heights to give at the splitters' first showing.
    int FWantedHeights[2] = {0, 0};
    // The samples shown whole, as they are again after a resize.
    bool FFitted[2] = {false, false};
    QLabel* FLabelObjCodEx = nullptr;
    QLabel* FLabelDrawMark = nullptr;
    QCheckBox* FCheckDrawMark = nullptr;
    TLabelSamplePicture* FLabelSample = nullptr;
    QString FNoCodeText = QStringLiteral("Ex. 1, 2, 3 ...");
    QString FExamplePrefix = QStringLiteral("Ex.");
};
