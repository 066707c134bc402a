// The units page of the options form: its layout with the reference-level
// sample, the scale factor's display kinds, the unit options of every
// unit-dependent edit and the change of unit system.

#include "FrmCfgProf.h"

#include "EditReal.h"
#include "FrmCfgProfBandGrid.h"
#include "FrmCfgProfSheets.h"
#include "FrmMsgCont.h"
#include "LangSetup.h"
#include "MulDiv.h"
#include "ProfCfgFile.h"
#include "ProgramForm.h"
#include "ScreenFonts.h"
#include "UnitSizes.h"

#include <core/CfgUnitConversion.h>
#include <core/CfgUnitsPage.h>
#include <core/CfgZrefSample.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// The tables give their names as string views, which need not end in a null character, so the
// length is passed along with the data.
QString UnitsControlName(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The picture of how a level becomes the reference level; it paints only
// once it has been given its decimals, and keeps its design size at the
// form's density.
class TZrefSampleView : public QWidget {
public:
    // The size is fixed at once, so that the row that receives the view is laid out around its
    // final size rather than around an empty widget.
    explicit TZrefSampleView(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("ImagePrevCotaRef"));
        FitToDensity();
    }
    // Stores the count and asks for a repaint, which comes later from the event loop. A negative
    // count brings back the empty picture.
    void SetDecimals(int decimals) {
        FDecimals = decimals;
        update();
    }

protected:
    void changeEvent(QEvent* event) override {
        // The form's font changes with its density.
        if (event->type() == QEvent::FontChange)
            FitToDensity();
        // The base class still gets every change event, the font change included, because its own
        // handling must go on.
        QWidget::changeEvent(event);
    }
    // Fills the background first and stops there while no decimals are known. Font, text width and
    // layout all come from the same density, so that the texts and the line under them keep their
    // places relative to each other on any screen.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor background = palette().color(QPalette::Base);
        painter.fillRect(rect(), background);
        if (FDecimals < 0)
            return;
        const int ppi = ControlPixelsPerInch(this);
        const QFont sampleFont = FontAtDensity(font().family(), 9, ppi);
        painter.setFont(sampleFont);
        const TZrefSampleTexts texts = ZrefSampleTexts(FDecimals);
        const QFontMetrics metrics(sampleFont);
        // The prefix is measured with the font the texts are drawn in; measured with another font,
        // the layout would be worked out for a width that the text does not have.
        const TZrefSampleLayout layout =
            ZrefSampleLayout(height(), metrics.horizontalAdvance(QStringLiteral("Zref = ")), ppi);
        // Each text gets a box from its point to the right edge of the view and one line high, so
        // a text that is too long is cut at the edge.
        const auto textAt = [&](const QPoint& at, const QString& text) {
            painter.drawText(QRect(at, QSize(width() - at.x(), metrics.height())),
                             Qt::AlignLeft | Qt::AlignTop, text);
        };
        // The ink is worked out from the wanted colour and the background together, because the
        // background follows the palette and may be light or dark.
        painter.setPen(ZrefSampleInk(Qt::blue, background));
        textAt(layout.zminAt, texts.zmin);
        painter.setPen(ZrefSampleInk(Qt::red, background));
        textAt(layout.zrefAt, texts.zref);
        // The line is drawn with the pen set for the reference level, so it must stay after that
        // text and before any other change of pen.
        painter.drawPolyline(layout.underline.data(), int(layout.underline.size()));
    }

private:
    // Scales the design size of 200 by 64 to the current density: at twice the design density the
    // view becomes 400 by 128. It must run again whenever the density changes, since a fixed size
    // does not follow by itself.
    void FitToDensity() {
        const int ppi = ControlPixelsPerInch(this);
        setFixedSize(MulDiv(200, ppi, ProgramForm::DesignPixelsPerInch),
                     MulDiv(64, ppi, ProgramForm::DesignPixelsPerInch));
    }

    // Minus one means that no decimals were given yet; zero cannot serve for that, being a valid
    // count of decimals.
    int FDecimals = -1;
};

