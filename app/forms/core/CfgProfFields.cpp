/*
 * Binds the controls of the options form to the fields of the profile configuration through one
 * table, whose entries hold a control's place, kind, limits and text treatment together with a
 * load and a collect function. CfgToControlValues walks that table to turn a configuration into
 * values by control name, and the collect functions carry values the other way. The order of the
 * entries matters, because some collect functions read fields that earlier entries have stored.
 * The remaining functions treat typed text, pack and unpack delimited lists, and convert the
 * distance scale factor between its stored form and the unit it is shown in.
 */
#include "CfgProfFields.h"

#include <FctStrEdit.h>
#include <ProfCfgFile.h>
#include <UnitSystems.h>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// Any real the number edits accept.
constexpr double Huge = 1.6e306;
// Upper limit of the scale edits. They pair it with a lower limit of 0 that is itself excluded, so
// a scale of 0 lies outside the accepted range.
constexpr double Big = 3.4e38;

// Reads a field through two member pointers: Rec picks the record inside the configuration and
// Field the member of that record. Both are template arguments, so every pair yields a plain
// function without captures, and its address can be stored in a table entry.
template <auto Rec, auto Field> QVariant LoadField(const TProfCfgFile& cfg) {
    return QVariant::fromValue((cfg.*Rec).*Field);
}

// The counterpart of LoadField: it writes the same member that LoadField reads for the same two
// arguments. It checks no limits and applies no text rule, so the value has to be in its final
// form when it gets here.
template <auto Rec, auto Field> void CollectField(TProfCfgFile& cfg, const QVariant& value) {
    auto& field = (cfg.*Rec).*Field;
    // The target type is taken from the member itself, with the reference stripped, so the table
    // never names it. QVariant::value gives a default-constructed value when the variant cannot be
    // converted: a text that is no number would store 0 in a numeric field.
    field = value.value<std::decay_t<decltype(field)>>();
}

template <auto Rec, auto Field>
constexpr CfgFieldBinding RealField(std::string_view control, int page, int step, double min,
                                    double max, int decimals, const char* caption) {
    // The binding is filled by position, here and in the helpers below, so a member added to
    // CfgFieldBinding or moved within it must be followed in every one of these lists and in the
    // entries of the table that are written out in full. The two members left out at the end,
    // minExcluded and maxChars, keep their defaults.
    return {control,
            page,
            step,
            CfgControlKind::Real,
            CfgTextRule::None,
            CfgFieldCheck::None,
            min,
            max,
            decimals,
            caption,
            LoadField<Rec, Field>,
            CollectField<Rec, Field>};
}

// Describes a whole-number control. It has no decimals argument because the binding always gets 0
// there, and its limits are both accepted: 1 and 8 allow one to eight columns.
template <auto Rec, auto Field>
constexpr CfgFieldBinding IntField(std::string_view control, int page, int step, int min, int max,
                                   const char* caption) {
    // The limits are kept as double for all kinds of control. The explicit casts below are needed
    // because an int parameter is not a constant expression, and braces refuse to narrow it to
    // double silently.
    return {control,
            page,
            step,
            CfgControlKind::Integer,
            CfgTextRule::None,
            CfgFieldCheck::None,
            double(min),
            double(max),
            0,
            caption,
            LoadField<Rec, Field>,
            CollectField<Rec, Field>};
}

// Describes a check box. Its range of 0 to 1 lets CfgEditInitialValue treat it like a number: true
// converts to 1 and passes the clamp unchanged.
template <auto Rec, auto Field>
constexpr CfgFieldBinding CheckField(std::string_view control, int page, int step,
                                     const char* caption) {
    return {control,
            page,
            step,
            CfgControlKind::Check,
            CfgTextRule::None,
            CfgFieldCheck::None,
            0,
            1,
            0,
            caption,
            LoadField<Rec, Field>,
            CollectField<Rec, Field>};
}

// Describes a text edit. The rule says how the text is tidied and the check names a test that
// belongs to the field; most entries leave the check at None. A length limit is not set here but
// added around the result with AtMostChars.
template <auto Rec, auto Field>
constexpr CfgFieldBinding TextField(std::string_view control, int page, int step, CfgTextRule rule,
                                    const char* caption,
                                    CfgFieldCheck check = CfgFieldCheck::None) {
    // The zeros for limits and decimals carry no meaning for a text. Its length is governed by
    // maxChars alone, where 0 or less means no limit, as LimitedText reads it.
    return {control,
            page,
            step,
            CfgControlKind::Text,
            rule,
            check,
            0,
            0,
            0,
            caption,
            LoadField<Rec, Field>,
            CollectField<Rec, Field>};
}

// Describes a choice out of a list, stored as a position counted from 0. The argument is the
// number of choices, not the last position: 256 colours give 0 to 255, and 3 languages give 0 to
// 2. When a choice is added to a control, its count here has to grow with it.
template <auto Rec, auto Field>
constexpr CfgFieldBinding IndexField(std::string_view control, int page, int step, int count,
                                     const char* caption) {
    return {control,
            page,
            step,
            CfgControlKind::Index,
            CfgTextRule::None,
            CfgFieldCheck::None,
            0,
            double(count - 1),
            0,
            caption,
            LoadField<Rec, Field>,
            CollectField<Rec, Field>};
}

// Describes a font box. It is a kind of its own and not a text, so CfgToControlValues passes its
// value on as loaded, without trimming or cutting it.
template <auto Rec, auto Field>
constexpr CfgFieldBinding FontField(std::string_view control, int page, int step,
                                    const char* caption) {
    return {control,
            page,
            step,
            CfgControlKind::Font,
            CfgTextRule::None,
            CfgFieldCheck::None,
            0,
            0,
            0,
            caption,
            LoadField<Rec, Field>,
            CollectField<Rec, Field>};
}

// A number edit whose lower limit is not accepted itself.
constexpr CfgFieldBinding ExcludingMin(CfgFieldBinding binding) {
    // The binding came in by value, so the flag is set on a copy and the wrapper can be nested
    // around any helper inside the table's initializer. For the kilometre factor, with a minimum
    // of 1, it means that 1 itself is outside the range while 1.5 is inside.
    binding.minExcluded = true;
    return binding;
}

// A text edit that holds at most `count` characters.
constexpr CfgFieldBinding AtMostChars(int count, CfgFieldBinding binding) {
    // Like ExcludingMin, this changes a copy. The limit takes effect where LimitedText is called
    // with the binding; neither the load nor the collect function looks at it.
    binding.maxChars = count;
    return binding;
}
// The point codes of the axis and the export, and the line types.
constexpr int CodeChars = 20;
// Used for the line type names of both kinds of profile. A stored name that is longer is shown cut
// to this length, and collecting the shown text would then store the shortened name.
constexpr int LineTypeChars = 30;

// The print-area correction an edit falls back to, 0.07 inch in mm (a
// configuration without one takes the paper's default instead).
constexpr double PrintAreaCorrectionInitial = 0.07 * 25.4;

// Fields that need more than a copy.

QVariant LoadCodOmis(const TProfCfgFile& cfg) {
    // The configuration keeps the omitted codes as one delimited text, while the list control
    // works with separate items. This splits the text; CollectCodOmis joins it again with the
    // matching quoting, so codes with blanks, quotes or semicolons survive the round trip.
    return SplitDelimitedItems(cfg.CfgPlan.LstCodOmis);
}
void CollectCodOmis(TProfCfgFile& cfg, const QVariant& value) {
    // The whole list is replaced, not merged. An empty list gives an empty text, which
    // SplitDelimitedItems reads back as no items.
    cfg.CfgPlan.LstCodOmis = JoinDelimitedItems(value.toStringList());
}

