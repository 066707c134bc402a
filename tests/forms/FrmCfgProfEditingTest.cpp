// What the options form does with values typed and rows entered: number
// edits at or beyond their limits, fonts it does not know, duplicate rows on
// OK; and what its first activation and its logo leave to the user.
#include "CfgFormFixture.h"
#include "FrmCfgProf.h"

#include "DialogHand.h"
#include "EditReal.h"
#include "FisRtb.h"
#include "FontLst.h"
#include "FontTypeCombo.h"
#include "FormChild.h"
#include "FormFindReplace.h"
#include "FrmCfgProfBandGrid.h"
#include "FrmCfgProfJoinGrid.h"
#include "GridColumns.h"
#include "GridTyping.h"
#include "MsgDlg.h"
#include "ProfCfgFile.h"
#include "ProgramRun.h"
#include "XStringGrid.h"
#include "XStringGridCore.h"

#include <core/CfgBandGrid.h>
#include <core/CfgProfFields.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace {

using FrmCfgProfEditing = CfgFormFixture;

// Types the text into the number edit and leaves it.
double Leave(TEditReal& edit, const QString& text) {
    edit.setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &out);
    return edit.ValueReal();
}

// The edits whose lower limit must be exceeded, with their initial values
// (metric): a value at or below the limit gives the initial value.
const std::map<std::string_view, double> ExcludedMinimumInitials{
    {"EditRealScPlan", 1000},
    {"EditRealDmin", 0.03},
    {"EditRealPL_ScLng", 1000},
    {"EditRealPL_ScCote", 100},
    {"EditRealPL_DateTabDistMinLin", 4},
    {"EditRealPL_DrawMarkDist", 20},
    {"EditRealPT_ScLng", 100},
    {"EditRealPT_ScCote", 100},
    {"EditRealPT_DateTabDistMinLin", 4},
    {"EditRealUM_FactKmToM", 1000},
    {"EditRealUM_FactHmToM", 100},
};

TEST_F(FrmCfgProfEditing, ValuesAtOrBelowAnExcludedLowerLimitGiveTheInitialValue) {
    for (const CfgFieldBinding& field : CfgFieldTable())
        EXPECT_EQ(field.minExcluded, ExcludedMinimumInitials.contains(field.control))
            << field.control;
    TFormCfgProf form;
    for (const auto& [control, initial] : ExcludedMinimumInitials) {
        SCOPED_TRACE(control);
        auto* edit = Child<TEditReal>(form, QString::fromLatin1(control.data(), control.size()));
        const double limit = FindCfgField(control)->min;
        for (const double below : {limit - 0.5, -5.0})
            EXPECT_DOUBLE_EQ(Leave(*edit, QString::number(below)), initial) << below;
        // The edit keeps a lower limit of 0 apart from the values above it;
        // one of ordinary size (1) is let through itself.
        if (limit == 0) {
            EXPECT_DOUBLE_EQ(Leave(*edit, QStringLiteral("0")), initial);
        }
        EXPECT_DOUBLE_EQ(Leave(*edit, QString::number(limit + 0.25)), limit + 0.25);
    }

    // Typed and left by pressing OK: the plan scale saved is the initial one.
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    showActive(form);
    setText(form, "EditDenBlocPct", QStringLiteral("pct"));
    auto* scale = Child<TEditReal>(form, "EditRealScPlan");
    scale->setFocus();
    ASSERT_TRUE(scale->hasFocus());
    scale->setText(QStringLiteral("-5"));
    Child<QPushButton>(form, "ButtonOK")->click();
    ASSERT_EQ(form.result(), mrOk);
    TProfCfgFile written;
    written.ReadCfgFromFile(ProgramRun().files.configFile, true);
    EXPECT_EQ(written.CfgPlan.Scpl, 1000);
}