// The page's sections: the heading and the controls under it, in order.
struct TUnitsSection {
    // Null for a section that starts without a heading, as the first one does.
    const char* heading;
    std::initializer_list<const char*> controls;
};
// The names must equal the object names of the fields, as they are the keys for finding the rows.
// A name without a row is skipped. The scale kind's combo box is absent on purpose of the layout:
// it is placed beside the factor and has no row of its own.
const TUnitsSection UnitsSections[] = {
    {nullptr, {"RadioGroupUnitatiTip"}},
    {"Calcul cota de referinta", {"SpinEditUM_NrZecCotaRef"}},
    {"Unitati distante", {"EditUM_DenM", "SpinEditUM_NrZecM"}},
    {"Unitati kilometraj (mile)",
     {"EditUM_DenKm", "EditRealUM_FactKmToM", "CheckBoxUM_UseHm", "EditUM_DenHm",
      "EditRealUM_FactHmToM", "SpinEditUM_NrCharM"}},
    {"Coordonate", {"SpinEditUM_NrZecCoo", "SpinEditUM_NrZecCote", "EditRealUM_FactScaleDist"}},
    {"Unitati declivitati", {"ComboBoxUM_TipDecliv", "SpinEditUM_NrZecDecliv"}},
};

// The controls whose leaving renews the chainage's least characters.
constexpr const char* ChainageControls[] = {
    "EditUM_DenM",          "SpinEditUM_NrZecM",    "EditUM_DenKm",        "CheckBoxUM_UseHm",
    "EditUM_DenHm",         "SpinEditUM_NrCharM",   "SpinEditUM_NrZecCoo", "SpinEditUM_NrZecCote",
    "EditRealUM_FactKmToM", "EditRealUM_FactHmToM",
};

} // namespace