// The separator is stored as a character code and shown as a text of one character. Its table
// entry uses the AsTyped rule with a limit of one character, because trimming would turn a blank
// used as separator into an empty text.
QVariant LoadChCsv(const TProfCfgFile& cfg) {
    return QString(QChar(cfg.CfgPlan.BChCsv));
}
// The first character typed, or the list separator (";" here) when none.
void CollectChCsv(TProfCfgFile& cfg, const QVariant& value) {
    const QString text = value.toString();
    // The empty case has to be handled before at(0), which requires a character to be there.
    const ushort code = text.isEmpty() ? ushort(CsvSeparatorSemicolon) : text.at(0).unicode();
    // The field holds one byte, so a character with a code of 256 or more cannot be stored and the
    // semicolon takes its place. A tab, code 9, is stored as 9; a bullet, code 8226, becomes the
    // semicolon instead of being cut down to some unrelated character.
    cfg.CfgPlan.BChCsv = code < 256 ? std::uint8_t(code) : CsvSeparatorSemicolon;
}

// A sheet without a printer yet and without a title block gets the program's
// example title block.
template <auto Sheet> bool SheetWithoutTitleBlock(const TProfCfgFile& cfg) {
    // Sheet is a pointer to one of the two sheet records, so the same test serves the longitudinal
    // and the cross-section sheets.
    const TCfgPlanseRec& sheet = cfg.*Sheet;
    // Both conditions must hold. A sheet that has a printer and an empty block name keeps that
    // empty name, so a title block left out on purpose does not come back. A name of blanks counts
    // as empty.
    return sheet.PrnPaperPlansa.PrinterName == QLatin1String("None") &&
           sheet.BlocCartus.trimmed().isEmpty();
}
// The example name is only what the control shows; the configuration itself is not touched by
// loading. Once the shown name is collected, the block name is no longer empty, and from then on
// the sheet loads its own values.
QVariant LoadCartusPL(const TProfCfgFile& cfg) {
    return SheetWithoutTitleBlock<&TProfCfgFile::CfgPlnPL>(cfg)
               ? QStringLiteral("CartExLong.dwg")
               : TrimSpaces(cfg.CfgPlnPL.BlocCartus);
}
// The same choice for the cross-section sheets, with their own example drawing.
QVariant LoadCartusPT(const TProfCfgFile& cfg) {
    return SheetWithoutTitleBlock<&TProfCfgFile::CfgPlnPT>(cfg)
               ? QStringLiteral("CartExTran.dwg")
               : TrimSpaces(cfg.CfgPlnPT.BlocCartus);
}
// The insertion position depends on the same test as the block name, so the example block is
// always shown with the position chosen for it, 2 here and 4 for the cross sections. If one of the
// two tests were changed alone, a block could appear with a position meant for another.
QVariant LoadPozPL(const TProfCfgFile& cfg) {
    return SheetWithoutTitleBlock<&TProfCfgFile::CfgPlnPL>(cfg) ? 2 : cfg.CfgPlnPL.PozInsCartus;
}
// Must stay in step with LoadCartusPT, for the reason given at LoadPozPL.
QVariant LoadPozPT(const TProfCfgFile& cfg) {
    return SheetWithoutTitleBlock<&TProfCfgFile::CfgPlnPT>(cfg) ? 4 : cfg.CfgPlnPT.PozInsCartus;
}

// The correction, kept in inch, shows in the page unit of the set-up.
template <auto Sheet> QVariant LoadCorArea(const TProfCfgFile& cfg) {
    // Whatever is not imperial counts as metric, so an unexpected unit system still ends in one of
    // the two conversions. The factor takes the stored inch value to the unit of the page.
    return (cfg.*Sheet).PrnPaperPlansa.CorAreaInch *
           GetFactorMmInch(UnitSystemImperial, cfg.CfgUnits.TipSysUnits == UnitSystemImperial
                                                   ? UnitSystemImperial
                                                   : UnitSystemMetric);
}
// The sheets page has stored it already, in inch, with the unit system the
// form shows (the configuration's may still be the one loaded).
void CollectCorArea(TProfCfgFile&, const QVariant&) {}
// The border width sits one record deeper than a field of the sheet, inside PrnPaperPlansa.
// LoadField and CollectField follow exactly two member pointers and cannot reach it, hence this
// pair of functions.
template <auto Sheet> QVariant LoadGrChen(const TProfCfgFile& cfg) {
    return (cfg.*Sheet).PrnPaperPlansa.GrChen;
}
// Writes to the sheet named by the template argument. The entry in the table must therefore use
// the same sheet for both functions, or one sheet would show the width and the other receive it.
template <auto Sheet> void CollectGrChen(TProfCfgFile& cfg, const QVariant& value) {
    (cfg.*Sheet).PrnPaperPlansa.GrChen = value.toDouble();
}

// Without subdivisions a subdivision is a tenth of the chainage unit.
void CollectFactHm(TProfCfgFile& cfg, const QVariant& value) {
    // This relies on the order of the table: the entries for FactKmToM and IsUseHm stand before
    // this one, so both fields already hold the new values when it runs. Placed earlier, it would
    // decide by the old flag and divide the old factor.
    TCfgUnitsRec& units = cfg.CfgUnits;
    // With 1000 as the chainage unit and subdivisions off, the stored factor becomes 100 whatever
    // the edit contains. With subdivisions on, the number from the edit is stored as it is.
    units.FactHmToM = units.IsUseHm ? value.toDouble() : units.FactKmToM / 10;
}

// The factor is shown in the kind ComboBoxUM_ScaleTipUM gives, collected
// before it.
QVariant LoadScaleFactor(const TProfCfgFile& cfg) {
    // Both the factor and its kind are read from the configuration, so loading does not depend on
    // the order of the entries, unlike collecting.
    return ScaleFactorShown(cfg.CfgUnits.FactScaleDist, cfg.CfgUnits.ScaleTipUM);
}
// The kind must have been collected first, because the shown number has no meaning without it. A
// shown 100 gives 1.0001 with kind 1 and 1.001 with kind 2, so reading the previous kind here
// would store a wrong factor without any sign of it.
void CollectScaleFactor(TProfCfgFile& cfg, const QVariant& value) {
    cfg.CfgUnits.FactScaleDist = ScaleFactorFromShown(value.toDouble(), cfg.CfgUnits.ScaleTipUM);
}

// Short names for the records of the configuration, used as the first template argument of the
// helpers. They are constexpr because a template argument has to be a constant.
constexpr auto PL = &TProfCfgFile::CfgPL;
constexpr auto PT = &TProfCfgFile::CfgPT;
constexpr auto Plan = &TProfCfgFile::CfgPlan;
constexpr auto Files = &TProfCfgFile::CfgFile;
constexpr auto Exp = &TProfCfgFile::CfgExpDate;
constexpr auto Units = &TProfCfgFile::CfgUnits;
// The two sheet pointers lead to the same record type, TCfgPlanseRec. That is why their entries
// can share member names and the templates on Sheet.
constexpr auto PlnPL = &TProfCfgFile::CfgPlnPL;
constexpr auto PlnPT = &TProfCfgFile::CfgPlnPT;