// A print-area correction that is no number is the edit's 0.07 inch, in mm
// in a metric set-up.
TEST_F(FrmCfgProfEditing, APrintAreaCorrectionThatIsNoNumberIsTheEditsInitialValue) {
    TFormCfgProf form;
    for (const char* name : {"EditRealPlnCorPrinAreaPL", "EditRealPlnCorPrinAreaPT"})
        EXPECT_NEAR(Leave(*Child<TEditReal>(form, name), QStringLiteral("-")), 0.07 * 25.4, 0.005)
            << name;
}

// Two fonts in the program's catalogue, Courier New its default, for the
// test's life.
class CatalogueWithTwoFonts {
public:
    CatalogueWithTwoFonts() : saved_(FontCatalogue().Items()), default_(fonts().DefaultFontName()) {
        fonts().AddFont(QStringLiteral("ARIAL"), QStringLiteral("arial.ttf"),
                        QStringLiteral("Arial"), QStringLiteral("Arial"), ftTTF);
        fonts().AddFont(QStringLiteral("COURIER NEW"), QStringLiteral("cour.ttf"),
                        QStringLiteral("Courier New"), QStringLiteral("Courier New"), ftTTF);
        fonts().SetDefaultFontName(QStringLiteral("COURIER NEW"));
    }
    ~CatalogueWithTwoFonts() {
        fonts().Clear();
        for (const TFontRec& rec : saved_)
            fonts().AddFontRec(rec);
        fonts().SetDefaultFontName(default_);
    }
    static TFontLst& fonts() { return FontCatalogue(); }

private:
    QList<TFontRec> saved_;
    QString default_;
};

// A stored font the catalogue lacks is kept as stored, one item shown as
// missing, so that an untouched OK writes it back; an empty default Unicode
// font shows Arial without adding an item.
TEST_F(FrmCfgProfEditing, UnknownFontsAreKeptAndNoDefaultUnicodeFontIsArial) {
    const CatalogueWithTwoFonts catalogue;
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgPlan.FontDefUni.clear();
        cfg.CfgPL.FontCapTab = QStringLiteral("NOSUCHFONT;nosuchfont.ttf");
    });
    TFormCfgProf form;
    auto* unicode = Child<QComboBox>(form, "ComboBoxDefUniFont");
    EXPECT_EQ(unicode->currentData().toString(), QStringLiteral("ARIAL;ARIAL.TTF"));
    EXPECT_EQ(unicode->count(), 2);
    auto* caption = Child<TFontTypeCombo>(form, "ComboBoxPL_CapTabFont");
    EXPECT_EQ(caption->currentData().toString(), QStringLiteral("NOSUCHFONT;nosuchfont.ttf"));
    EXPECT_EQ(caption->count(), 3);
    EXPECT_TRUE(caption->IsMissingFont(caption->currentIndex()));
}

// Codes given twice in the join grid (rows without code count, the first
// row compared with every later one first): the second row is selected with
// the question.
TEST_F(FrmCfgProfEditing, DuplicateJoinCodesNameTheirRowsAndSelectTheSecond) {
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    TFormCfgProf form;
    showActive(form);
    setText(form, "EditDenBlocPct", QStringLiteral("pct"));
    form.SelectPage(4);
    Child<TCfgJoinGridPanel>(form, "PanelLstMJoin")
        ->SetRows({{QStringLiteral("A"), QStringLiteral("L1")},
                   {QString(), QStringLiteral("L2")},
                   {QStringLiteral("B"), QStringLiteral("L3")},
                   {QStringLiteral(" B"), QStringLiteral("L4")},
                   {QStringLiteral("a "), QStringLiteral("L5")}});
    Child<QPushButton>(form, "ButtonOK")->click(); // the question is cancelled
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(user.shown().size(), 1);
    EXPECT_EQ(form.CurrentPage(), 0);
    auto* grid = Child<TXStringGrid>(form, "XStringGridLstMJoin");
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Core().Row(), 5);
    EXPECT_TRUE(grid->RowIsSelected(5));
}

