/*
 * Computes what the profile preview form needs without touching its widgets: its texts, its place
 * below the CAD window, the verdict on a typed reference level, and the exchange data for the CAD
 * side. Accepted levels are collected by the caller as TZrefChange entries, which
 * ZrefExchangeLines turns into text lines and ZrefExchangeBytes into the file's content. The
 * functions share no state.
 */
#include "PrevProfRules.h"

#include <AnsiCodePage.h>
#include <FctStrNumbers.h>
#include <FisLmb.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using enum LangTextTarget;

// The view and zoom hints stand where the shipped language file and the
// sheet arrangement form have them (639 ... 645).
constexpr LangTextLine PrevProfLines[] = {
    {472, "FormPrevProf", Text},     {473, "LabelListProf", Caption},
    {482, "LabelPrevProf", Caption}, {474, "FSprevPL", Text},
    {475, "FSprevPT", Text},         {476, "ToolButtonUseZoomSel", Hint},
    {477, "ChangeZref1", Text},      {478, "FSintZref", Text},
    {479, "SetToZmin1", Text},       {480, "GroupPL", Text},
    {481, "GroupPT", Text},          {639, "ViewFull", Hint},
    {640, "ViewDim", Hint},          {641, "ZoomAll", Hint},
    {642, "ZoomIn", Hint},           {643, "ZoomOut", Hint},
    {644, "ZoomWin", Hint},          {645, "Pan", Hint},
};

// The largest magnitude a reference level may have.
constexpr double ZrefLimit = 1.6e306;
// Levels closer than this count as unchanged, so no change is recorded for them.
constexpr double SameZrefTolerance = 1e-8;

// One side of the rectangle within [Low, High): cut to the room there is,
// then shifted in.
void KeepWithin(int& Start, int& End, int Low, int High) {
    if (End - Start > High - Low) {
        Start = Low;
        End = High;
    } else if (End > High) {
        // Start is moved before End is overwritten, as the shift is taken from the old End. With
        // High 1080, a side from 1000 to 1280 becomes 800 to 1080.
        Start -= End - High;
        End = High;
    } else if (Start < Low) {
        End += Low - Start;
        Start = Low;
    }
}

TPrevProfRect KeptInWorkArea(TPrevProfRect r, const TPrevProfRect& WorkArea, int LeastHeight) {
    // Without a usable work area the rectangle is returned as it is, with not even the least
    // height applied.
    if (WorkArea.Width() <= 0 || WorkArea.Height() <= 0)
        return r;
    // The bottom stays and the top rises. This also mends a negative height, which arises when the
    // CAD window reaches below the work area.
    if (r.Height() < LeastHeight)
        r.Top = r.Bottom - LeastHeight;
    KeepWithin(r.Left, r.Right, WorkArea.Left, WorkArea.Right);
    KeepWithin(r.Top, r.Bottom, WorkArea.Top, WorkArea.Bottom);
    return r;
}

} // namespace

FormLangTable PrevProfLangTable() {
    return PrevProfLines;
}

void TPrevProfTexts::Load(const TLangFile& lang) {
    const FormLangTable table = PrevProfLangTable();
    // Each text is its own fallback, so a line missing from the language file leaves the built-in
    // wording.
    for (auto [name, text] :
         {std::pair{"FormPrevProf", &Title}, std::pair{"FSprevPL", &FSprevPL},
          std::pair{"FSprevPT", &FSprevPT}, std::pair{"FSintZref", &FSintZref},
          std::pair{"ChangeZref1", &ChangeZref}, std::pair{"SetToZmin1", &SetToZmin},
          std::pair{"GroupPL", &GroupPL}, std::pair{"GroupPT", &GroupPT}})
        *text = LangTextOf(lang, table, name, *text);
}

std::optional<TPrevProfRect> PlaceBelowCadWindow(const TCadWindowPlacement& Cad) {
    TPrevProfRect r = Cad.CadRect;
    if (r.Width() <= 0 || r.Height() <= 0)
        return std::nullopt;
    if (Cad.UseCadClientBorderFix) {
        // The border's width on one side: a window 1936 wide with a client width of 1920 gives 8,
        // so the sides move in by 7 and the bottom rises by 8.
        const int a = (r.Width() - Cad.CadClientWidth) / 2;
        r.Left += a - 1;
        r.Right -= a - 1;
        r.Bottom -= a;
    }
    // With the CAD window's bottom at 800, the work area's at 1040 and a least height of 280, the
    // 240 available are too few and the top ends at 760.
    TPrevProfRect form{r.Left, r.Bottom, r.Right, Cad.WorkArea.Bottom};
    if (Cad.SystemStyle) {
        const int a = Cad.FormFrameWidth;
        form.Left -= a - 1;
        form.Right += a - 1;
        form.Bottom += a - 2;
    }
    return KeptInWorkArea(form, Cad.WorkArea, Cad.LeastHeight);
}

TZrefInput CheckZrefInput(const QString& Text, double Zmin, double Current, double& Value) {
    double number = 0;
    if (!ParseRealText(QStringView(Text).trimmed(), number) || !std::isfinite(number) ||
        std::fabs(number) > ZrefLimit)
        return TZrefInput::NotNumber;
    // A level equal to Zmin is allowed. With Zmin 100 and Current 95, "101" is above,
    // "95.000000001" is the same value and "100" is accepted. Value is written only on acceptance.
    if (number > Zmin)
        return TZrefInput::AboveZmin;
    if (std::fabs(number - Current) < SameZrefTolerance)
        return TZrefInput::SameValue;
    Value = number;
    return TZrefInput::Accept;
}

QStringList ZrefExchangeLines(const std::vector<TZrefChange>& Changes) {
    QStringList lines;
    // An empty StrZref still yields a line, such as "2A;", which asks for the lowest level.
    for (const TZrefChange& change : Changes)
        lines.append(change.Handle + u';' + change.StrZref);
    return lines;
}

QByteArray ZrefExchangeBytes(const QStringList& Lines) {
    QByteArray bytes;
    for (const QString& line : Lines) {
        // The last line gets its CR LF too; no lines give no bytes.
        bytes += QByteArray::fromStdString(platform::ansiCodePage().encode(line.toStdU16String()));
        bytes += "\r\n";
    }
    return bytes;
}

int ListWidthForEntries(int Current, int Needed, int MaxWidth) {
    // The list is never narrowed: 240 with 500 needed and a limit of 440 gives 440, while a
    // current 460 stays 460.
    return std::max(Current, std::min(Needed, MaxWidth));
}

TZrefMenu ZrefMenuState(bool TreeEmpty, bool HasProfile, bool HasZrefText) {
    TZrefMenu menu;
    menu.ChangeEnabled = !TreeEmpty && HasProfile;
    // Builds on ChangeEnabled, so a Zref text alone does not enable it when the tree is empty or
    // no profile is there.
    menu.SetToZminEnabled = menu.ChangeEnabled && HasZrefText;
    return menu;
}