// In the order of collection; within a step, in the order the Part's pages
// show them.
const CfgFieldBinding FieldTable[] = {
    {"RadioGroupUnitatiTip", 6, 1, CfgControlKind::Index, CfgTextRule::None, CfgFieldCheck::None, 0,
     1, 0, "Unitati de masura", LoadField<Units, &TCfgUnitsRec::TipSysUnits>,
     CollectField<Units, &TCfgUnitsRec::TipSysUnits>},
    // General
    ExcludingMin(
        RealField<Plan, &TCfgPlanRec::Scpl>("EditRealScPlan", 0, 2, 0, Big, 12, "Scara planului")),
    CheckField<Plan, &TCfgPlanRec::IsPlan3D>("CheckBoxPlan3D", 0, 2, "Plan 3D"),
    TextField<Plan, &TCfgPlanRec::DenBloc>(
        "EditDenBlocPct", 0, 3, CfgTextRule::BlockFile,
        "Numele blocului cu atribute utilizat pentru desenarea si identificarea punctelor",
        CfgFieldCheck::BlockRequired),
    ExcludingMin(RealField<Plan, &TCfgPlanRec::Dmin>("EditRealDmin", 0, 4, 0, 0.5, 4,
                                                     "Distanta minima intre puncte (toleranta "
                                                     "pentru cautare puncte)")),
    AtMostChars(CodeChars, TextField<Plan, &TCfgPlanRec::CodAx>(
                               "EditCodAx", 0, 4, CfgTextRule::FieldSafe,
                               "Codul punctelor de ax pentru identificare profil "
                               "longitudinal")),
    {"ListBoxPlanLstCodOmis", 0, 4, CfgControlKind::List, CfgTextRule::None, CfgFieldCheck::None, 0,
     0, 0, "Lista coduri cu punctele ce vor fi omise la cautare automata profile", LoadCodOmis,
     CollectCodOmis},
    CheckField<Plan, &TCfgPlanRec::IsExplProf>("CheckBoxGen_ExplProf", 0, 4,
                                               "Explodeaza profilele la inserarea in desen"),
    CheckField<Plan, &TCfgPlanRec::IsOrdQDraw>("CheckBoxGen_OrdQDraw", 0, 4,
                                               "La desenare ordoneaza profilele selectate"),
    FontField<Plan, &TCfgPlanRec::FontDefUni>(
        "ComboBoxDefUniFont", 0, 6,
        "Fontul implicit folosit pentru inlocuirea fonturilor ce "
        "nu contin caractere Unicode"),
    // Longitudinal profiles
    ExcludingMin(RealField<PL, &TCfgPLRec::ScLung>("EditRealPL_ScLng", 1, 7, 0, Big, 12,
                                                   "Scara lungimilor")),
    ExcludingMin(
        RealField<PL, &TCfgPLRec::ScCote>("EditRealPL_ScCote", 1, 7, 0, Big, 12, "Scara cotelor")),
    FontField<PL, &TCfgPLRec::FontCapTab>("ComboBoxPL_CapTabFont", 1, 7, "Font text cap tabel"),
    IndexField<PL, &TCfgPLRec::LmbCapTab>("ComboBoxPL_CapTabLimba", 1, 7, 3,
                                          "Limba in care este scris capul de tabel"),
    TextField<PL, &TCfgPLRec::NumeProf>("EditPL_CapTabNumeProf", 1, 7, CfgTextRule::Trimmed,
                                        "Denumire profil longitudinal"),
    RealField<PL, &TCfgPLRec::DimCapTab>("EditRealPL_CapTabDim", 1, 7, 0, 1000, 4,
                                         "Dimensiunea capului de tabel"),
    IndexField<PL, &TCfgPLRec::CulDenNr>("ColorBoxPL_CapTabCulDN", 1, 7, 256,
                                         "Culoare pentru denumire si numar profil"),
    FontField<PL, &TCfgPLRec::FontDateTab>("ComboBoxPL_DateTabFont", 1, 7, "Font text date tabel"),
    RealField<PL, &TCfgPLRec::HtxtCalc>("EditRealPL_DateHtxt", 1, 7, 0.5, 50, 4,
                                        "Inaltime text rubrici date calculate"),
    RealField<PL, &TCfgPLRec::WtxtCalc>("EditRealPL_DateWtxt", 1, 7, 0.5, 1.5, 8,
                                        "Factor scara longitudinal text rubrici date calculate"),
    IntField<PL, &TCfgPLRec::NrZecCote>("SpinEditPL_DateTabNrZecCote", 1, 7, 0, 8,
                                        "Numar zecimale pentru cote"),
    IntField<PL, &TCfgPLRec::NrZecDist>("SpinEditPL_DateTabNrZecDist", 1, 7, 0, 8,
                                        "Numar zecimale pentru distante"),
    CheckField<PL, &TCfgPLRec::IsOptVertTxt>("CheckBoxPL_DateTabOptVertTxt", 1, 7,
                                             "Evita suprapunerile dintre texte pentru rubricile cu "
                                             "textul scris vertical"),
    CheckField<PL, &TCfgPLRec::IsForceW>(
        "CheckBoxPL_DateTabForceW", 1, 7,
        "Forteaza textele sa intre in spatiul alocat pentru rubrica"),
    CheckField<PL, &TCfgPLRec::UseDistMinLin>(
        "CheckBoxPL_DateTabDistMinLin", 1, 7,
        "Evita desenarea liniilor si a textelor pentru punctele "
        "aflate la o distanta mai mica de"),
    ExcludingMin(RealField<PL, &TCfgPLRec::DistMinLin>("EditRealPL_DateTabDistMinLin", 1, 7, 0,
                                                       1000, 4, "Distanta minima")),
    CheckField<PL, &TCfgPLRec::IsDistSectObj>(
        "CheckBoxPL_DateTabDstSectObj", 1, 7,
        "Aplica linii si distante doar in punctele de sectiune "
        "sau obiecte"),
    CheckField<PL, &TCfgPLRec::IsKmCalc3D>("CheckBoxPL_DateTabKm3D", 1, 7,
                                           "Calculeaza kilometraj / mile pe distante 3D"),
    CheckField<PL, &TCfgPLRec::IsOrgDstCumIKm>(
        "CheckBoxPL_DateTabOrgDistCumIncl", 1,
        7,
        "Originea distantei inclinate cumulate este preluata din "
        "kilometrajul profilului"),
    CheckField<PL, &TCfgPLRec::IsOrgDstCumOKm>(
        "CheckBoxPL_DateTabOrgDistCumOriz", 1,
        7,
        "Originea distantei orizontale cumulate este preluata din "
        "kilometrajul profilului"),
    RealField<PL, &TCfgPLRec::DifMinDecliv>(
        "EditRealPL_DateTabDifDecliv", 1, 7, 0, 100, 4,
        "Diferenta minim acceptata a declivitatilor dintre doua "
        "segmente"),
    TextField<PL, &TCfgPLRec::BlocDecliv>("EditPL_DateTabBlocDecliv", 1, 7, CfgTextRule::BlockFile,
                                          "Bloc alocat pentru schimbare de declivitate",
                                          CfgFieldCheck::BlockOptional),
    CheckField<PL, &TCfgPLRec::IsDrawCodes>("CheckBoxPL_DateTabDrawCod", 1, 7,
                                            "Deseneaza texte coduri puncte deasupra liniei de "
                                            "referinta"),
    IndexField<PL, &TCfgPLRec::CulObj>("ColorBoxPL_ObjCul", 1, 7, 256, "Culoare obiecte"),
    TextField<PL, &TCfgPLRec::DenObjLmb1>("EditPL_ObjDenLmb1", 1, 7, CfgTextRule::Trimmed,
                                          "Denumire obiecte in limba 1"),
    TextField<PL, &TCfgPLRec::DenObjLmb2>("EditPL_ObjDenLmb2", 1, 7, CfgTextRule::Trimmed,
                                          "Denumire obiecte in limba 2"),
    TextField<PL, &TCfgPLRec::CodIdObj>("EditPL_ObjCodId", 1, 7, CfgTextRule::Trimmed,
                                        "Codul punctelor pentru identificare obiecte"),
    CheckField<PL, &TCfgPLRec::IsDrawObjUp>("CheckBoxCheckBoxPL_DrawObjUp", 1, 7,
                                            "Deseneaza in varf cota si inaltimea obiectului"),
    CheckField<PL, &TCfgPLRec::IsDrawObjDown>("CheckBoxCheckBoxPL_DrawObjDown", 1, 7,
                                              "Deseneaza la baza cota obiectului"),
    IntField<PL, &TCfgPLRec::NrColPln>("SpinEditPL_OptAranjNrCol", 1, 7, 1, 8, "Numar coloane"),
    IntField<PL, &TCfgPLRec::NrRowPln>("SpinEditPL_OptAranjNrRow", 1, 7, 0, 50, "Numar randuri"),
    RealField<PL, &TCfgPLRec::DistProfV>("EditRealPL_OptAranjDistProfV", 1, 7, 0, 1000, 4,
                                         "Distanta intre profile pe verticala"),
    RealField<PL, &TCfgPLRec::DistProfO>("EditRealPL_OptAranjDistProfO", 1, 7, 0, 1000, 4,
                                         "Distanta intre profile pe orizontala"),
    IndexField<PL, &TCfgPLRec::TipAlign>("RadioGroupPL_OptAranjAlign", 1, 7, 3, "Aliniere profile"),
    CheckField<PL, &TCfgPLRec::IsIncadrBanda>("CheckBoxPL_OptAranjIsBanda", 1, 7,
                                              "Incadreaza profil pe o banda de inaltime"),
    RealField<PL, &TCfgPLRec::DimBanda>("EditRealPL_OptAranjDimBanda", 1, 7, 0, Huge, 4,
                                        "Inaltimea benzii"),
    CheckField<PL, &TCfgPLRec::IsSplitLng>("CheckBoxPL_OptAranjIsSplit", 1, 7,
                                           "Imparte profil in bucati de lungime"),
    RealField<PL, &TCfgPLRec::DimSplitLng>("EditRealPL_OptAranjDimSplit", 1, 7, 0, Huge, 4,
                                           "Lungimea unei bucati"),
    AtMostChars(LineTypeChars, TextField<PL, &TCfgPLRec::TipLinSectProf>(
                                   "EditPL_TipLinSect", 1, 7, CfgTextRule::FieldSafe,
                                   "Tipul de linie pentru linia de sectiune din profil")),
    IndexField<PL, &TCfgPLRec::CulLinSectProf>("ColorBoxPL_CulLinSect", 1, 7, 256,
                                               "Culoarea liniei de sectiune"),
    AtMostChars(LineTypeChars, TextField<PL, &TCfgPLRec::TipLinPlan>(
                                   "EditPL_TipLinPolyPlan", 1, 7, CfgTextRule::FieldSafe,
                                   "Tipul de linie pentru polilinia profilului in plan")),
    CheckField<PL, &TCfgPLRec::IsDrawMark>("CheckBoxPL_DrawMark", 1, 7,
                                           "Deseneaza marcajul de inceput si sfarsit proiect"),
    IndexField<PL, &TCfgPLRec::CulMark>("ColorBoxPL_DrawMarkCul", 1, 7, 256, "Culoare marcaj"),
    FontField<PL, &TCfgPLRec::FontMark>("ComboBoxPL_DrawMarkFont", 1, 7, "Font text marcaj"),
    RealField<PL, &TCfgPLRec::HtxtMark>("EditRealPL_DrawMarkHtxt", 1, 7, 0.5, 50, 4,
                                        "Inaltime text"),
    RealField<PL, &TCfgPLRec::WtxtMark>("EditRealPL_DrawMarkWtxt", 1, 7, 0.5, 1.5, 8,
                                        "Factor scara longitudinal text"),
    TextField<PL, &TCfgPLRec::TxtStartMark>("EditPL_DrawMarkTxtStart", 1, 7, CfgTextRule::FieldSafe,
                                            "Text inceput proiect"),
    TextField<PL, &TCfgPLRec::TxtEndMark>("EditPL_DrawMarkTxtEnd", 1, 7, CfgTextRule::FieldSafe,
                                          "Text sfarsit proiect"),
    ExcludingMin(RealField<PL, &TCfgPLRec::DstMarkTxt>(
        "EditRealPL_DrawMarkDist", 1, 7, 0, Huge, 4,
        "Distanta dintre axul in plan al profilului si texte")),
    // Cross sections
    ExcludingMin(RealField<PT, &TCfgPTRec::ScLung>("EditRealPT_ScLng", 2, 9, 0, Big, 12,
                                                   "Scara lungimilor")),
    ExcludingMin(
        RealField<PT, &TCfgPTRec::ScCote>("EditRealPT_ScCote", 2, 9, 0, Big, 12, "Scara cotelor")),
    FontField<PT, &TCfgPTRec::FontCapTab>("ComboBoxPT_CapTabFont", 2, 9, "Font text cap tabel"),
    IndexField<PT, &TCfgPTRec::LmbCapTab>("ComboBoxPT_CapTabLimba", 2, 9, 3,
                                          "Limba in care este scris capul de tabel"),
    TextField<PT, &TCfgPTRec::NumeProf>("EditPT_CapTabNumeProf", 2, 9, CfgTextRule::Trimmed,
                                        "Denumire profil transversal"),
    RealField<PT, &TCfgPTRec::DimCapTab>("EditRealPT_CapTabDim", 2, 9, 0, 1000, 4,
                                         "Dimensiunea capului de tabel"),
    IndexField<PT, &TCfgPTRec::CulDenNr>("ColorBoxPT_CapTabCulDN", 2, 9, 256,
                                         "Culoare pentru denumire si numar profil"),
    CheckField<PT, &TCfgPTRec::IsDrawKmCapTab>(
        "CheckBoxPT_CapTabDrawKm", 2, 9,
        "Deseneaza atribut distanta (kilometraj / mile) langa "
        "numarul profilului"),
    FontField<PT, &TCfgPTRec::FontDateTab>("ComboBoxPT_DateTabFont", 2, 9, "Font text date tabel"),
    RealField<PT, &TCfgPTRec::HtxtCalc>("EditRealPT_DateHtxt", 2, 9, 0.5, 50, 4,
                                        "Inaltime text rubrici date calculate"),
    RealField<PT, &TCfgPTRec::WtxtCalc>("EditRealPT_DateWtxt", 2, 9, 0.5, 1.5, 8,
                                        "Factor scara longitudinal text rubrici date calculate"),
    IntField<PT, &TCfgPTRec::NrZecCote>("SpinEditPT_DateTabNrZecCote", 2, 9, 0, 8,
                                        "Numar zecimale pentru cote"),
    IntField<PT, &TCfgPTRec::NrZecDist>("SpinEditPT_DateTabNrZecDist", 2, 9, 0, 8,
                                        "Numar zecimale pentru distante"),
    CheckField<PT, &TCfgPTRec::IsOptVertTxt>("CheckBoxPT_DateTabOptVertTxt", 2, 9,
                                             "Evita suprapunerile dintre texte pentru rubricile cu "
                                             "textul scris vertical"),
    CheckField<PT, &TCfgPTRec::IsForceW>(
        "CheckBoxPT_DateTabForceW", 2, 9,
        "Forteaza textele sa intre in spatiul alocat pentru rubrica"),
    CheckField<PT, &TCfgPTRec::UseDistMinLin>(
        "CheckBoxPT_DateTabDistMinLin", 2, 9,
        "Evita desenarea liniilor si a textelor pentru punctele "
        "aflate la o distanta mai mica de"),
    ExcludingMin(RealField<PT, &TCfgPTRec::DistMinLin>("EditRealPT_DateTabDistMinLin", 2, 9, 0,
                                                       1000, 4, "Distanta minima")),
    CheckField<PT, &TCfgPTRec::OrgAxDistMinLin>("CheckBoxPT_DateTabOrgAxDistMinLin", 2, 9,
                                                "Originea de start din punctul ce conexare (ax)"),
    CheckField<PT, &TCfgPTRec::IsDstPrtStNeg>("CheckBoxPT_DateTabDistPrtNeg", 2, 9,
                                              "Distantele partiale pe stanga fata de punctul de "
                                              "conexare (ax) sunt negative"),
    CheckField<PT, &TCfgPTRec::IsOrgDstCumAx>(
        "CheckBoxPT_DateTabOrgDistAx", 2, 9,
        "Originea distantei cumulate este aplicata din punctul de "
        "conexare (ax)"),
    CheckField<PT, &TCfgPTRec::IsDstCumStNeg>("CheckBoxPT_DateTabDistCumNeg", 2, 9,
                                              "Distanta cumulata pe stanga este negativa"),
    CheckField<PT, &TCfgPTRec::IsDrawCodes>("CheckBoxPT_DateTabDrawCod", 2, 9,
                                            "Deseneaza texte coduri puncte deasupra linie de "
                                            "referinta"),
    IntField<PT, &TCfgPTRec::NrColPln>("SpinEditPT_OptAranjNrCol", 2, 9, 1, 8, "Numar coloane"),
    IntField<PT, &TCfgPTRec::NrRowPln>("SpinEditPT_OptAranjNrRow", 2, 9, 0, 50, "Numar randuri"),
    RealField<PT, &TCfgPTRec::DistProfV>("EditRealPT_OptAranjDistProfV", 2, 9, 0, 1000, 4,
                                         "Distanta intre profile pe verticala"),
    RealField<PT, &TCfgPTRec::DistProfO>("EditRealPT_OptAranjDistProfO", 2, 9, 0, 1000, 4,
                                         "Distanta intre profile pe orizontala"),
    IndexField<PT, &TCfgPTRec::TipAlign>("RadioGroupPT_OptAranjAlign", 2, 9, 4, "Aliniere profile"),
    CheckField<PT, &TCfgPTRec::IsLngFix>("CheckBoxPT_OptAranjLngFix", 2, 9,
                                         "Creeaza profile de lungime fixa"),
    RealField<PT, &TCfgPTRec::DimLngFix>("EditRealPT_OptAranjLngFix", 2, 9, 0, Huge, 4,
                                         "Lungimea fixa"),
    CheckField<PT, &TCfgPTRec::IsCutLng>("CheckBoxPT_OptAranjTaieLng", 2, 9,
                                         "Taie profilul daca lungimea depaseste"),
    RealField<PT, &TCfgPTRec::DimCutLng>("EditRealPT_OptAranjTaieLng", 2, 9, 0, Huge, 4,
                                         "Lungimea de taiere"),
    AtMostChars(LineTypeChars, TextField<PT, &TCfgPTRec::TipLinSectProf>(
                                   "EditPT_TipLinSectProf", 2, 9, CfgTextRule::FieldSafe,
                                   "Tip de linie pentru linia de sectiune din profil")),
    IndexField<PT, &TCfgPTRec::CulLinSectProf>("ColorBoxPT_CulLinSectProf", 2, 9, 256,
                                               "Culoarea liniei de sectiune"),
    AtMostChars(LineTypeChars, TextField<PT, &TCfgPTRec::TipLinPlan>(
                                   "EditPT_TipLinSectPlan", 2, 9, CfgTextRule::FieldSafe,
                                   "Tipul de linie pentru marcajul sectiunii in plan")),
    AtMostChars(LineTypeChars, TextField<PT, &TCfgPTRec::TipLinCnxProf>(
                                   "EditPT_TipLinCnxProf", 2, 9, CfgTextRule::FieldSafe,
                                   "Tip de linie pentru linia de conexare din profil")),
    IndexField<PT, &TCfgPTRec::CulLinCnxProf>("ColorBoxPT_CulLinCnxProf", 2, 9, 256,
                                              "Culoarea liniei de conexare"),
    FontField<PT, &TCfgPTRec::FontEti>("ComboBoxPT_EtiFont", 2, 9, "Font text etichete"),
    RealField<PT, &TCfgPTRec::HtxtEti>("EditRealPT_EtiHtxt", 2, 9, 0.5, 50, 4, "Inaltime text"),
    RealField<PT, &TCfgPTRec::WtxtEti>("EditRealPT_EtiWtxt", 2, 9, 0.5, 1.5, 8,
                                       "Factor scara longitudinal text"),
    CheckField<PT, &TCfgPTRec::IsDrawKmEti>("CheckBoxPT_EtiDrawKm", 2, 9,
                                            "Deseneaza atribut distanta (kilometraj / mile)"),
    // Sheets, longitudinal first
    {"EditRealPlnCorPrinAreaPL", 3, 11, CfgControlKind::Real, CfgTextRule::None,
     CfgFieldCheck::None, -12.7, 12.7, 4, "Ajustare spatiu de printare, corelare CAD",
     LoadCorArea<PlnPL>, CollectCorArea},
    {"EditRealPlnGrChenPL", 3, 11, CfgControlKind::Real, CfgTextRule::None, CfgFieldCheck::None, 0,
     5, 4, "Grosime chenar", LoadGrChen<PlnPL>, CollectGrChen<PlnPL>},
    {"EditPlnBlocCartusPL", 3, 11, CfgControlKind::Text, CfgTextRule::BlockFile,
     CfgFieldCheck::BlockOptional, 0, 0, 0,
     "Numele blocului ce contine tabelul (cartus) pentru plansa cu profile longitudinale",
     LoadCartusPL, CollectField<PlnPL, &TCfgPlanseRec::BlocCartus>},
    {"UpDownPlnPozInsCartusPL", 3, 11, CfgControlKind::Integer, CfgTextRule::None,
     CfgFieldCheck::None, 0, 7, 0, "Pozitia punctului de insertie a cartusului", LoadPozPL,
     CollectField<PlnPL, &TCfgPlanseRec::PozInsCartus>},
    TextField<PlnPL, &TCfgPlanseRec::AtribNoPage>("EditPlnAtribNoPlanPL", 3, 11,
                                                  CfgTextRule::FieldSafe,
                                                  "Denumire atribut pentru numar plansa"),
    TextField<PlnPL, &TCfgPlanseRec::AtribScLung>("EditPlnAtribScLungPL", 3, 11,
                                                  CfgTextRule::AsTyped,
                                                  "Denumire atribut pentru scara lungimilor"),
    TextField<PlnPL, &TCfgPlanseRec::AtribScCote>("EditPlnAtribScCotePL", 3, 11,
                                                  CfgTextRule::AsTyped,
                                                  "Denumire atribut pentru scara cotelor"),
    RealField<PlnPL, &TCfgPlanseRec::DimXcart>("EditRealPlnDimXcartPL", 3, 11, -1000, 1000, 4,
                                               "Dimensiunea pe X (Est) cartus fata de punctul de "
                                               "insertie"),
    RealField<PlnPL, &TCfgPlanseRec::DimYcart>("EditRealPlnDimYcartPL", 3, 11, -1000, 1000, 4,
                                               "Dimensiunea pe Y (Nord) cartus fata de punctul de "
                                               "insertie"),
    {"EditRealPlnCorPrinAreaPT", 3, 11, CfgControlKind::Real, CfgTextRule::None,
     CfgFieldCheck::None, -12.7, 12.7, 4, "Ajustare spatiu de printare, corelare CAD",
     LoadCorArea<PlnPT>, CollectCorArea},
    {"EditRealPlnGrChenPT", 3, 11, CfgControlKind::Real, CfgTextRule::None, CfgFieldCheck::None, 0,
     5, 4, "Grosime chenar", LoadGrChen<PlnPT>, CollectGrChen<PlnPT>},
    {"EditPlnBlocCartusPT", 3, 11, CfgControlKind::Text, CfgTextRule::BlockFile,
     CfgFieldCheck::BlockOptional, 0, 0, 0,
     "Numele blocului ce contine tabelul (cartus) pentru plansa cu profile transversale",
     LoadCartusPT, CollectField<PlnPT, &TCfgPlanseRec::BlocCartus>},
    {"UpDownPlnPozInsCartusPT", 3, 11, CfgControlKind::Integer, CfgTextRule::None,
     CfgFieldCheck::None, 0, 7, 0, "Pozitia punctului de insertie a cartusului", LoadPozPT,
     CollectField<PlnPT, &TCfgPlanseRec::PozInsCartus>},
    TextField<PlnPT, &TCfgPlanseRec::AtribNoPage>("EditPlnAtribNoPlanPT", 3, 11,
                                                  CfgTextRule::FieldSafe,
                                                  "Denumire atribut pentru numar plansa"),
    TextField<PlnPT, &TCfgPlanseRec::AtribScLung>("EditPlnAtribScLungPT", 3, 11,
                                                  CfgTextRule::AsTyped,
                                                  "Denumire atribut pentru scara lungimilor"),
    TextField<PlnPT, &TCfgPlanseRec::AtribScCote>("EditPlnAtribScCotePT", 3, 11,
                                                  CfgTextRule::AsTyped,
                                                  "Denumire atribut pentru scara cotelor"),
    RealField<PlnPT, &TCfgPlanseRec::DimXcart>("EditRealPlnDimXcartPT", 3, 11, -1000, 1000, 4,
                                               "Dimensiunea pe X (Est) cartus fata de punctul de "
                                               "insertie"),
    RealField<PlnPT, &TCfgPlanseRec::DimYcart>("EditRealPlnDimYcartPT", 3, 11, -1000, 1000, 4,
                                               "Dimensiunea pe Y (Nord) cartus fata de punctul de "
                                               "insertie"),
    // Export codes, then flags
    AtMostChars(CodeChars, TextField<Exp, &TCfgExpDateRec::CodAx>("EditExpDate_CodAxIn", 4, 12,
                                                                  CfgTextRule::FieldSafe,
                                                                  "Codul punctului de ax")),
    AtMostChars(CodeChars, TextField<Exp, &TCfgExpDateRec::CodAxTrad>(
                               "EditExpDate_CodAxOut", 4, 12, CfgTextRule::FieldSafe,
                               "Codul corespondent in SDRMAP")),
    AtMostChars(CodeChars, TextField<Exp, &TCfgExpDateRec::CodMgDrStg>(
                               "EditExpDate_CodMgStgIn", 4, 12, CfgTextRule::FieldSafe,
                               "Codul punctelor pentru margine drum stanga")),
    AtMostChars(CodeChars, TextField<Exp, &TCfgExpDateRec::CodMgDrStgTrad>(
                               "EditExpDate_CodMgStgOut", 4, 12, CfgTextRule::FieldSafe,
                               "Codul corespondent in SDRMAP")),
    AtMostChars(CodeChars, TextField<Exp, &TCfgExpDateRec::CodMgDrDre>(
                               "EditExpDate_CodMgDreIn", 4, 12, CfgTextRule::FieldSafe,
                               "Codul punctelor pentru margine drum dreapta")),
    AtMostChars(CodeChars, TextField<Exp, &TCfgExpDateRec::CodMgDrDreTrad>(
                               "EditExpDate_CodMgDreOut", 4, 12, CfgTextRule::FieldSafe,
                               "Codul corespondent in SDRMAP")),
    CheckField<Exp, &TCfgExpDateRec::AddCapTab>("CheckBoxExpDate_AddCapTab", 4, 12,
                                                "Adauga capul de tabel"),
    CheckField<Exp, &TCfgExpDateRec::AddColCode>("CheckBoxExpDate_AddColCode", 4, 12,
                                                 "Adauga coloana cu codul punctului"),
    CheckField<Exp, &TCfgExpDateRec::AddKmToNr>(
        "CheckBoxExpDate_AddKmToNr", 4, 12,
        "Adauga kilometrajul la numarul profilului transversal"),
    CheckField<Exp, &TCfgExpDateRec::AddEmptyRow>("CheckBoxExpDate_AddEmptyRow", 4, 12,
                                                  "Adauga randuri goale intre profile"),
    CheckField<Exp, &TCfgExpDateRec::MergeColNr>(
        "CheckBoxExpDate_MergeColNr", 4, 12, "Uneste rubricile din coloana cu numarul profilului"),
    CheckField<Exp, &TCfgExpDateRec::SortSelProf>("CheckBoxExpDate_SortSelProf", 4, 12,
                                                  "Sorteaza crescator profilele selectate"),
    // Files
    TextField<Files, &TCfgFileRec::DFrtb>("EditFis_Rtb", 5, 13, CfgTextRule::Trimmed,
                                          "Fisier denumiri rubrici tabele profile",
                                          CfgFieldCheck::BandTableFile),
    TextField<Files, &TCfgFileRec::DFcod>("EditFis_Cod", 5, 13, CfgTextRule::Trimmed,
                                          "Fisier interpretare coduri puncte",
                                          CfgFieldCheck::CodeFile),
    TextField<Files, &TCfgFileRec::DFlay>("EditFis_Lay", 5, 13, CfgTextRule::Trimmed,
                                          "Fisier layer-e", CfgFieldCheck::LayerFile),
    TextField<Files, &TCfgFileRec::DFlin>("EditFis_Lin", 5, 13, CfgTextRule::Trimmed,
                                          "Fisier linii AutoCad", CfgFieldCheck::LinetypeFile),
    IndexField<Plan, &TCfgPlanRec::tipnez>("RadioGroupFis_OrdCoo", 5, 13, 2,
                                           "Ordinea coordonatelor din fisier"),
    {"EditChCsv", 5, 13, CfgControlKind::Text, CfgTextRule::AsTyped, CfgFieldCheck::None, 0, 0, 0,
     "Caracterul de despartire a campurilor", LoadChCsv, CollectChCsv, false, 1},
    // Units
    IntField<Units, &TCfgUnitsRec::NrZecCoo>("SpinEditUM_NrZecCoo", 6, 14, 0, 8,
                                             "Numar zecimale coordonate"),
    IntField<Units, &TCfgUnitsRec::NrZecCote>("SpinEditUM_NrZecCote", 6, 14, 0, 8,
                                              "Numar zecimale cote"),
    IntField<Units, &TCfgUnitsRec::NrZecCotaPart>(
        "SpinEditUM_NrZecCotaRef", 6, 14, 0, 5,
        "Numar zecimale pentru care se calculeaza cota de "
        "referinta ca parte intreaga"),
    TextField<Units, &TCfgUnitsRec::DenM>("EditUM_DenM", 6, 14, CfgTextRule::Trimmed,
                                          "Unitate de masura pentru distante"),
    IntField<Units, &TCfgUnitsRec::NrZecM>("SpinEditUM_NrZecM", 6, 14, 0, 8,
                                           "Numar zecimale distante"),
    IntField<Units, &TCfgUnitsRec::NrCharM>("SpinEditUM_NrCharM", 6, 14, 2, 10,
                                            "Numar total caractere"),
    TextField<Units, &TCfgUnitsRec::DenKm>("EditUM_DenKm", 6, 14, CfgTextRule::Trimmed,
                                           "Denumire unitate de masura"),
    ExcludingMin(RealField<Units, &TCfgUnitsRec::FactKmToM>("EditRealUM_FactKmToM", 6, 14, 1, Huge,
                                                            8, "Factor de transformare la UM")),
    CheckField<Units, &TCfgUnitsRec::IsUseHm>("CheckBoxUM_UseHm", 6, 14,
                                              "Utilizeaza subdiviziuni pentru Km (Mila)"),
    TextField<Units, &TCfgUnitsRec::DenHm>("EditUM_DenHm", 6, 14, CfgTextRule::Trimmed,
                                           "Denumire unitate de masura subdiviziune"),
    ExcludingMin({"EditRealUM_FactHmToM", 6, 14, CfgControlKind::Real, CfgTextRule::None,
                  CfgFieldCheck::None, 1, Huge, 8, "Factor de transformare la UM",
                  LoadField<Units, &TCfgUnitsRec::FactHmToM>, CollectFactHm}),
    IndexField<Units, &TCfgUnitsRec::ScaleTipUM>("ComboBoxUM_ScaleTipUM", 6, 14, 4,
                                                 "Unitatea factorului de scalare"),
    {"EditRealUM_FactScaleDist", 6, 14, CfgControlKind::Real, CfgTextRule::None,
     CfgFieldCheck::ScaleFactorAsked, -100000, 100000, 16,
     "Factor de scalare a distantelor utilizat pentru a elimina deformatia sistemului de "
     "proiectie",
     LoadScaleFactor, CollectScaleFactor},
    IndexField<Units, &TCfgUnitsRec::TipDecliv>("ComboBoxUM_TipDecliv", 6, 14, 2,
                                                "Unitatea de masura a declivitatilor"),
    IntField<Units, &TCfgUnitsRec::NrZecDecliv>("SpinEditUM_NrZecDecliv", 6, 14, 0, 8,
                                                "Numar zecimale declivitati"),
};

} // namespace