// A code typed into the join grid and a band height typed into a band grid,
// each after a click on its cell, reach the configuration; so does a code
// typed right after "+" with the focus elsewhere: the new row takes the keys
// and Tab stays in the grid.
TEST_F(FrmCfgProfEditing, CodesAndBandValuesTypedIntoTheGridsReachTheConfiguration) {
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    writeConfiguration(
        [](TProfCfgFile& cfg) { cfg.CfgRub.LstRubPT = QStringLiteral("10,2.5,0.9,1.5,0.85,1;"); });
    TFormCfgProf form;
    activate(form);
    setText(form, "EditDenBlocPct", QStringLiteral("pct"));
    form.SelectPage(0);
    auto* join = Child<TXStringGrid>(form, "XStringGridLstMJoin");
    TypeIntoCell(*join, 1, 1, QStringLiteral("BR"));
    EXPECT_EQ(join->Core().Cells(1, 1), "BR");
    QTest::mouseClick(Child<QWidget>(form, "EditRealScPlan"), Qt::LeftButton);
    QTest::mouseClick(Child<QToolButton>(form, "ToolButtonLstMJoin_Add"), Qt::LeftButton);
    EXPECT_TRUE(join->hasFocus());
    TypeText(&form, QStringLiteral("CR"));
    PressKey(&form, Qt::Key_Tab);
    EXPECT_TRUE(join->isAncestorOf(QApplication::focusWidget()) || join->hasFocus());
    PressKey(&form, Qt::Key_Return);
    EXPECT_EQ(ColumnTexts(join->Core(), 1), (QStringList{"CR", "BR"}));
    form.SelectPage(2);
    auto* bands = Child<TXStringGrid>(form, "XStringGridPT_SelRub");
    TypeIntoCell(*bands, BandColHeight, 1, QStringLiteral("12.5"));
    EXPECT_EQ(bands->Core().Cells(BandColHeight, 1).toDouble(), 12.5);
    Child<QPushButton>(form, "ButtonOK")->click();
    ASSERT_EQ(form.result(), mrOk) << sink.errors.join(u'\n').toStdString();
    ExpectTypedJoinAndBandSaved();
}

// In every style the form offers, a band grid's names are drawn in the
// palette of its cells (readable: far from their background), and its value
// captions show whole in their two lines.
TEST_F(FrmCfgProfEditing, BandGridsAreReadableInEveryStyleWithTheirCaptionsWhole) {
    const auto english = useEnglishMessages();
    // The language's band table: every row of the configuration named.
    ASSERT_TRUE(TRtbTable().CopyRubFileRange(CopyEnglishLangFile(folder.path()),
                                             folder.filePath(QStringLiteral("Sorvan.rtb")),
                                             RubLangFirstLine, RubLangLineCount));
    TFormCfgProf form;
    activate(form);
    form.SelectPage(1);
    auto* grid = Child<TXStringGrid>(form, "XStringGridPL_SelRub");
    const TXStringGridCore& core = grid->Core();
    auto* styles = Child<QComboBox>(form, "ComboBoxVclStyles");
    ASSERT_GT(styles->count(), 1);
    // Each style, then the first again (back from a dark one).
    QStringList order;
    for (int i = 0; i < styles->count(); ++i)
        order << styles->itemText(i);
    order << order.front();
    for (const QString& style : order) {
        SCOPED_TRACE(style.toStdString());
        emit styles->textActivated(style);
        QCoreApplication::processEvents();
        const QImage picture = grid->viewport()->grab().toImage();
        // Every named row but the cursor's: its farthest pixel from the
        // cell's colour.
        for (int row = core.FixedRows(); row < core.RowCount(); ++row) {
            if (row == core.Row() || core.Cells(BandColName, row).isEmpty())
                continue;
            const QRect cell = grid->CellRect(BandColName, row);
            const int back = qGray(picture.pixel(cell.right() - 1, cell.bottom() - 1));
            int contrast = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    contrast = std::max(contrast, std::abs(qGray(picture.pixel(x, y)) - back));
            EXPECT_GE(contrast, 60) << core.Cells(BandColName, row).toStdString();
        }
    }
    for (int col = BandColHeight; col < BandGridColumnCount; ++col) {
        const TXStringColumnItem& item = core.Columns().Items(col);
        SCOPED_TRACE(item.Caption().toStdString());
        const QFontMetrics metrics(item.HeaderFont());
        const int width = core.ColWidths(col) - 2 * core.Pix2() - item.HeaderSpaceLeft() -
                          item.HeaderSpaceRight();
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, item.Caption());
        EXPECT_LE(needed.width(), width);
        EXPECT_LE(needed.height(), 2 * metrics.lineSpacing());
    }
}