// Takes the finished rows out of the form layout, keeps them by name and adds them again section
// by section, with headings between them. The controls themselves are not made anew, so they keep
// their values and object names. It needs the fields of the page to exist already, since the
// connections at the end look them up by name.
void TFormCfgProf::CreateUnitsPage() {
    // The page is the seventh scroll box, and the first item in its content's layout must be the
    // form layout of the fields; the cast relies on that.
    QWidget* content = FScrollBoxes[6]->widget();
    auto* fields = static_cast<QFormLayout*>(content->layout()->itemAt(0)->layout());
    // The rows as the field table made them, by their control's name.
    struct TUnitsRow {
        QWidget* label = nullptr;
        QWidget* field = nullptr;
    };
    QHash<QString, TUnitsRow> rows;
    // Taking row 0 moves the others up, so the loop ends when the layout is empty.
    while (fields->rowCount() > 0) {
        const QFormLayout::TakeRowResult row = fields->takeRow(0);
        // A row that spans both columns has no label item. Its label stays null here, and the row
        // is added as a spanning one again further down.
        const TUnitsRow widgets{row.labelItem ? row.labelItem->widget() : nullptr,
                                row.fieldItem ? row.fieldItem->widget() : nullptr};
        // The layout items are the caller's once taken; their widgets stay.
        delete row.labelItem;
        delete row.fieldItem;
        // The field's object name is the key, so a row without a field widget cannot be entered.
        if (widgets.field)
            rows.insert(widgets.field->objectName(), widgets);
    }
    for (const TUnitsSection& section : UnitsSections) {
        if (section.heading) {
            auto* label = new QLabel(QString::fromLatin1(section.heading), content);
            // The heading is named after the first control of its section, for example
            // LabelSectionEditUM_DenM, which gives each heading a name of its own.
            label->setObjectName(QStringLiteral("LabelSection") +
                                 QString::fromLatin1(*section.controls.begin()));
            label->setProperty("boldHeading", true);
            label->setProperty("sectionHeading", true);
            label->setContentsMargins(0, 8, 0, 2);
            fields->addRow(label);
        }
        for (const char* name : section.controls) {
            // The row is taken out of the hash and not just read, so that the loop after the
            // sections finds only rows that were not placed yet.
            const TUnitsRow row = rows.take(QString::fromLatin1(name));
            QWidget* label = row.label;
            QWidget* field = row.field;
            if (!field)
                continue;
            // Compared as a string view, because comparing the two char pointers would compare
            // addresses and not the text.
            if (std::string_view(name) == "EditRealUM_FactScaleDist") {
                // The factor with the kind it is shown in beside it.
                const TUnitsRow kindRow = rows.take(QStringLiteral("ComboBoxUM_ScaleTipUM"));
                auto* box = new QWidget(content);
                auto* line = new QHBoxLayout(box);
                line->setContentsMargins(0, 0, 0, 0);
                field->setParent(box);
                line->addWidget(field, 1);
                if (kindRow.field) {
                    kindRow.field->setParent(box);
                    line->addWidget(kindRow.field);
                }
                // The kind shares the factor's row, so its own label has no place left and is
                // deleted; for a missing row the pointer is null and nothing happens.
                delete kindRow.label;
                field = box;
            }
            // The spin box for the decimals and the picture that shows their effect share one
            // field. The stretch after them takes the spare width, so that both stay at the left.
            if (std::string_view(name) == "SpinEditUM_NrZecCotaRef") {
                auto* box = new QWidget(content);
                auto* line = new QHBoxLayout(box);
                line->setContentsMargins(0, 0, 0, 0);
                field->setParent(box);
                line->addWidget(field);
                // DrawZrefSample casts this pointer back to TZrefSampleView, so no widget of
                // another type may be stored in it. The box owns the view.
                FImagePrevCotaRef = new TZrefSampleView(box);
                line->addWidget(FImagePrevCotaRef);
                line->addStretch(1);
                field = box;
            }
            if (label) {
                fields->addRow(label, field);
            } else {
                // Without a label the field spans both columns, as it did before the rows were
                // taken.
                fields->addRow(field);
            }
        }
    }
    // Anything the sections do not name keeps a row of its own.
    for (const TUnitsRow& row : std::as_const(rows))
        fields->addRow(row.label, row.field);

    // The events of the page.
    connect(findChild<QButtonGroup*>(QStringLiteral("RadioGroupUnitatiTipItems")),
            &QButtonGroup::idClicked, this,
            [this](int unitSystem) { RadioGroupUnitatiTipClick(unitSystem); });
    // This signal comes only from a choice by the user. Setting the index from code therefore does
    // not convert the factor, and the loading code has to call ChangeScaleFactorKind itself.
    connect(findChild<QComboBox*>(QStringLiteral("ComboBoxUM_ScaleTipUM")), &QComboBox::activated,
            this, [this] { ChangeScaleFactorKind(); });
    connect(findChild<TEditReal*>(QStringLiteral("EditRealUM_FactScaleDist")),
            &QLineEdit::editingFinished, this, [this] { ScaleFactorLeft(); });
    connect(findChild<QCheckBox*>(QStringLiteral("CheckBoxUM_UseHm")), &QCheckBox::clicked, this,
            [this] { ApplyEnableRules(); });
    // The signal depends on the control's type: a click for a check box, the end of editing for
    // the others. Real number edits are line edits too and are caught by the last branch. A name
    // that finds no control passes all three casts as null and is left out.
    for (const char* name : ChainageControls) {
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* check = qobject_cast<QCheckBox*>(control))
            connect(check, &QCheckBox::clicked, this, [this] { UnitsLeft(); });
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            connect(spin, &QSpinBox::editingFinished, this, [this] { UnitsLeft(); });
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            connect(edit, &QLineEdit::editingFinished, this, [this] { UnitsLeft(); });
    }
    auto* nrZecCotaRef = findChild<QSpinBox*>(QStringLiteral("SpinEditUM_NrZecCotaRef"));
    // Unlike the signals of the combo boxes, this one also comes when code changes the value, so
    // the defaults of a new unit system reach the picture as well.
    connect(nrZecCotaRef, &QSpinBox::valueChanged, this, [this](int decimals) {
        DrawZrefSample(decimals);
        RefreshSamplesForUnits();
    });
    connect(findChild<QSpinBox*>(QStringLiteral("SpinEditUM_NrZecDecliv")), &QSpinBox::valueChanged,
            this, [this] { RefreshSamplesForUnits(); });
    auto* tipDecliv = findChild<QComboBox*>(QStringLiteral("ComboBoxUM_TipDecliv"));
    // The difference of declivity is edited on another page but is written in the unit chosen
    // here, so its unit text has to change along.
    connect(tipDecliv, &QComboBox::activated, this, [this](int kind) {
        findChild<TEditReal*>(QStringLiteral("EditRealPL_DateTabDifDecliv"))
            ->SetUMtext(DeclineUnitText(kind));
        RefreshSamplesForUnits();
    });
}