// The span looks straight into the static table, so it stays valid for the whole run of the
// program and nothing has to be released. Callers that collect values should go through it from
// front to back, since later entries may build on fields stored by earlier ones.
std::span<const CfgFieldBinding> CfgFieldTable() {
    return FieldTable;
}

// Finds an entry by the exact name of its control, letter case included, with a search from the
// front. The result is null for a name the table does not have, so callers must test it before
// use.
const CfgFieldBinding* FindCfgField(std::string_view control) {
    const auto it =
        std::find_if(std::begin(FieldTable), std::end(FieldTable),
                     [control](const CfgFieldBinding& b) { return b.control == control; });
    // The pointer leads into the static table: it stays valid and must not be deleted.
    return it == std::end(FieldTable) ? nullptr : &*it;
}

// Gives the number an edit starts from: the field's value in the default configuration, brought
// into the limits of its entry. It is meant for numeric controls; a text or font entry has 0 for
// both limits, so its result is 0.
double CfgEditInitialValue(const CfgFieldBinding& field, const TProfCfgFile& defaults) {
    // The common start of the name covers the correction edits of both sheets. They are answered
    // before the load function is called, with 1.778 mm, which lies well inside their limits of
    // -12.7 to 12.7.
    if (field.control.starts_with("EditRealPlnCorPrinArea"))
        return PrintAreaCorrectionInitial;
    // A default outside the limits is moved to the nearer one: a text height of 0.2 in a field
    // that runs from 0.5 to 50 starts at 0.5. The clamp requires the minimum not to exceed the
    // maximum, a condition that new entries in the table must keep.
    return std::clamp(field.load(defaults).toDouble(), field.min, field.max);
}