// A band chosen twice: the grid's second row is selected with the question,
// and the page scrolls to both rows it names.
TEST_F(FrmCfgProfEditing, DuplicateBandsSelectTheSecondRowAndShowBoth) {
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgRub.LstRubPT =
            QStringLiteral("10,2.5,0.9,1.5,0.85,1;10,2.5,0.9,1.5,0.85,3;8,2.5,0.9,2,0.85,3;");
    });
    TFormCfgProf form;
    showActive(form);
    setText(form, "EditDenBlocPct", QStringLiteral("pct"));
    form.SelectPage(2);
    QCoreApplication::processEvents();
    QScrollArea* box = form.CurrentScrollBox();
    QScrollBar* bar = box->verticalScrollBar();
    bar->setValue(0);
    auto* grid = Child<TXStringGrid>(form, "XStringGridPT_SelRub");
    const auto shown = [&](int row) {
        const QRect cell = grid->CellRect(1, row);
        return box->viewport()->rect().contains(
            QRect(grid->viewport()->mapTo(box->viewport(), cell.topLeft()), cell.size()));
    };
    ASSERT_FALSE(shown(2)) << "the page's start shows the rows of its grid";
    form.SelectPage(0);
    Child<QPushButton>(form, "ButtonOK")->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(user.shown().size(), 1);
    EXPECT_EQ(form.CurrentPage(), 2);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_TRUE(grid->RowIsSelected(3));
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(3));
}

