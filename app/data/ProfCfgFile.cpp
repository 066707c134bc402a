/*
 * Gives a configuration its initial values, copies one into another and compares sheets.
 * Construction stores the program folder and then runs InitValCfg, which sets the unit sizes,
 * rebuilds each record and fills in the language texts, the font and the two sheets. The unit
 * sizes and FactRedLaScPl are shared by the whole program, so initialising one object changes them
 * for the others too.
 */
#include "ProfCfgFile.h"

#include "FisUtil.h"
#include "FontLst.h"
#include "LangSharedTexts.h"
#include "ProgramPaths.h"
#include "RealLimits.h"
#include "UnitSizes.h"
#include "UnitSystems.h"

#include <cmath>

double FactRedLaScPl = 1000;

namespace {

// Filled by position from the braces in InitValCfg, so the order of the members must match them;
// swapped numbers would still compile.
struct SheetInit {
    const char* paperName;
    double widthInch, heightInch;
    // A reference, so the text must live until initialSheet has copied it.
    const QString& titleBlock;
    int titleBlockPosition;
    const char* pageAttribute;
    double titleBlockX, titleBlockY;
    const char* lengthScaleAttribute;
    const char* elevationScaleAttribute;
};

// A landscape sheet with the frame of a map plan.
TCfgPlanseRec initialSheet(const SheetInit& init) {
    TCfgPlanseRec sheet;
    sheet.PrnPaperPlansa.Init(puMM, true);
    sheet.PrnPaperPlansa.Orientation = 1;
    sheet.PrnPaperPlansa.PaperName = QString::fromUtf8(init.paperName);
    // Landscape puts the longer side in the width: for "A2 420 x 594 mm", 594 / 25.4 = 23.3858 and
    // 420 / 25.4 = 16.5354.
    sheet.PrnPaperPlansa.WpagInch = init.widthInch;
    sheet.PrnPaperPlansa.HpagInch = init.heightInch;
    sheet.BlocCartus = init.titleBlock;
    sheet.PozInsCartus = init.titleBlockPosition;
    sheet.AtribNoPage = QString::fromUtf8(init.pageAttribute);
    sheet.DimXcart = init.titleBlockX;
    sheet.DimYcart = init.titleBlockY;
    sheet.AtribScLung = QString::fromUtf8(init.lengthScaleAttribute);
    sheet.AtribScCote = QString::fromUtf8(init.elevationScaleAttribute);
    return sheet;
}

bool sameReal(double a, double b) {
    // A difference of exactly RealTol still counts as equal; a NaN equals nothing, itself
    // included.
    return std::fabs(a - b) <= RealTol;
}

} // namespace

bool TCfgPlanseRec::operator==(const TCfgPlanseRec& other) const {
    return PrnPaperPlansa.IsEqualWith(other.PrnPaperPlansa) && BlocCartus == other.BlocCartus &&
           PozInsCartus == other.PozInsCartus && AtribNoPage == other.AtribNoPage &&
           sameReal(DimXcart, other.DimXcart) && sameReal(DimYcart, other.DimYcart) &&
           AtribScLung == other.AtribScLung && AtribScCote == other.AtribScCote;
}

QString DefaultCfgShxFont(const TFontLst& catalogue) {
    static const char* const chain[] = {"ROMANS.SHX", "IC-ROMANS.SHX", "IC-DIM.SHX",
                                        "DIM.SHX",    "IC-TXT.SHX",    "TXT.SHX"};
    if (!catalogue.FontLoaded())
        return QString::fromUtf8(chain[0]);
    // The order is the preference: a catalogue with only "TXT.SHX" and "DIM.SHX" gives "DIM.SHX".
    for (const char* name : chain)
        if (catalogue.FindFont(QString::fromUtf8(name)))
            return QString::fromUtf8(name);
    return QStringLiteral("ROMANS");
}

TProfCfgFile::TProfCfgFile() : FCaleProg(AddPathDelimiter(ProgramPaths::programFolder())) {
    InitValCfg();
}

void TProfCfgFile::InitValCfg() {
    SetUnitSizes(UnitSystemMetric, UnitSystemMetric);
    FactRedLaScPl = 1000;
    const QString shxFont = DefaultCfgShxFont(FontCatalogue());
    const TCfgDefaultTexts& texts = CfgDefaultTexts();

    // Assigning {} discards whatever the record held, so it must come before the texts and fonts
    // set on the same record.
    CfgFile = {};
    CfgRub = {};
    CfgPlan = {};
    CfgPlan.DenBloc = texts.pointBlock;
    CfgPuncte = {};
    CfgPuncte.Font = shxFont;

    CfgPL = {};
    CfgPL.LmbCapTab = texts.captionLanguage;
    CfgPL.NumeProf = texts.nameLong;
    CfgPL.FontDateTab = shxFont;
    CfgPL.DenObjLmb1 = texts.objectNameLang1;
    CfgPL.DenObjLmb2 = texts.objectNameLang2;
    CfgPL.TxtStartMark = texts.startMark;
    CfgPL.TxtEndMark = texts.endMark;

    CfgPT = {};
    CfgPT.LmbCapTab = texts.captionLanguage;
    CfgPT.NumeProf = texts.nameCross;
    CfgPT.FontDateTab = shxFont;
    CfgPT.FontEti = shxFont;

    CfgPlnPL = initialSheet({"A2 420 x 594 mm", 23.3858, 16.5354, texts.titleBlockLong, 2,
                             "NO_PLAN", -60, -180, "SCALE_LENGTH", "SCALE_ELEV"});
    CfgPlnPT = initialSheet({"A3 297 x 420 mm", 16.5354, 11.6929, texts.titleBlockCross, 4, "SHEET",
                             -170, 36, "SCALE", ""});
    CfgExpDate = {};
    CfgUnits = {};
    CfgLstJoin.clear();
}

// Copy assignment is deleted, so a new record must be added here by hand or it keeps its old
// value. The unit sizes and FactRedLaScPl are not adjusted to the copied TipSysUnits.
void TProfCfgFile::CopyFrom(const TProfCfgFile& value) {
    CfgFile = value.CfgFile;
    CfgRub = value.CfgRub;
    CfgPlan = value.CfgPlan;
    CfgPuncte = value.CfgPuncte;
    CfgPL = value.CfgPL;
    CfgPT = value.CfgPT;
    CfgPlnPL = value.CfgPlnPL;
    CfgPlnPT = value.CfgPlnPT;
    CfgExpDate = value.CfgExpDate;
    CfgUnits = value.CfgUnits;
    CfgLstJoin = value.CfgLstJoin;
}