// Builds the full set of control values from a configuration without changing it. Values come from
// the load functions, so a few of them are derived and not copied, such as the example title
// blocks or the scale factor in its shown unit.
TCfgControlValues CfgToControlValues(const TProfCfgFile& cfg) {
    TCfgControlValues values;
    for (const CfgFieldBinding& field : FieldTable) {
        QVariant value = field.load(cfg);
        // Only plain texts are treated here. Numbers are passed on without being checked against
        // their limits, and fonts and lists stay as their load functions return them.
        if (field.kind == CfgControlKind::Text) {
            const QString text = value.toString();
            // Trimming comes before cutting, so leading blanks do not use up the permitted length.
            // The fuller rules are not applied at this point: a stored block name without an
            // extension is shown without one, and a comma in a field-safe text stays visible.
            value =
                LimitedText(field, field.rule == CfgTextRule::AsTyped ? text : TrimSpaces(text));
        }
        // The length is passed along because a string_view does not promise a closing zero. The
        // control names in the table are plain ASCII, so the Latin-1 conversion reproduces them
        // exactly, and this text is the key under which a value is looked up later.
        values.insert(QString::fromLatin1(field.control.data(), qsizetype(field.control.size())),
                      value);
    }
    return values;
}

// Makes a text fit for a place where a comma would separate fields: commas become underscores, and
// outer blanks are dropped. "ax, drum " becomes "ax_ drum"; blanks inside the text remain.
QString FieldSafeText(const QString& text) {
    QString safe = text;
    safe.replace(u',', u'_');
    return TrimSpaces(safe);
}