// The same on a page the form has never shown, whatever became of the form
// since it opened: while the question shows, the form and the page stand as
// the user then sees them (nothing moves once the question is answered), with
// both rows in view.
TEST_F(FrmCfgProfEditing, DuplicateBandsOnAPageNeverShownShowBothRowsInTheirFinalPlace) {
    folder.writeFile(QStringLiteral("pct.dwg"), "block");
    writeConfiguration([](TProfCfgFile& cfg) {
        cfg.CfgRub.LstRubPT =
            QStringLiteral("10,2.5,0.9,1.5,0.85,1;10,2.5,0.9,1.5,0.85,3;8,2.5,0.9,2,0.85,3;");
    });
    struct SetUp {
        const char* why;
        void (*change)(TFormCfgProf&);
    };
    const SetUp setUps[] = {
        {"as opened", [](TFormCfgProf&) {}},
        {"at its least width",
         [](TFormCfgProf& form) { form.resize(form.minimumWidth(), form.height() - 100); }},
        {"at twice the density", [](TFormCfgProf& form) { form.ChangeDensity(192); }},
    };
    for (const SetUp& setUp : setUps) {
        SCOPED_TRACE(setUp.why);
        TFormCfgProf form;
        showActive(form);
        setUp.change(form);
        QTest::qWait(20);
        setText(form, "EditDenBlocPct", QStringLiteral("pct"));
        auto* grid = Child<TXStringGrid>(form, "XStringGridPT_SelRub");
        ASSERT_FALSE(grid->isVisible()) << "the grid's page was shown";
        const auto inView = [&](int row) {
            QScrollArea* box = form.CurrentScrollBox();
            const QRect cell = grid->CellRect(1, row);
            return !cell.isEmpty() &&
                   box->viewport()->rect().contains(QRect(
                       grid->viewport()->mapTo(box->viewport(), cell.topLeft()), cell.size()));
        };
        const auto seen = [&] {
            QScrollArea* box = form.CurrentScrollBox();
            return std::tuple(form.CurrentPage(), form.size(), box->geometry(),
                              box->viewport()->size(), box->widget()->size(),
                              box->verticalScrollBar()->value(), grid->mapTo(&form, QPoint(0, 0)),
                              grid->size(), inView(2), inView(3));
        };
        decltype(seen()) asked;
        int questions = 0;
        {
            DialogHand hand([&](QDialog& question) {
                ++questions;
                asked = seen();
                question.reject();
            });
            Child<QPushButton>(form, "ButtonOK")->click();
        }
        ASSERT_EQ(questions, 1);
        EXPECT_EQ(std::get<0>(asked), 2);
        EXPECT_TRUE(std::get<8>(asked)) << "the first row in view";
        EXPECT_TRUE(std::get<9>(asked)) << "the second row in view";
        EXPECT_TRUE(grid->hasFocus());
        EXPECT_TRUE(grid->RowIsSelected(3));
        QTest::qWait(20);
        EXPECT_EQ(seen(), asked) << "laid out once more after the question";
        form.CurrentScrollBox()->verticalScrollBar()->setValue(0);
        EXPECT_FALSE(inView(2)) << "the rows lie beyond the page's start";
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab leave each grid of the form for another of its
// controls, from a cell and from an edit under way.
TEST_F(FrmCfgProfEditing, CtrlTabLeavesEveryGrid) {
    TFormCfgProf form;
    activate(form);
    const struct {
        const char* grid;
        int page;
    } grids[] = {
        {"XStringGridLstMJoin", 0}, {"XStringGridPL_SelRub", 1}, {"XStringGridPT_SelRub", 2}};
    for (const auto& g : grids) {
        form.SelectPage(g.page);
        QApplication::processEvents();
        auto* grid = Child<TXStringGrid>(form, g.grid);
        for (const bool next : {true, false}) {
            SCOPED_TRACE(std::string(g.grid) + (next ? " ctrl tab" : " ctrl shift tab"));
            EXPECT_TRUE(FocusLeftGrid(*grid, FocusAfterLeavingGrid(*grid, next)));
        }
    }
}

// After the first activation nothing counts as edited and the keys start on
// the category buttons.
TEST_F(FrmCfgProfEditing, FirstActivationLeavesTheGridsUnchangedAndFocusesTheCategories) {
    writeSetting("LastPagActiv", 1);
    TFormCfgProf form;
    activate(form);
    for (const char* name : {"XStringGridPL_SelRub", "XStringGridPT_SelRub"})
        EXPECT_FALSE(Child<TXStringGrid>(form, name)->Core().Modified) << name;
    EXPECT_EQ(form.focusWidget(), Child<QWidget>(form, "CategoryButtonsOptItem1"));
}

// A click on the logo closes the find window and shows the about box.
TEST_F(FrmCfgProfEditing, TheLogoShowsTheAboutBoxAfterClosingTheFindWindow) {
    TFormCfgProf form;
    form.show();
    ShowFormFindReplace(nullptr, false, false, true, QString(), {}, {}, {}, {}, {});
    ASSERT_TRUE(FormFindReplace()->isVisible());
    QTest::mouseClick(Child<QWidget>(form, "ImageSigla"), Qt::LeftButton);
    EXPECT_FALSE(FormFindReplace()->isVisible());
    ASSERT_EQ(user.shown().size(), 1);
    EXPECT_TRUE(form.isVisible());
    FreeFormFindReplace();
}

} // namespace