// Gives the unit-dependent edits their unit text, decimals, limits and initial value for a unit
// system. The edits of the scale kind are left out, because their limits depend on the kind being
// shown and are set by ChangeScaleFactorKind. Values are not converted here; ConvertUnitSystem
// does that.
void TFormCfgProf::SetUnitOptions(int ASysUnits) {
    for (const TCfgUnitEdit& unit : CfgUnitEdits()) {
        if (unit.kind == TCfgLengthKind::Scale)
            continue;
        auto* edit = findChild<TEditReal*>(UnitsControlName(unit.control));
        if (!edit)
            continue;
        const TCfgUnitOptions options = CfgUnitOptions(unit, ASysUnits);
        edit->SetOptValue(options.unitText, options.decimals, options.min, options.max,
                          options.initial);
        // Lengths kept at full precision show only the decimals they have.
        edit->Options().SetUseAllDec(options.decimals < FullPrecisionDecimals);
    }
    for (const TCfgFixedUnitText& fixed : CfgFixedUnitTexts())
        if (auto* edit = findChild<TEditReal*>(UnitsControlName(fixed.control)))
            edit->SetUMtext(QString::fromLatin1(fixed.text));
}

// Brings the page in line with the loaded configuration. The scale factor needs its steps in this
// order: options of the plain kind, the value, the remembered kind, and only then the change to
// the kind selected in the combo box.
void TFormCfgProf::LoadUnitsPage() {
    const TCfgUnitsRec& units = FProfCfgFile->CfgUnits;
    // Anything that is not imperial counts as metric, so that the next change of system always
    // starts from one of the two known systems.
    FPrevItemSysUnits =
        units.TipSysUnits == UnitSystemImperial ? UnitSystemImperial : UnitSystemMetric;
    // Sizes follow the configuration's unit system (making default
    // configurations for the pages put them back to metric).
    SetUnitSizes(UnitSystemMetric, units.TipSysUnits);
    // The factor is loaded as a plain factor, then shown in its kind.
    auto* factor = findChild<TEditReal*>(QStringLiteral("EditRealUM_FactScaleDist"));
    const TScaleFactorKind& plain = ScaleFactorKind(0);
    factor->SetOptValue(QString(), plain.decimals, plain.min, plain.max, plain.initial);
    factor->SetValueReal(units.FactScaleDist);
    // The edit holds a plain factor at this moment. If an earlier kind were still remembered,
    // ChangeScaleFactorKind would read the number as a value of that kind and turn it into a
    // different factor.
    FLastScaleTipUM = 0;
    ChangeScaleFactorKind();
    auto* decline = findChild<TEditReal*>(QStringLiteral("EditRealPL_DateTabDifDecliv"));
    decline->SetUMtext(DeclineUnitText(units.TipDecliv));
    findChild<QSpinBox*>(QStringLiteral("SpinEditUM_NrCharM"))
        ->setMinimum(MinimumChainageCharacters(units.NrZecM));
    DrawZrefSample(units.NrZecCotaPart);
}