// Replaces the extension of a file name, or appends one if there is none. The extension argument
// must bring its own dot, as ".dwg" does in BlockFileName.
QString WithExtension(const QString& name, QLatin1StringView extension) {
    // The extension is what follows the last '.' of the file's own name.
    const qsizetype dot = name.lastIndexOf(u'.');
    // Both kinds of slash count as the end of the folder part, and the later one decides. When
    // neither occurs the result is -1, which still compares correctly with the position of a dot.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    // A dot before the last slash belongs to a folder and is left alone: "plan.v2/cart" becomes
    // "plan.v2/cart.dwg", while "cart.old" becomes "cart.dwg". With neither dot nor slash both
    // positions are -1, the comparison is false and the extension is appended to the whole name.
    return (dot > slash ? name.left(dot) : name) + extension;
}

// Turns what was typed for a block into the name of a drawing file. The name is only formed here;
// whether such a file exists is not looked at.
QString BlockFileName(const QString& text) {
    const QString name = TrimSpaces(text);
    // An empty name is returned as it is, since adding the extension would turn "no block" into a
    // file called ".dwg". A name that already has the extension keeps its own spelling, so
    // "CART.DWG" is not rewritten.
    if (name.isEmpty() ||
        QFileInfo(name).suffix().compare(QLatin1String("dwg"), Qt::CaseInsensitive) == 0)
        return name;
    // Any other extension is replaced and not extended: "cart.dxf" gives "cart.dwg".
    return WithExtension(name, QLatin1StringView(".dwg"));
}

