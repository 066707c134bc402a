/*
 * Draws the samples of the options form: two zoomable profile views, the label picture and the
 * code example. MakePagePane and DecoratePage first build the controls, with painting stopped.
 * FirstActivation then opens the gate FActivated, without which the drawing methods return at
 * once, and draws everything. Later refreshes read the controls' current values through FSources,
 * hand them to the shared FDrawPrevProf, reload its data and repaint the view. FFitted remembers
 * for each view whether it still shows the whole sample, and FWantedHeights holds pane heights
 * that wait for the splitter's layout.
 */
#include "FrmCfgProfPreviews.h"

#include "ControlPorts.h"
#include "DataModuleSRN.h"
#include "Draw2D.h"
#include "DrawPrevProf.h"
#include "DrawProfRoutines.h"
#include "FctStrEdit.h"
#include "FisLay.h"
#include "FontLst.h"
#include "FormBuilder.h"
#include "MulDiv.h"
#include "ProfCfgFile.h"
#include "ProgramForm.h"
#include "ProgramRun.h"
#include "ScreenFonts.h"
#include "UtilImg.h"

#include <core/CfgPreviewValues.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

// The cross-section label as it shows in plan, drawn when asked.
class TLabelSamplePicture : public QWidget {
public:
    explicit TLabelSamplePicture(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // The design size scaled from 96 pixels per inch: at 144 it is 540 by 51.
        const int ppi = ControlPixelsPerInch(this);
        return {MulDiv(360, ppi, 96), MulDiv(34, ppi, 96)};
    }
    void SetPicture(const QImage& picture) {
        FPicture = picture;
        update();
    }
    const QImage& Picture() const { return FPicture; }
    // Raised when the width changed: the picture is drawn anew for it.
    std::function<void()> OnResized;

protected:
    void resizeEvent(QResizeEvent*) override {
        // Compared with the picture's own width, so a change of height alone asks for no new
        // picture once the width fits.
        if (OnResized && FPicture.width() != width())
            OnResized();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Before the first SetPicture the image is null and nothing is drawn.
        painter.drawImage(0, 0, FPicture);
    }

private:
    QImage FPicture;
};