// Shows the same factor in another kind. The number in the edit is turned back into a plain factor
// by the kind it was shown in, then forward into the selected kind. FLastScaleTipUM must therefore
// always tell the kind of the number now in the edit.
void TFormCfgProf::ChangeScaleFactorKind() {
    auto* edit = findChild<TEditReal*>(QStringLiteral("EditRealUM_FactScaleDist"));
    const int kind = KnownScaleFactorKind(
        findChild<QComboBox*>(QStringLiteral("ComboBoxUM_ScaleTipUM"))->currentIndex());
    // Read before the options change, because the new kind has other limits and decimals, which
    // are not meant for the old number.
    const double factor = ScaleFactorFromShown(edit->ValueReal(), FLastScaleTipUM);
    const TScaleFactorKind& shown = ScaleFactorKind(kind);
    edit->SetOptValue(QString(), shown.decimals, shown.min, shown.max, shown.initial);
    edit->SetValueReal(ScaleFactorShown(factor, kind));
    // Stored last, as the conversion above still needs the old kind.
    FLastScaleTipUM = kind;
}

// Tells the user once about a factor other than 1 and then renews the samples. The check is made
// on the plain factor, so that it works the same in whichever kind the number is shown.
void TFormCfgProf::ScaleFactorLeft() {
    const double factor = ScaleFactorFromShown(
        findChild<TEditReal*>(QStringLiteral("EditRealUM_FactScaleDist"))->ValueReal(),
        FLastScaleTipUM);
    // The doubles next to 1 lie about 1.1e-16 below and 2.2e-16 above it, so this limit lets only
    // an exact 1 pass without the message.
    if (std::abs(factor - 1) > 1e-16 && !FSettings.NoShow.Scara1) {
        const QString text = ProgLangFile().GetTxtMsg(900, NrlStartMsgOnce, 900, QString());
        bool noShow = false;
        ShowMsgContDlg(nullptr, false, false, text, QCoreApplication::applicationName(),
                       TDlgImageType::itInformation, noShow, false);
        FSettings.NoShow.Scara1 = noShow;
    }
    RefreshSamplesForUnits();
}

// Makes the edit wide enough for the widest factor text by measuring that text and letting the
// style add its frame. It depends on the font and the style, so the result holds only for those in
// force at the call.
void TFormCfgProf::FitScaleFactorEdit() {
    auto* edit = findChild<TEditReal*>(QStringLiteral("EditRealUM_FactScaleDist"));
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QFontMetrics metrics = edit->fontMetrics();
    const QMargins margins = edit->textMargins();
    // The line edit keeps 2 pixels each side of its text, and one for the cursor.
    const QSize text(metrics.horizontalAdvance(WidestScaleFactorText()) + 5 + margins.left() +
                         margins.right(),
                     metrics.height());
    const int width =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width();
    edit->setMinimumWidth(width);
    // A maximum below the needed width is lifted to it; a larger one is kept.
    edit->setMaximumWidth(std::max(edit->maximumWidth(), width));
}

// The characters of a chainage cannot be fewer than its decimals require, so the minimum is worked
// out again from the decimals before the samples are redrawn.
void TFormCfgProf::UnitsLeft() {
    auto* nrCharM = findChild<QSpinBox*>(QStringLiteral("SpinEditUM_NrCharM"));
    // Raising the minimum raises a smaller value with it.
    nrCharM->setMinimum(MinimumChainageCharacters(
        findChild<QSpinBox*>(QStringLiteral("SpinEditUM_NrZecM"))->value()));
    RefreshSamplesForUnits();
}

// The zoom request goes to the longitudinal and cross sections only; the label sample is always
// renewed without it.
void TFormCfgProf::RefreshSamplesForUnits(bool zoomToExtents) {
    emit SampleRefreshRequested(TCfgSample::Longitudinal, zoomToExtents);
    emit SampleRefreshRequested(TCfgSample::CrossSection, zoomToExtents);
    emit SampleRefreshRequested(TCfgSample::CrossSectionLabels, false);
}