// Cuts a text to the number of characters its entry allows. It expects a text that has already
// been trimmed where the rule asks for it, because a text within the limit is returned untouched,
// blanks included.
QString LimitedText(const CfgFieldBinding& field, const QString& text) {
    // Zero, the value for entries without AtMostChars, means unlimited.
    if (field.maxChars <= 0)
        return text;
    // Comparing the sizes afterwards tells whether anything was cut. With a limit of 20, a text
    // whose 20th character is a blank is cut there and then trimmed to 19; under the AsTyped rule
    // the blank stays, as it may be the very character that was meant.
    const QString first = FirstCharacters(text, field.maxChars);
    // A cut that ends in blanks drops them, as the trimmed text it was cut from.
    return first.size() == text.size() || field.rule == CfgTextRule::AsTyped ? first
                                                                             : TrimSpaces(first);
}

// Applies the text rule of an entry to a text. It does not apply the length limit, which needs the
// binding and is the task of LimitedText. A rule that lengthens the text, such as BlockFile, can
// therefore change its size after a cut.
QString ApplyTextRule(CfgTextRule rule, const QString& text) {
    switch (rule) {
    case CfgTextRule::Trimmed:
        return TrimSpaces(text);
    case CfgTextRule::FieldSafe:
        return FieldSafeText(text);
    case CfgTextRule::BlockFile:
        return BlockFileName(text);
    // These two rules leave the text alone. They are listed by name and there is no default
    // branch, so a compiler that checks switches can point out a newly added rule that is not
    // handled here.
    case CfgTextRule::None:
    case CfgTextRule::AsTyped:
        break;
    }
    return text;
}

