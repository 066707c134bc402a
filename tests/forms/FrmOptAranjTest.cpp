/*
 * Tests the dialog that asks what to do with a profile while sheets are being arranged. Some tests
 * fill a TFormOptAranj through InitForm and read its labels, radio buttons and check box by object
 * name, without showing it. Others call ShowOptAranj, where an OptAranjAnswer registered
 * beforehand receives the dialog and clicks its widgets, so the call returns without a user; the
 * outcome is the boolean result plus the two variables passed in. The last test checks font and
 * sizes under faked monitor densities.
 */
#include "FrmOptAranj.h"
#include "DialogAnswers.h"
#include "FormChild.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "TestMonitors.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

namespace {

// A row of the InitForm table: the arguments up to optIni, then what the form must show for them.
// The rows are plain brace lists without field names, so the order of the fields here is the order
// of the values there.
struct InitCase {
    const char* name;
    bool profLong, banda, cutSplit, rows, cols;
    QString lng;
    int nextType, optIni;
    // Captions and enabled states share the item index: 0 continue, 1 cut or split, 2 band, 3 by
    // hand, 4 next page, column or row.
    std::array<QString, 5> items;
    std::array<bool, 5> enabled;
    int selected;
    bool checkEnabled;
};

// Five bools stand side by side and a swapped pair still compiles, so keep the order of the call:
// long profile, band, cut or split, rows, columns.
TArrangeChoiceArgs OptAranjArgs(bool profLong, bool banda, bool cutSplit, bool rows, bool cols,
                                const QString& nrProf, const QString& nrPag, int nrCol, int nrRow,
                                int nextType, const QString& lngMax) {
    TArrangeChoiceArgs args;
    args.UseAtProfLong = profLong;
    args.UseBanda = banda;
    args.UseCutSplit = cutSplit;
    args.HasRows = rows;
    args.HasCols = cols;
    args.NrProf = nrProf;
    args.SNrPag = nrPag;
    args.NrCol = nrCol;
    args.NrRow = nrRow;
    args.NextType = nextType;
    args.SLngMax = lngMax;
    return args;
}

// The radio buttons are found by a name built from their index, such as RadioGroupOptItem3 for
// placing by hand.
QRadioButton* OptAranjItem(const TFormOptAranj& form, int index) {
    return Child<QRadioButton>(form, QStringLiteral("RadioGroupOptItem%1").arg(index));
}

const QString kContinue = "Continua fara a schimba pozitia profilului";
const QString kBand = "Incadr. profil long. pe o banda";
const QString kManual = "Pozitioneaza manual";

TEST(FrmOptAranjTest, InitFormFillsItemsSelectionAndCheckBox) {
    // The rows pin down several rules. The length is appended to item 1 where cutSplit is set and
    // to item 2 in the row with a band. nextType picks the last caption: 0 next row, 1 new column,
    // 2 new page, 5 all three joined. A remembered optIni whose item is disabled falls back to
    // item 0. The check box is enabled with selection 0 or 1 and disabled with 2 or 3.
    const InitCase cases[] = {
        {"cross section cut to the room",
         false,
         false,
         true,
         false,
         false,
         "150.0mm",
         2,
         0,
         {kContinue, "Taie profil transv. = 150.0mm", kBand, kManual, "Pune in pag. noua"},
         {true, true, false, true, true},
         0,
         true},
        {"length on the band item with a band",
         true,
         true,
         false,
         true,
         true,
         "180.0mm",
         0,
         2,
         {kContinue, "Imparte profil long.", kBand + " = 180.0mm", kManual, "Pune pe rand. urm."},
         {true, false, true, true, true},
         2,
         false},
        {"split of a longitudinal profile",
         true,
         false,
         true,
         false,
         true,
         "300.0mm",
         1,
         1,
         {kContinue, "Imparte profil long. = 300.0mm", kBand, kManual, "Pune in col. noua"},
         {true, true, false, true, true},
         1,
         true},
        {"remembered shorten not possible",
         true,
         false,
         false,
         false,
         false,
         "",
         2,
         1,
         {kContinue, "Imparte profil long.", kBand, kManual, "Pune in pag. noua"},
         {true, false, false, true, true},
         0,
         true},
        {"remembered band not possible",
         true,
         false,
         false,
         false,
         false,
         "",
         2,
         2,
         {kContinue, "Imparte profil long.", kBand, kManual, "Pune in pag. noua"},
         {true, false, false, true, true},
         0,
         true},
        {"by hand never applies to all",
         false,
         false,
         false,
         true,
         false,
         "",
         5,
         3,
         {kContinue, "Taie profil transv.", kBand, kManual,
          "Pune in pag. noua / Pune in col. noua / Pune pe rand. urm."},
         {true, false, false, true, true},
         3,
         false},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFormOptAranj form;
        form.InitForm(OptAranjArgs(c.profLong, c.banda, c.cutSplit, c.rows, c.cols, "L7", "3", 2, 4,
                                   c.nextType, c.lng),
                      c.optIni);
        for (int i = 0; i < TFormOptAranj::ItemCount; ++i) {
            EXPECT_EQ(OptAranjItem(form, i)->text(), c.items[i]) << i;
            EXPECT_EQ(OptAranjItem(form, i)->isEnabled(), c.enabled[i]) << i;
        }
        EXPECT_EQ(form.ItemIndex(), c.selected);
        EXPECT_EQ(Child<QCheckBox>(form, "CheckBoxApplyAll")->isEnabled(), c.checkEnabled);
        EXPECT_EQ(Child<QLabel>(form, "LabelProf")->text(), "Profilul: L7");
        EXPECT_EQ(Child<QLabel>(form, "LabelPag")->text(), ": 3");
        // The form is not shown, so isVisible would be false for all labels; isHidden tells
        // whether the label itself was hidden.
        EXPECT_EQ(Child<QLabel>(form, "LabelCol")->isHidden(), !c.cols);
        EXPECT_EQ(Child<QLabel>(form, "LabelRow")->isHidden(), !c.rows);
    }
}

// With rows but no columns, the row caption (LabelInfo3) and its value move up to the height of
// the hidden LabelInfo2, so no gap stays between the lines.
TEST(FrmOptAranjTest, RowsWithoutColumnsTakeThePlaceOfTheColumns) {
    TFormOptAranj form;
    form.InitForm(OptAranjArgs(true, false, true, true, false, "L1", "1", 1, 2, 0, ""), 0);
    const auto* info2 = Child<QLabel>(form, "LabelInfo2");
    const auto* info3 = Child<QLabel>(form, "LabelInfo3");
    const auto* row = Child<QLabel>(form, "LabelRow");
    EXPECT_TRUE(info2->isHidden());
    EXPECT_EQ(info3->y(), info2->y());
    EXPECT_EQ(row->y(), info2->y());
    EXPECT_EQ(row->text(), ": 2");
    // The value must start to the right of the caption's text, measured by its size hint, or the
    // two would overlap.
    EXPECT_GT(row->x(), info3->x() + info3->sizeHint().width());
}

// Chooses an item and the check box, then answers with a button or closes.
class OptAranjAnswer final : public DialogAnswerSource {
public:
    // Registers itself as the one answer source, so it has to be constructed before ShowOptAranj
    // is called.
    explicit OptAranjAnswer(std::function<void(TFormOptAranj&)> act) : act_(std::move(act)) {
        SetDialogAnswerSource(this);
    }
    // Clears the source instead of restoring an earlier one, so two of these must not be nested.
    ~OptAranjAnswer() override { SetDialogAnswerSource(nullptr); }
    // The cast is unchecked: while this source is registered, the dialog asked must be a
    // TFormOptAranj.
    void answer(QDialog& dialog) override { act_(static_cast<TFormOptAranj&>(dialog)); }

private:
    std::function<void(TFormOptAranj&)> act_;
};

// Selects the item before touching the box, because the selection decides whether the box is
// enabled. setChecked also works on a disabled box, whereas click does nothing on a disabled
// button.
void Choose(TFormOptAranj& form, int item, bool applyAll) {
    OptAranjItem(form, item)->click();
    Child<QCheckBox>(form, "CheckBoxApplyAll")->setChecked(applyAll);
    Child<QPushButton>(form, "ButtonOk")->click();
}

TEST(FrmOptAranjTest, ShowOptAranjReturnsTheChoice) {
    struct Case {
        const char* name;
        int item;
        bool check;
        int opt;
        bool applyAll;
    };
    const Case cases[] = {{"continue for all", 0, true, 0, true},
                          {"shorten for this one", 1, false, 1, false},
                          {"by hand with the box checked before", 3, true, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptAranjAnswer answer([&c](TFormOptAranj& form) {
            if (c.item == 3) {
                // The box was checked on the first item; another item
                // leaves it disabled and not applying.
                Child<QCheckBox>(form, "CheckBoxApplyAll")->setChecked(true);
                OptAranjItem(form, 3)->click();
                Child<QPushButton>(form, "ButtonOk")->click();
                return;
            }
            Choose(form, c.item, c.check);
        });
        int opt = 0;
        // Starts as true so that the rows expecting false prove that the call writes it.
        bool applyAll = true;
        TOptAranjSettings settings;
        EXPECT_TRUE(ShowOptAranj(
            nullptr, OptAranjArgs(true, false, true, false, false, "L1", "1", 1, 1, 2, ""),
            settings, opt, applyAll));
        EXPECT_EQ(opt, c.opt);
        EXPECT_EQ(applyAll, c.applyAll);
    }
}

TEST(FrmOptAranjTest, ClosingTheWindowOrCancelCancels) {
    const std::pair<const char*, std::function<void(TFormOptAranj&)>> ways[] = {
        {"window closed",
         [](TFormOptAranj& form) {
             // QDialog turns a close into a rejection while it is visible, so the form is shown
             // first.
             form.show();
             form.close();
         }},
        {"Cancel", [](TFormOptAranj& form) { Child<QPushButton>(form, "ButtonCancel")->click(); }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        const auto& cancel = way.second;
        // The stored position must already be applied when the dialog is answered, which the
        // answer checks through pos.
        TOptAranjSettings settings{40, 30};
        OptAranjAnswer answer([&cancel](TFormOptAranj& form) {
            EXPECT_EQ(form.pos(), QPoint(40, 30));
            OptAranjItem(form, 4)->click();
            cancel(form);
            EXPECT_EQ(form.result(), mrCancel);
        });
        int opt = 1;
        bool applyAll = true;
        EXPECT_FALSE(ShowOptAranj(
            nullptr, OptAranjArgs(true, false, true, false, false, "L1", "1", 1, 1, 2, ""),
            settings, opt, applyAll));
        // Item 4 was clicked before cancelling, yet opt keeps its 1; applyAll is cleared although
        // it came in as true.
        EXPECT_EQ(opt, 1);
        EXPECT_FALSE(applyAll);
    }
}

TEST(FrmOptAranjTest, FontAndSizeFollowTheMonitorsDensity) {
    for (const int ppi : {96, 144}) {
        SCOPED_TRACE(ppi);
        // The fake monitors must be in place before the dialog is constructed, which takes its
        // density from them. At 144 per inch the font is 12 * 144 / 96 = 18 pixels and the width
        // 474 * 144 / 96 = 711; one pixel of tolerance covers rounding.
        FakeMonitorSet monitors{{MonitorWithPanel({0, 0, 2880, 1620}, ppi, true)}};
        TFormOptAranj dialog;
        EXPECT_EQ(dialog.pixelsPerInch(), ppi);
        EXPECT_EQ(dialog.font().pixelSize(), 12 * ppi / 96) << "9 points";
        EXPECT_NEAR(dialog.width(), 474 * ppi / 96, 1);
        EXPECT_NEAR(dialog.height(), 311 * ppi / 96, 1);
        EXPECT_NEAR(Child<QCheckBox>(dialog, "CheckBoxApplyAll")->y(), 276 * ppi / 96, 1);
    }
}

} // namespace