// Does nothing until the form is activated and the view exists. A count passed earlier is not
// remembered, so it has to be passed again afterwards for the picture to appear.
void TFormCfgProf::DrawZrefSample(int ANrZec) {
    if (!FActivated || !FImagePrevCotaRef)
        return;
    static_cast<TZrefSampleView*>(FImagePrevCotaRef)->SetDecimals(ANrZec);
}

// Carries the whole form over to another unit system. Existing values are converted first and the
// page's defaults are set after that, as the defaults are already in the new units and would
// otherwise be converted a second time. The samples come last, when all edits hold their new
// values.
void TFormCfgProf::RadioGroupUnitatiTipClick(int unitSystem) {
    const int from = FPrevItemSysUnits;
    // A click on the system already chosen would otherwise overwrite the user's values with the
    // defaults.
    if (unitSystem == from)
        return;
    SetUnitSizes(UnitSystemMetric, unitSystem);
    ConvertUnitSystem(from, unitSystem);
    // The sheets take their correction and frame width from the edits, and
    // their frame margins are kept clear of the printer's.
    FSheets->TakeEditsOfBothSheets();
    // The page's defaults for the new system.
    const TCfgControlValues defaults = CfgUnitPageDefaults(unitSystem);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        QWidget* control = findChild<QWidget*>(it.key());
        // The real number edit must be tested before the plain line edit: it is one too, and would
        // otherwise be given text instead of a number.
        if (auto* real = qobject_cast<TEditReal*>(control))
            real->SetValueReal(it.value().toDouble());
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(it.value().toInt());
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(it.value().toString());
    }
    // The defaults may have changed the decimals, so the least number of characters is worked out
    // from the new ones.
    auto* nrCharM = findChild<QSpinBox*>(QStringLiteral("SpinEditUM_NrCharM"));
    nrCharM->setMinimum(MinimumChainageCharacters(
        findChild<QSpinBox*>(QStringLiteral("SpinEditUM_NrZecM"))->value()));
    for (TCfgBandGridPanel* grid : FBandGrids)
        grid->SetBandCellFormats(unitSystem);
    FSheets->ShowNewPageUnit();
    RefreshSamplesForUnits(true);
    // Kept until the end, so that the old system stays on record while the conversion runs.
    FPrevItemSysUnits = unitSystem;
}

// Converts the values held in the edits, the band grids, the sheets' frame margins, the default
// block names and the point sizes. It does not check whether the systems differ; the caller does.
// A second call with the same arguments would convert the values twice.
void TFormCfgProf::ConvertUnitSystem(int AFrom, int ATo) {
    for (const TCfgUnitEdit& unit : CfgUnitEdits())
        if (auto* edit = findChild<TEditReal*>(UnitsControlName(unit.control))) {
            // The current decimals of the edit are handed over as well, so they must be read
            // before ScaleValue changes them.
            edit->ScaleValue(CfgUnitText(unit.kind, ATo), CfgUnitFactor(unit.kind, AFrom, ATo),
                             CfgUnitDecimals(unit.kind, ATo, edit->Options().NoDec()),
                             CfgUnitConvertedDecimals(unit.kind));
        }
    for (TCfgBandGridPanel* grid : FBandGrids) {
        // The rows are changed in a local variable and written back as a whole, so the grid is set
        // once and not size by size.
        TBandGridRows rows = grid->Rows();
        ConvertBandGridSizes(rows, AFrom, ATo);
        grid->SetRows(rows);
    }
    FSheets->ConvertFrameMargins(ATo);
    for (const TCfgDefaultBlock& block : CfgDefaultBlocks())
        if (auto* edit = findChild<QLineEdit*>(UnitsControlName(block.control)))
            edit->setText(ConvertDefaultBlockName(edit->text(), block, AFrom, ATo));
    // The point sizes are converted directly in the configuration and not through an edit of this
    // page.
    ConvertPointSizes(FProfCfgFile->CfgPuncte, AFrom, ATo);
}