// Packs a list into one text with ';' between the items, in the form SplitDelimitedItems takes
// apart again. Items A, "B C" and D;E become A;"B C";"D;E", where the second and third need quotes
// and the first does not.
QString JoinDelimitedItems(const QStringList& items) {
    QStringList parts;
    for (const QString& item : items) {
        // A semicolon or a quote inside an item has to be protected, or splitting would break the
        // item or lose the quote. Items with a blank are quoted as well, although
        // SplitDelimitedItems would keep a bare blank.
        if (item.contains(u' ') || item.contains(u'"') || item.contains(u';')) {
            QString quoted = item;
            // Inner quotes are doubled before the outer ones are added; the other way round the
            // outer quotes would be doubled too. The item 5" pipe is written as "5"" pipe".
            quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            parts << u'"' + quoted + u'"';
        } else {
            parts << item;
        }
    }
    // An empty last item is kept by the ';' that ends it: SplitDelimitedItems
    // takes a final ';' as the end of the last item.
    QString text = parts.join(u';');
    // The case of a single empty item shows why this is needed: joined alone it gives an empty
    // text, which would be read back as no items at all. With the added ';' it is read back as one
    // empty item, and a list of A and an empty item is written as A;; for the same reason.
    if (!items.isEmpty() && items.last().isEmpty())
        text += u';';
    return text;
}

// Takes a delimited text apart, character by character, with one flag that says whether the
// position is inside quotes. It accepts every text and reports no errors, so a hand-edited value
// also gives some list.
QStringList SplitDelimitedItems(const QString& text) {
    QStringList items;
    // Without this early return the last step would add an empty item, because an empty text does
    // not end in ';'. An empty list must come back empty.
    if (text.isEmpty())
        return items;
    QString item;
    // Quotes may open anywhere in an item, not just at its start, and may be left open at the end.
    // In that case the rest of the text belongs to the last item: A;"B;C gives the items A and
    // B;C.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes stands for one quote character. The length is tested
            // first so that the look at the next character cannot run past the end, and this case
            // must come before the single quote, which would otherwise close the item too early.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                item += u'"';
                // Steps over the second quote of the pair; the loop would otherwise take it as the
                // closing one.
                ++i;
            } else if (c == u'"') {
                // A closing quote ends only the quoted stretch, not the item. Characters up to the
                // next ';' are still added to it.
                quoted = false;
            } else {
                item += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            // The item is added even when it is empty, so two semicolons in a row keep an empty
            // item between them and the positions of the others do not shift.
            items << item;
            item.clear();
        } else {
            // Blanks outside quotes are part of the item and are not trimmed: "A ; B" gives "A "
            // and " B".
            item += c;
        }
    }
    // A final ';' ends the last item and adds no empty one.
    if (!item.isEmpty() || !text.endsWith(u';'))
        items << item;
    return items;
}

namespace {

// Shown units per unit of (factor - 1) of the kinds after the plain factor.
constexpr double ScaleKindUnits[] = {1, 1000000, 100000, 5280};

} // namespace

// Converts the stored factor, a multiplier close to 1, to the number shown for the given kind.
// Kinds 1 to 3 show the deviation from 1 in units of ScaleKindUnits, so a factor of exactly 1
// appears as 0 there. The factor 1.00025 shows as 250 with kind 1 and as 25 with kind 2.
double ScaleFactorShown(double factor, int kind) {
    // Kind 0 and any value outside the list show the factor itself, which also keeps the index
    // below within the four entries of ScaleKindUnits. A further kind needs a new entry there, a
    // higher bound in both conversion functions and a larger count in the entry of
    // ComboBoxUM_ScaleTipUM.
    if (kind <= 0 || kind > 3)
        return factor;
    // The factor holds 16 decimals; below them lies the noise of its binary
    // form, which the larger units would show (0.5279999999999 for 0.528).
    const double deviation = factor - 1;
    // For 1.0001 the subtraction leaves slightly less than 0.0001; times 1e16 that rounds to
    // 1000000000000, and dividing gives 0.0001, which kind 3 shows as 0.528. Deviations of 1 or
    // more are left unrounded, as multiplying them by 1e16 goes beyond the whole numbers a double
    // can tell apart.
    const double kept = std::abs(deviation) < 1 ? std::round(deviation * 1e16) / 1e16 : deviation;
    return kept * ScaleKindUnits[kind];
}

// The inverse of ScaleFactorShown, for the same kinds and with the same treatment of unknown ones.
// Both functions must be given the same kind, or the number changes its meaning on the way back.
double ScaleFactorFromShown(double shown, int kind) {
    if (kind <= 0 || kind > 3)
        return shown;
    // Dividing first and adding 1 afterwards undoes the two steps of the display in reverse order:
    // 0.528 with kind 3 is 0.0001 and gives 1.0001. A shown 0 gives the factor 1, and a negative
    // number gives a factor below 1, such as 0.9999 for -100 with kind 1.
    return shown / ScaleKindUnits[kind] + 1;
}