namespace {

constexpr int DesignPaneHeight = 260;
constexpr int DesignLabelSampleHeight = 34;
// The order is shared by the names, the tooltips, FZoomButtons and the images in FZoomImages;
// PanButton is an index into it.
const char* const ZoomNames[] = {"ZoomAll", "ZoomIn", "ZoomOut", "ZoomWin", "Pan"};
const char* const ZoomTexts[] = {"Zoom to all", "Zoom in", "Zoom out", "Zoom to a window", "Pan"};
constexpr int PanButton = 4;

// Shows the hourglass for as long as the object lives, so every way out of a refresh ends it. The
// end sets the default cursor, not the one shown before.
class THourGlass {
public:
    THourGlass() { ScreenCursor().SetScreenCursor(TScreenCursor::crHourGlass); }
    ~THourGlass() { ScreenCursor().SetScreenCursor(TScreenCursor::crDefault); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};

// Turns a page number into the index of the pane arrays: page 1 gives 0, page 2 gives 1, and a
// page without a view gives -1, which callers must check before indexing.
int PaneIndex(int page) {
    return page == 1 ? 0 : page == 2 ? 1 : -1;
}

QString ValueText(const TCfgControlValues& values, const char* name) {
    return values.value(QString::fromLatin1(name)).toString();
}

// The mark section's picture: a profile's plan axis with its start and end
// texts beside it.
class TMarkPicture : public QWidget {
public:
    explicit TMarkPicture(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override {
        const int ppi = ControlPixelsPerInch(this);
        return {MulDiv(220, ppi, 96), MulDiv(44, ppi, 96)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = isEnabled() ? palette().color(QPalette::WindowText)
                                       : palette().color(QPalette::Disabled, QPalette::WindowText);
        const double s = ControlPixelsPerInch(this) / 96.0;
        // Lengths are in design pixels times s. At 96 pixels per inch and a size of 220 by 44 the
        // axis lies at y = 34 and runs from x = 30 to 190; a wider widget does not lengthen it, a
        // narrower one does.
        const double axisY = height() - 10 * s;
        const double left = 30 * s;
        const double right = std::min(double(width()), 220 * s) - 30 * s;
        painter.setPen(QPen(ink, 1.5 * s));
        painter.drawLine(QPointF(left, axisY), QPointF(right, axisY));
        QPen mark(QColor(0xC0, 0x20, 0x20), 2 * s);
        // A disabled picture loses the red of its marks and is drawn wholly in the disabled text
        // colour.
        if (!isEnabled())
            mark.setColor(ink);
        painter.setPen(mark);
        for (const double x : {left, right})
            painter.drawLine(QPointF(x, axisY - 6 * s), QPointF(x, axisY + 6 * s));
        painter.setPen(ink);
        QFont small = font();
        small.setPixelSize(std::max(8, int(10 * s)));
        painter.setFont(small);
        // Both text boxes are 56 wide and centred on their mark, and end 8 above the axis, 2 clear
        // of the mark's upper end.
        const QRectF start(left - 28 * s, 0, 56 * s, axisY - 8 * s);
        const QRectF end(right - 28 * s, 0, 56 * s, axisY - 8 * s);
        painter.drawText(start, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("START"));
        painter.drawText(end, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("END"));
    }
};

} // namespace

TCfgProfPreviews::TCfgProfPreviews(QWidget* form, TCfgPreviewSources sources)
    : FForm(form), FSources(std::move(sources)), FDrawPrevProf(std::make_unique<TDrawPrevProf>()) {
    // Without the data module the image list stays empty, and ShowZoomIcons writes the names on
    // the buttons instead.
    if (const TDataModuleSRN* module = DataModuleSRN()) {
        FZoomImages.ImageCollection = &module->ImageCollect_LT;
        SetImageListSize(&FZoomImages, 16, 16);
        for (const char* name : ZoomNames)
            FZoomImages.Add(QString::fromLatin1(name));
    }
}

// Defined here, where TDrawPrevProf is a complete type, as deleting it through the smart pointer
// requires.
TCfgProfPreviews::~TCfgProfPreviews() = default;

// Puts the page's scroll box and a new preview pane into a vertical splitter, which the caller
// places on the page. Pages without a preview get a null pointer and their box is left untouched.
QSplitter* TCfgProfPreviews::MakePagePane(int page, QScrollArea* box) {
    const int pane = PaneIndex(page);
    if (pane < 0)
        return nullptr;
    const FormBuilder make(FForm);
    auto* splitter =
        make.make<QSplitter>(pane == 0 ? "SplitterPL_Prev" : "SplitterPT_Prev", Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    box->setParent(splitter);
    splitter->addWidget(box);
    splitter->addWidget(MakePane(page));
    // Height gained by the page goes to the scroll box; the pane keeps its own.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // Stored before SetPaneHeight, which does nothing for a pane without a splitter. The event
    // filter applies the height again once the splitter is shown.
    FSplitters[pane] = splitter;
    splitter->installEventFilter(this);
    SetPaneHeight(page, MulDiv(DesignPaneHeight, ControlPixelsPerInch(FForm), 96));
    return splitter;
}

// Builds the title, the zoom toolbar and the view of one pane, and connects them. The page must be
// 1 or 2, since the pane index is used unchecked.
QWidget* TCfgProfPreviews::MakePane(int page) {
    const int pane = PaneIndex(page);
    const bool isPL = pane == 0;
    const FormBuilder make(FForm);
    QWidget* panel = make.make<QWidget>(isPL ? "PanelPL_Prev" : "PanelPT_Prev");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    auto* title = make.in(panel).make<QLabel>(
        isPL ? "LabelPL_Prev" : "LabelPT_Prev",
        isPL ? QStringLiteral("Previzualizare exemplu profil longitudinal")
             : QStringLiteral("Previzualizare exemplu profil transversal"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title, 1);
    auto* toolbar = make.in(panel).make<QWidget>(isPL ? "ToolBarViewPL" : "ToolBarViewPT");
    auto* buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = QByteArray(isPL ? "ToolButtonPL_" : "ToolButtonPT_") + ZoomNames[i];
        auto* button = make.in(toolbar).make<QToolButton>(name.constData());
        button->setAutoRaise(true);
        // Zoom to all is done at once; the other buttons can stay pressed until the view reports
        // that it is ready.
        button->setCheckable(i > 0);
        button->setToolTip(QString::fromLatin1(ZoomTexts[i]));
        buttons->addWidget(button);
        FZoomButtons[pane][i] = button;
    }
    top->addWidget(toolbar);
    layout->addLayout(top);
    TDraw2D* view = make.in(panel).make<TDraw2D>(isPL ? "Draw2D_PL" : "Draw2D_PT");
    view->setMinimumHeight(MulDiv(60, ControlPixelsPerInch(FForm), 96));
    // Nothing is painted until FirstActivation lifts this, as the view has no sample data yet.
    view->SetStopPaint(true);
    layout->addWidget(view, 1);
    FViews[pane] = view;
    if (isPL)
        FDrawPrevProf->SetDraw2D_PL(view);
    else
        FDrawPrevProf->SetDraw2D_PT(view);

    // Points into a member array and is copied into the view's callbacks, so they are valid only
    // while this object lives.
    QToolButton* const* zoom = FZoomButtons[pane];
    connect(zoom[0], &QToolButton::clicked, this, [this, pane] { ZoomToExtents(pane); });
    // The user's own zoom is kept when the pane is resized.
    const auto zoomed = [this, pane] { FFitted[pane] = false; };
    // The fitted state is cleared before the action, so that a resize from now on no longer brings
    // back the whole sample.
    connect(zoom[1], &QToolButton::clicked, view, [view, zoomed] {
        zoomed();
        view->DoZoomIn();
    });
    connect(zoom[2], &QToolButton::clicked, view, [view, zoomed] {
        zoomed();
        view->DoZoomOut();
    });
    connect(zoom[3], &QToolButton::clicked, view, [view, zoomed] {
        zoomed();
        view->DoZoomWin();
    });
    connect(zoom[PanButton], &QToolButton::clicked, view, [view, zoomed] {
        zoomed();
        view->DoPanRealTime();
    });
    // Any finished or ended zoom action releases all the buttons and the special cursor.
    view->OnViewReady = [zoom](TDraw2D* sender) {
        for (int i = 0; i < 5; ++i)
            zoom[i]->setChecked(false);
        sender->SetCursorNumber(crNone);
    };
    view->OnMouseDown = [zoom, zoomed](TDraw2D* sender, Qt::MouseButton button,
                                       Qt::KeyboardModifiers, int, int) {
        // The right and the middle button pan without the toolbar; the pan button is pressed to
        // show it, and OnViewReady releases it.
        if (button == Qt::RightButton || button == Qt::MiddleButton) {
            zoomed();
            sender->DoPanRealTime();
            zoom[PanButton]->setChecked(true);
        }
    };
    view->OnMouseWheelDown = [zoomed](TDraw2D*, Qt::KeyboardModifiers, QPoint, bool&) { zoomed(); };
    // Both wheel directions share one handler: it only marks the view as no longer fitted and
    // leaves the event's flag alone.
    view->OnMouseWheelUp = view->OnMouseWheelDown;
    // Lets eventFilter see the view's resizing.
    view->installEventFilter(this);
    FPanes[pane] = panel;
    return panel;
}

// Adds the sample controls to a page whose fields are already in the form layout. It finds the
// fields by object name and inserts each new row directly below its field, so it has to run after
// the page is built.
void TCfgProfPreviews::DecoratePage(int page, QFormLayout* fields) {
    QWidget* content = fields->parentWidget();
    const FormBuilder make(content);
    if (page == 1) {
        auto* codeEdit = content->findChild<QLineEdit*>(QStringLiteral("EditPL_ObjCodId"));
        int row = -1;
        QFormLayout::ItemRole role;
        fields->getWidgetPosition(codeEdit, &row, &role);
        // Only the prefix shows at first; ShowObjCodeExample completes the text after the first
        // activation.
        FLabelObjCodEx = make.make<QLabel>("LabelPL_ObjCodEx", FExamplePrefix);
        fields->insertRow(row + 1, QString(), FLabelObjCodEx);
        connect(codeEdit, &QLineEdit::textChanged, this, [this] { ShowObjCodeExample(); });
        MakeMarkSection(fields);
    }
    if (page == 6) {
        // The label sample's chainage follows the units, drawn after the
        // form's own handlers (a change of unit system converts first).
        const auto redraw = [this] { DrawLabelSample(); };
        for (const char* name : {"EditRealUM_FactKmToM", "EditUM_DenKm", "EditUM_DenM"})
            if (auto* edit = content->findChild<QLineEdit*>(QString::fromLatin1(name)))
                connect(edit, &QLineEdit::editingFinished, this, redraw, Qt::QueuedConnection);
        for (const char* name : {"SpinEditUM_NrZecM", "SpinEditUM_NrCharM"})
            if (auto* spin = content->findChild<QSpinBox*>(QString::fromLatin1(name)))
                connect(spin, &QSpinBox::valueChanged, this, redraw, Qt::QueuedConnection);
        if (auto* system =
                FForm->findChild<QButtonGroup*>(QStringLiteral("RadioGroupUnitatiTipItems")))
            connect(system, &QButtonGroup::idClicked, this, redraw, Qt::QueuedConnection);
    }
    // The label picture goes below the check box for the chainage. Its callback is set last, and
    // DrawLabelSample ignores it until the form is activated.
    if (page == 2) {
        auto* drawKm = content->findChild<QCheckBox*>(QStringLiteral("CheckBoxPT_EtiDrawKm"));
        int row = -1;
        QFormLayout::ItemRole role;
        fields->getWidgetPosition(drawKm, &row, &role);
        FLabelSample = new TLabelSamplePicture(content);
        FLabelSample->setObjectName(QStringLiteral("ImagePT_PrevEti"));
        FLabelSample->setMinimumSize(
            MulDiv(200, ControlPixelsPerInch(FForm), 96),
            MulDiv(DesignLabelSampleHeight, ControlPixelsPerInch(FForm), 96));
        fields->insertRow(row + 1, QString(), FLabelSample);
        FLabelSample->OnResized = [this] { DrawLabelSample(); };
    }
}

// The section's check box stands in its heading, whose caption it takes; the
// heading's click is the check box's, and the section's picture follows it.
void TCfgProfPreviews::MakeMarkSection(QFormLayout* fields) {
    QWidget* content = fields->parentWidget();
    FCheckDrawMark = content->findChild<QCheckBox*>(QStringLiteral("CheckBoxPL_DrawMark"));
    FLabelDrawMark = content->findChild<QLabel*>(QStringLiteral("LabelSectionCheckBoxPL_DrawMark"));
    // Without both controls the section stays as the page built it.
    if (!FCheckDrawMark || !FLabelDrawMark)
        return;
    int headingRow = -1;
    int checkRow = -1;
    QFormLayout::ItemRole role;
    fields->getWidgetPosition(FLabelDrawMark, &headingRow, &role);
    fields->getWidgetPosition(FCheckDrawMark, &checkRow, &role);
    // The check box's row goes first because it lies below the heading: with the heading in row 5
    // and the box in row 6, taking row 5 first would move the box to 5 and the second call would
    // take the wrong row.
    for (const int row : {checkRow, headingRow}) {
        const QFormLayout::TakeRowResult taken = fields->takeRow(row);
        // takeRow hands over the layout items. Deleting them leaves the widgets themselves alive,
        // and these are placed in the new heading.
        delete taken.labelItem;
        delete taken.fieldItem;
    }
    FLabelDrawMark->setObjectName(QStringLiteral("LabelPL_DrawMark"));
    FLabelDrawMark->setText(FCheckDrawMark->text());
    FCheckDrawMark->setText(QString());
    auto* heading = new QWidget(content);
    heading->setObjectName(QStringLiteral("PanelPL_DrawMark"));
    auto* headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->addWidget(FCheckDrawMark);
    headingLayout->addWidget(FLabelDrawMark, 1);
    fields->insertRow(headingRow, heading);
    FLabelDrawMark->installEventFilter(this);

    auto* distance = content->findChild<QWidget*>(QStringLiteral("EditRealPL_DrawMarkDist"));
    int lastRow = -1;
    // Looked up only now, since taking out two rows and inserting one has moved the rows below.
    fields->getWidgetPosition(distance, &lastRow, &role);
    auto* picture = new TMarkPicture(content);
    picture->setObjectName(QStringLiteral("ImagePL_DrawMark"));
    fields->insertRow(lastRow + 1, QString(), picture);
    // The toggled signal reports only later changes, so the state at the start is set by hand.
    picture->setEnabled(FCheckDrawMark->isChecked());
    connect(FCheckDrawMark, &QCheckBox::toggled, picture, &QWidget::setEnabled);
}

bool TCfgProfPreviews::eventFilter(QObject* watched, QEvent* event) {
    // A fitted sample stays fitted when its view is resized (the view has
    // its new size already).
    for (int pane = 0; pane < 2; ++pane)
        if (watched == FViews[pane] && event->type() == QEvent::Resize && FFitted[pane])
            ZoomToExtents(pane);
    // Applies a height that SetPaneHeight could only note down, as soon as the splitter is visible
    // and has its real size.
    for (int pane = 0; pane < 2; ++pane)
        if (watched == FSplitters[pane] &&
            (event->type() == QEvent::Show || event->type() == QEvent::Resize) &&
            FWantedHeights[pane] > 0 && FSplitters[pane]->isVisible()) {
            const int height = FWantedHeights[pane];
            // Cleared before the sizes are set, so the height is applied once and later resizes
            // respect where the user drags the handle. With a total of 900 and a wanted 260 the
            // sizes become 640 and 260.
            FWantedHeights[pane] = 0;
            const int total = FSplitters[pane]->height();
            FSplitters[pane]->setSizes({std::max(1, total - height), height});
        }
    if (watched == FLabelDrawMark && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The label forwards a left click to the check box. With the box disabled the click has no
        // effect, but it is still consumed.
        if (FCheckDrawMark->isEnabled())
            FCheckDrawMark->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TCfgProfPreviews::FirstActivation() {
    // Set before anything else, because the three calls at the end return at once without it.
    FActivated = true;
    for (TDraw2D* view : FViews)
        if (view)
            view->SetStopPaint(false);
    ApplyCfgToPreviews();
    DrawLabelSample();
    ShowObjCodeExample();
}

// Hands the stored configuration to the drawer, unlike RefreshSample, which takes the values now
// in the controls. Settings and band lists come before LoadPreviewData, which draws from them, and
// the zoom comes last, when the extents of the new sample are known.
void TCfgProfPreviews::ApplyCfgToPreviews() {
    if (!FActivated)
        return;
    const TProfCfgFile& cfg = FSources.Cfg();
    FDrawPrevProf->SetPrevCfgUnits(cfg.CfgUnits);
    FDrawPrevProf->SetPrevCfgPL(cfg.CfgPL);
    FSources.BandList(TCfgSample::Longitudinal, FDrawPrevProf->LstTabRubPL());
    FDrawPrevProf->SetPrevCfgPT(cfg.CfgPT);
    FSources.BandList(TCfgSample::CrossSection, FDrawPrevProf->LstTabRubPT());
    LoadPreviewData();
    ZoomToExtents(0);
    ZoomToExtents(1);
}

void TCfgProfPreviews::ZoomToExtents(int pane) {
    if (!FActivated)
        return;
    if (pane == 0)
        FDrawPrevProf->ZoomAllPL();
    else
        FDrawPrevProf->ZoomAllPT();
    // From here on eventFilter fits the view again after each resize, until the user zooms or
    // pans.
    FFitted[pane] = true;
}

// Loads both samples with the same scale factor, layer file and font, all derived from the current
// control values.
void TCfgProfPreviews::LoadPreviewData() {
    const TCfgPreviewData data = PreviewData(FSources.Values(), ProgramRun().files.programFolder);
    FDrawPrevProf->LoadDataToDrawPL(data.FactScaleDist, data.LayFile, data.FontDefUni);
    FDrawPrevProf->LoadDataToDrawPT(data.FactScaleDist, data.LayFile, data.FontDefUni);
    for (TDraw2D* view : FViews)
        if (view)
            view->Repaint();
}

void TCfgProfPreviews::RefreshPreviewPL(bool settings, bool bands) {
    RefreshSample(0, settings, bands);
}

void TCfgProfPreviews::RefreshPreviewPT(bool settings, bool bands) {
    RefreshSample(1, settings, bands);
}

// Renews one sample from the controls. The flags choose what is handed over again, the page's
// settings, its band list or both; the units and the drawing data are renewed in every case. The
// zoom stays as it is, so a caller wanting the whole sample calls ZoomToExtents afterwards.
void TCfgProfPreviews::RefreshSample(int pane, bool settings, bool bands) {
    if (!FActivated)
        return;
    const THourGlass hourGlass;
    const bool isPL = pane == 0;
    // Read once, so that all steps below work with the same state of the controls.
    const TCfgControlValues values = FSources.Values();
    if (settings && isPL) {
        const TCfgPLRec& pl = FSources.Cfg().CfgPL;
        // The two flags for changed mark fonts come from the configuration record, as they are not
        // among the control values.
        HandPreviewValuesPL(*FDrawPrevProf, values, pl.ChgFontStartMark, pl.ChgFontEndMark);
    } else if (settings) {
        HandPreviewValuesPT(*FDrawPrevProf, values);
    }
    if (bands)
        FSources.BandList(isPL ? TCfgSample::Longitudinal : TCfgSample::CrossSection,
                          isPL ? FDrawPrevProf->LstTabRubPL() : FDrawPrevProf->LstTabRubPT());
    HandPreviewValuesUM(*FDrawPrevProf, values);
    const TCfgPreviewData data = PreviewData(values, ProgramRun().files.programFolder);
    if (isPL)
        FDrawPrevProf->LoadDataToDrawPL(data.FactScaleDist, data.LayFile, data.FontDefUni);
    else
        FDrawPrevProf->LoadDataToDrawPT(data.FactScaleDist, data.LayFile, data.FontDefUni);
    if (FViews[pane])
        FViews[pane]->Repaint();
}

// The entry for a caller that knows only the kind of sample. The label picture has no zoom, so
// zoomToExtents has no effect on it.
void TCfgProfPreviews::Refresh(TCfgSample sample, bool zoomToExtents) {
    switch (sample) {
    case TCfgSample::Longitudinal:
        RefreshPreviewPL(true, true);
        if (zoomToExtents)
            ZoomToExtents(0);
        break;
    case TCfgSample::CrossSection:
        RefreshPreviewPT(true, true);
        if (zoomToExtents)
            ZoomToExtents(1);
        break;
    case TCfgSample::CrossSectionLabels:
        DrawLabelSample();
        break;
    }
}

// Draws the label picture anew from the controls into an image, which the widget then only copies
// when painting. The layout is computed by LabelSampleLayout from measured text widths; this
// method supplies the font, the colours and the measures.
void TCfgProfPreviews::DrawLabelSample() {
    if (!FActivated || !FLabelSample)
        return;
    const TCfgControlValues values = FSources.Values();
    const int ppi = ControlPixelsPerInch(FLabelSample);
    // At least one pixel wide, because an image of width 0 is null and could not be painted on.
    const QSize size(std::max(1, FLabelSample->width()), MulDiv(DesignLabelSampleHeight, ppi, 96));
    FLabelSample->setFixedHeight(size.height());
    QImage picture(size, QImage::Format_RGB32);
    const QColor background = FLabelSample->palette().color(QPalette::Base);
    picture.fill(background);

    TLayTable layers;
    layers.LoadLayFile(PreviewData(values, ProgramRun().files.programFolder).LayFile);
    // The ink is the colour the chosen layer file gives this category, so the picture follows a
    // change of layer file.
    QColor ink = ColorToQColor(TColor(layers.GetLayCategoryColor(QStringLiteral("TRAN_PLAN"))));
    // A layer colour lost on the background (white on white) is drawn in the
    // text colour instead.
    if (ink.rgb() == background.rgb())
        ink = FLabelSample->palette().color(QPalette::Text);
    const QFont font = FontAtDensity(
        TFontLst::GetFontNameFromNameAndFile(ValueText(values, "ComboBoxPT_EtiFont")), 12, ppi);
    const QFontMetrics metrics(font);

    TLabelSampleInput input;
    input.ppi = ppi;
    input.pictureWidth = size.width();
    input.drawChainage = values.value(QStringLiteral("CheckBoxPT_EtiDrawKm")).toBool();
    // A fixed sample distance, written with the unit settings now in the controls, so that a
    // change of decimals or unit names shows at once.
    const QString chainage =
        FormatKmM(8001.234, values.value(QStringLiteral("EditRealUM_FactKmToM")).toDouble(),
                  values.value(QStringLiteral("SpinEditUM_NrZecM")).toInt(),
                  values.value(QStringLiteral("SpinEditUM_NrCharM")).toInt(),
                  TrimSpaces(ValueText(values, "EditUM_DenKm")),
                  TrimSpaces(ValueText(values, "EditUM_DenM")));
    // The unstretched width; the layout applies the width factor to it and returns the final one
    // in chainageWidth.
    input.chainageTextWidth = metrics.horizontalAdvance(chainage);
    input.widthFactor = values.value(QStringLiteral("EditRealPT_EtiWtxt")).toDouble();
    input.numberTextWidth = metrics.horizontalAdvance(QStringLiteral("1"));
    input.lineType = ValueText(values, "EditPT_TipLinSectPlan");
    const TLabelSampleLayout layout = LabelSampleLayout(input);

    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(ink);
    if (input.drawChainage && layout.chainageWidth > 0) {
        // The chainage drawn at its width, then stretched to the factor's.
        QImage text(QSize(std::max(1, input.chainageTextWidth), metrics.height()),
                    QImage::Format_RGB32);
        // The same background as the picture, so the stretched image leaves no visible box around
        // the text.
        text.fill(background);
        {
            // The inner block ends this painter before the image is drawn into the picture.
            QPainter textPainter(&text);
            textPainter.setFont(font);
            textPainter.setPen(ink);
            textPainter.drawText(0, metrics.ascent(), chainage);
        }
        // Only the width is scaled; the height is the one the text was drawn at.
        painter.drawImage(QRect(layout.chainageAt, QSize(layout.chainageWidth, metrics.height())),
                          text);
    }
    // drawText takes the baseline while the layout gives the top of the text, hence the added
    // ascent.
    painter.drawText(layout.numberAt.x(), layout.numberAt.y() + metrics.ascent(),
                     QStringLiteral("1"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(QPointF(layout.circleFrom), QPointF(layout.circleTo)));
    // Smoothing is for the circle only; the straight line is drawn without it to keep its pixels
    // sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen line(ink, 1);
    if (layout.dashed) {
        // Dash lengths count in pen widths, and with a width of 1 they are pixels. The flat cap
        // keeps the gaps at full length, as the default square cap would lengthen each dash into
        // them.
        line.setDashPattern({qreal(layout.dash), qreal(layout.dash)});
        line.setCapStyle(Qt::FlatCap);
    }
    painter.setPen(line);
    painter.drawLine(layout.lineFrom, QPoint(layout.lineToX, layout.lineFrom.y()));
    // Ended before the image is handed on, so that no painter is active on it any more.
    painter.end();
    FLabelSample->SetPicture(picture);
    FLabelSample->setProperty("dashed", layout.dashed);
}

// Takes the texts for the code example, for instance after a change of language. An empty argument
// keeps the former text.
void TCfgProfPreviews::SetNoCodeText(const QString& text, const QString& prefix) {
    if (!text.isEmpty())
        FNoCodeText = text;
    if (!prefix.isEmpty())
        FExamplePrefix = prefix;
    // Before activation the label holds the prefix alone; afterwards ShowObjCodeExample writes the
    // whole text.
    if (FLabelObjCodEx && !FActivated)
        FLabelObjCodEx->setText(FExamplePrefix);
    ShowObjCodeExample();
}

void TCfgProfPreviews::ShowObjCodeExample() {
    if (!FActivated || !FLabelObjCodEx)
        return;
    const auto* edit = FForm->findChild<QLineEdit*>(QStringLiteral("EditPL_ObjCodId"));
    // A missing edit counts as an empty code.
    FLabelObjCodEx->setText(
        ObjCodeExample(edit ? edit->text() : QString(), FNoCodeText, FExamplePrefix));
}

void TCfgProfPreviews::SetBackground(TColor color) {
    for (TDraw2D* view : FViews)
        if (view) {
            view->SetColor(color);
            view->Repaint();
        }
}

// A request to resume painting has no effect before the first activation: with stop false and
// FActivated false the views stay stopped.
void TCfgProfPreviews::SetStopPaint(bool stop) {
    for (TDraw2D* view : FViews)
        if (view)
            view->SetStopPaint(stop || !FActivated);
}

// Returns 0 for a page without a pane, a value SetPaneHeight ignores, so a height read here can be
// given back to it unchecked.
int TCfgProfPreviews::PaneHeight(int page) const {
    const int pane = PaneIndex(page);
    if (pane < 0 || !FPanes[pane])
        return 0;
    // A pane never laid out (its page not shown) has the height it was given.
    return FWantedHeights[pane] > 0 ? FWantedHeights[pane] : FPanes[pane]->height();
}

// Sets the pane's height within its splitter; heights of 0 or less are ignored.
void TCfgProfPreviews::SetPaneHeight(int page, int height) {
    const int pane = PaneIndex(page);
    if (pane < 0 || !FSplitters[pane] || height <= 0)
        return;
    // A splitter not laid out yet shares its height anew when it is: the
    // height is given again then.
    FWantedHeights[pane] = FSplitters[pane]->isVisible() ? 0 : height;
    const QList<int> sizes = FSplitters[pane]->sizes();
    // At least three times the height, so the box above gets a positive share even before any
    // layout. For 260 and sizes still 0 the total is 780, giving 520 and 260; with 900 already
    // laid out it gives 640 and 260.
    const int total = std::max(sizes.value(0) + sizes.value(1), height * 3);
    FSplitters[pane]->setSizes({total - height, height});
}

// Caps the panes so that the handle cannot be dragged too far up.
void TCfgProfPreviews::LimitPaneHeights(int pageHeight, int ppi) {
    // The page keeps 200 design pixels for its scroll box above the handle.
    const int kept = MulDiv(200, ppi, 96);
    for (int pane = 0; pane < 2; ++pane)
        if (FPanes[pane] && FSplitters[pane]) {
            // On a page of 900 at 96 pixels per inch with a handle of 5, the pane may grow to 695.
            // On a low page the pane's minimum size hint wins, as a maximum below it would squeeze
            // the toolbar.
            const int largest = std::max(0, pageHeight - kept - FSplitters[pane]->handleWidth());
            FPanes[pane]->setMaximumHeight(
                std::max(FPanes[pane]->minimumSizeHint().height(), largest));
        }
}

// Sets the icons at the image list's current size, so it has to be called again whenever that size
// changes.
void TCfgProfPreviews::ShowZoomIcons() {
    const QSize side(FZoomImages.Width, FZoomImages.Height);
    for (auto& buttons : FZoomButtons)
        for (int i = 0; i < 5; ++i) {
            QToolButton* button = buttons[i];
            if (!button)
                continue;
            // A button without an image shows its name instead.
            if (i < FZoomImages.Count()) {
                button->setIconSize(side);
                button->setIcon(QIcon(QPixmap::fromImage(FZoomImages.Image(i))));
            } else {
                button->setText(QString::fromLatin1(ZoomNames[i]));
            }
        }
}

// The label sample is a plain picture without a view, so the result can be null and callers must
// check it.
TDraw2D* TCfgProfPreviews::View(TCfgSample sample) const {
    switch (sample) {
    case TCfgSample::Longitudinal:
        return FViews[0];
    case TCfgSample::CrossSection:
        return FViews[1];
    case TCfgSample::CrossSectionLabels:
        break;
    }
    return nullptr;
}
