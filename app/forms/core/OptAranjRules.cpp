/*
 * Composes what the arrangement dialog shows for one profile. Load first puts the language's lines
 * over the design texts; OptAranjView then words the five items from the profile's arguments,
 * decides which can be chosen and corrects the remembered choice to fit.
 */
#include "OptAranjRules.h"

#include <FisLmb.h>

namespace {

using enum LangTextTarget;

// Load finds its texts by these names, so a name changed here but not there silently keeps the
// design text.
constexpr LangTextLine OptAranjLines[] = {
    {495, "FormOptAranj", Caption},     {496, "LabelProf", Caption},  {497, "LabelInfo1", Caption},
    {498, "LabelInfo2", Caption},       {499, "LabelInfo3", Caption}, {500, "LabelMsg", Caption},
    {501, "RadioGroupOpt", Caption},    {502, "FSContinue", Text},    {503, "FSCutProf", Text},
    {504, "FSSplitProf", Text},         {505, "FSIncBndProf", Text},  {506, "FSManual", Text},
    {507, "FSNewPage", Text},           {508, "FSNewColumn", Text},   {509, "FSNewRow", Text},
    {510, "CheckBoxApplyAll", Caption},
};

} // namespace

FormLangTable OptAranjLangTable() {
    return OptAranjLines;
}

void TOptAranjTexts::Load(const TLangFile& lang) {
    const FormLangTable table = OptAranjLangTable();
    // Each field is its own fallback, so an empty language line leaves the text it already holds.
    for (auto [name, text] :
         {std::pair{"FSContinue", &FSContinue}, std::pair{"FSCutProf", &FSCutProf},
          std::pair{"FSSplitProf", &FSSplitProf}, std::pair{"FSIncBndProf", &FSIncBndProf},
          std::pair{"FSManual", &FSManual}, std::pair{"FSNewPage", &FSNewPage},
          std::pair{"FSNewColumn", &FSNewColumn}, std::pair{"FSNewRow", &FSNewRow},
          std::pair{"LabelProf", &FProfCaption}})
        *text = LangTextOf(lang, table, name, *text);
}

TOptAranjView OptAranjView(const TArrangeChoiceArgs& Args, const TOptAranjTexts& Texts,
                           int OptIni) {
    TOptAranjView view;
    // With SLngMax "120" the cutting item reads "Taie profil transv. = 120"; without a length
    // nothing is added.
    const QString L = Args.SLngMax.isEmpty() ? QString() : QStringLiteral(" = ") + Args.SLngMax;
    view.Items[acContinue] = Texts.FSContinue;
    // For a long profile the length stands on one item only: the band item with UseBanda, else the
    // splitting item.
    if (!Args.UseAtProfLong)
        view.Items[acShorten] = Texts.FSCutProf + L;
    else if (Args.UseBanda)
        view.Items[acShorten] = Texts.FSSplitProf;
    else
        view.Items[acShorten] = Texts.FSSplitProf + L;
    view.Items[acFitBand] = Args.UseBanda ? Texts.FSIncBndProf + L : Texts.FSIncBndProf;
    view.Items[acByHand] = Texts.FSManual;
    if (Args.NextType == 0)
        view.Items[acMoveOn] = Texts.FSNewRow;
    else if (Args.NextType == 1)
        view.Items[acMoveOn] = Texts.FSNewColumn;
    else if (Args.NextType == 2)
        view.Items[acMoveOn] = Texts.FSNewPage;
    else
        view.Items[acMoveOn] = Texts.DesignMoveOn;

    // Filled by position, so the order must stay that of the ac constants that index Items.
    view.Enabled = {true, Args.UseCutSplit, Args.UseBanda, true, true};
    int selected = OptIni;
    // Only these two items can be disabled, so no other remembered choice needs the fallback.
    if ((selected == acShorten && !Args.UseCutSplit) || (selected == acFitBand && !Args.UseBanda))
        selected = acContinue;
    // A value outside 0 ... 4 selects nothing, and "apply to all" is then disabled, as it follows
    // the corrected selection and not OptIni.
    view.Selected = selected >= 0 && selected < OptAranjItemCount ? selected : -1;
    view.ApplyAllEnabled = OptAranjApplyAllEnabled(view.Selected);
    view.ProfCaption = Texts.FProfCaption + u' ' + Args.NrProf;
    return view;
}

bool OptAranjApplyAllEnabled(int itemIndex) {
    return itemIndex == acContinue || itemIndex == acShorten;
}
