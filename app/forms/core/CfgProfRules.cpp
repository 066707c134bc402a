/*
 * Moves the option controls' values into a configuration, checking files and lists on the way, and
 * answers the form's smaller questions of pages, captions, items and widths. ReadControlsToCfg
 * starts one Collection, whose run goes step by step: each field bound to the step is tidied,
 * stored and checked, then afterStep tests what needs several fields at once. A failing check
 * fills the shared result and returns false, which ends the run. The duplicate finders work on
 * lists of keys that the code and band readers prepare, one key per row, so that a key's position
 * names its row.
 */
#include "CfgProfRules.h"

#include <FctStrEdit.h>
#include <FctStrNumbers.h>
#include <FisCod.h>
#include <FisLay.h>
#include <FisRtb.h>
#include <FontLst.h>
#include <FontMeasure.h>
#include <MulDiv.h>
#include <ProfCfgFile.h>

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

// The position in this table is the page number: the checks below name pages 0, 1, 2 and 6 by it,
// so a page that moves needs those numbers changed too.
constexpr std::array<TCfgProfPage, CfgProfPageCount> Pages{{
    {"General", "cfgGeneralTab"},
    {"Profile longitudinale", "cfgLongProfileTab"},
    {"Profile transversale", "cfgCrossProfileTab"},
    {"Planse", "cfgPagesTab"},
    {"Export date", "cfgExportTab"},
    {"Fisiere", "cfgFilesTab"},
    {"Unitati", "cfgUnitsTab"},
}};

constexpr LangTextLine CfgProfLines[] = {
    {191, "FormCfgProf", LangTextTarget::Caption},
    {192, "CategoryButtonsOptItem0", LangTextTarget::Caption},
    {193, "CategoryButtonsOptItem1", LangTextTarget::Caption},
    {194, "CategoryButtonsOptItem2", LangTextTarget::Caption},
    {195, "CategoryButtonsOptItem3", LangTextTarget::Caption},
    {196, "CategoryButtonsOptItem4", LangTextTarget::Caption},
    {197, "CategoryButtonsOptItem5", LangTextTarget::Caption},
    {198, "CategoryButtonsOptItem6", LangTextTarget::Caption},
    // The grids' and the omitted codes' toolbars share the hints of adding,
    // deleting and moving rows.
    {410, "ToolButtonLstMJoin_Add", LangTextTarget::Hint},
    {411, "ToolButtonLstMJoin_Del", LangTextTarget::Hint},
    {412, "ToolButtonLstMJoin_Up", LangTextTarget::Hint},
    {413, "ToolButtonLstMJoin_Down", LangTextTarget::Hint},
    {410, "ToolButtonPL_SelRubAdd", LangTextTarget::Hint},
    {411, "ToolButtonPL_SelRubDel", LangTextTarget::Hint},
    {412, "ToolButtonPL_SelRubUp", LangTextTarget::Hint},
    {413, "ToolButtonPL_SelRubDown", LangTextTarget::Hint},
    {410, "ToolButtonPT_SelRubAdd", LangTextTarget::Hint},
    {411, "ToolButtonPT_SelRubDel", LangTextTarget::Hint},
    {412, "ToolButtonPT_SelRubUp", LangTextTarget::Hint},
    {413, "ToolButtonPT_SelRubDown", LangTextTarget::Hint},
    {410, "ToolButtonPlanLstCod_Add", LangTextTarget::Hint},
    {411, "ToolButtonPlanLstCod_Del", LangTextTarget::Hint},
    {412, "ToolButtonPlanLstCod_Up", LangTextTarget::Hint},
    {413, "ToolButtonPlanLstCod_Down", LangTextTarget::Hint},
    // The band grids' menu.
    {122, "Find1", LangTextTarget::Caption},
    {123, "FindNext1", LangTextTarget::Caption},
    {124, "Replace1", LangTextTarget::Caption},
    {132, "Cut1", LangTextTarget::Caption},
    {133, "Copy1", LangTextTarget::Caption},
    {134, "Paste1", LangTextTarget::Caption},
    {135, "Delete1", LangTextTarget::Caption},
    {136, "Selectall1", LangTextTarget::Caption},
    // The sheets' printer information, in the words of the arrangement form.
    {312, "LabelPlnNamePrinterPL", LangTextTarget::Caption},
    {314, "LabelPlnOrPagPL", LangTextTarget::Caption},
    {315, "LabelPlnDimPagPL", LangTextTarget::Caption},
    {316, "LabelPlnPrintAreaPL", LangTextTarget::Caption},
    {312, "LabelPlnNamePrinterPT", LangTextTarget::Caption},
    {314, "LabelPlnOrPagPT", LangTextTarget::Caption},
    {315, "LabelPlnDimPagPT", LangTextTarget::Caption},
    {316, "LabelPlnPrintAreaPT", LangTextTarget::Caption},
};

// The extension of a file name, with its '.', compared without case.
bool HasExtension(const QString& name, const char* extension) {
    // suffix() leaves out the '.', so the first character of the extension is skipped, which must
    // therefore be a '.': "bands.RTB" gives "RTB" and matches ".rtb".
    return QFileInfo(name).suffix().compare(QLatin1String(extension + 1), Qt::CaseInsensitive) ==
               0 &&
           name.contains(u'.');
}

// One collection run: the steps' shared state and their failure.
class Collection {
public:
    // Only references are kept, so the arguments must outlive the run. Ports must be set, as it is
    // dereferenced here; NoShow must be set as well, for the questions read it without a test.
    Collection(TCfgControlValues& values, TProfCfgFile& cfg, const TCfgCollectContext& context)
        : values_(values), cfg_(cfg), context_(context), ports_(*context.Ports) {}

    // The whole field table is scanned once per step, so its order matters only among fields of
    // the same step, and a field whose step lies outside 1 to 14 is not collected.
    TCfgCheckResult run() {
        // Step 1: page units per ground unit from the unit system chosen.
        const int system = value("RadioGroupUnitatiTip").toInt();
        // System 1 is feet with inches, 12 to the foot; any other value counts as metres with
        // millimetres, 1000 to the metre. The factor lives outside this class and keeps its new
        // value even when a later check fails.
        FactRedLaScPl = system == 1 ? 12 : 1000;
        for (int step = 1; step <= 14; ++step) {
            for (const CfgFieldBinding& field : CfgFieldTable())
                if (field.step == step && !collect(field))
                    return result_;
            if (!afterStep(step))
                return result_;
        }
        return result_;
    }

private:
    QVariant value(std::string_view control) const { return values_.value(name(control)); }
    // A string_view need not end in a zero, hence the explicit size.
    static QString name(std::string_view control) {
        return QString::fromLatin1(control.data(), qsizetype(control.size()));
    }
    // Shows nothing itself. It returns false so that a check can record its failure and end in one
    // statement.
    bool fail(int page, std::string_view control, int message) {
        result_ = {false, page, name(control), message};
        return false;
    }
    // The text goes only to the message box; the result keeps just the number and the place.
    bool failWith(const CfgFieldBinding& field, int message, const QString& text = {}) {
        ports_.ShowErr(message, text);
        return fail(field.page, field.control, message);
    }
    // isFile() rather than exists(), so that a folder of that name does not pass.
    bool exists(const QString& file) const {
        return QFileInfo(ResolveInProgramFolder(context_.ProgramFolder, file)).isFile();
    }
    bool blockExists(const QString& file) const {
        return BlockFileExists(ResolveInProgramFolder(context_.ProgramFolder, file));
    }

    // The order matters: the text is tidied, completed, stored, and only then checked for what it
    // names. A value that fails the last check is thus already in the configuration.
    bool collect(const CfgFieldBinding& field) {
        QVariant raw = values_.value(name(field.control));
        // Only text fields pass through a rule; LimitedText gets the text as the rule left it.
        // Other kinds go on unchanged.
        if (field.kind == CfgControlKind::Text)
            raw = LimitedText(field, ApplyTextRule(field.rule, raw.toString()));
        if (!checkBefore(field, raw))
            return false;
        // Stored before checkAfter because askScaleFactor reads the factor back from the
        // configuration, not from the control.
        field.collect(cfg_, raw);
        return checkAfter(field, raw.toString());
    }

    // Checks that complete the text first, so that the edit shows the
    // completed name even when the check then fails.
    bool checkBefore(const CfgFieldBinding& field, QVariant& raw) {
        QString text = raw.toString();
        switch (field.check) {
        // An empty name is not completed, since checkAfter has to recognise it: no code file is
        // accepted, while no layer file gives message 107.
        case CfgFieldCheck::CodeFile:
            if (!text.isEmpty())
                text = WithExtension(text, QLatin1StringView(".cod"));
            break;
        case CfgFieldCheck::LayerFile:
            if (!text.isEmpty())
                text = WithExtension(text, QLatin1StringView(".lay"));
            break;
        // Block names get no extension, but leave the switch so that their tidied text is written
        // back to the controls' values. The default cases return before that and leave those
        // values alone.
        case CfgFieldCheck::BlockRequired:
        case CfgFieldCheck::BlockOptional:
            break;
        default:
            return true;
        }
        raw = text;
        values_.insert(name(field.control), text);
        return true;
    }

    bool checkAfter(const CfgFieldBinding& field, const QString& text) {
        switch (field.check) {
        case CfgFieldCheck::None:
            return true;
        case CfgFieldCheck::BlockRequired:
            if (text.isEmpty())
                return failWith(field, 101);
            // failWith returns false, so the right side both shows the message and makes the whole
            // expression fail; it runs only when the file is not there.
            return blockExists(text) || failWith(field, 102, text);
        case CfgFieldCheck::BlockOptional:
            return text.isEmpty() || blockExists(text) || failWith(field, 102, text);
        case CfgFieldCheck::BandTableFile:
            if (text.isEmpty())
                return failWith(field, 104);
            if (!HasExtension(text, ".rtb"))
                return failWith(field, 103, QStringLiteral(".rtb"));
            if (!exists(text))
                return failWith(field, 104);
            // A nonzero result only brings up notice 705; the collection goes on with this file.
            if (TestRubFileFormat(ResolveInProgramFolder(context_.ProgramFolder, text)))
                ports_.ShowAtent(705);
            return true;
        case CfgFieldCheck::CodeFile: {
            if (text.isEmpty())
                return true;
            // The table is loaded just to learn whether the file can be read and holds codes; it
            // is dropped at the end of this case.
            TCodTable codes;
            int loaded = CodFileMissing;
            try {
                loaded = codes.LoadCodFile(ResolveInProgramFolder(context_.ProgramFolder, text));
            } catch (const std::exception&) {
                // An exception from the loader counts as a missing file and so leads to message
                // 105 instead of leaving the collection.
                loaded = CodFileMissing;
            }
            const int message = CodeFileMessage(loaded);
            return message == 0 || failWith(field, message);
        }
        case CfgFieldCheck::LayerFile:
            if (text.isEmpty() ||
                !LayFileExists(ResolveInProgramFolder(context_.ProgramFolder, text)))
                return failWith(field, 107);
            return true;
        case CfgFieldCheck::LinetypeFile:
            if (text.isEmpty())
                return true;
            // Message 103 carries the expected extension as its text. It is tested before
            // existence, so a wrong kind of file is reported as such whether or not it is there.
            if (!HasExtension(text, ".lin"))
                return failWith(field, 103, QStringLiteral(".lin"));
            return exists(text) || failWith(field, 108);
        case CfgFieldCheck::ScaleFactorAsked:
            return askScaleFactor();
        }
        return true;
    }

    // 902: Cancel fails, No sets the factor to 1, Yes keeps it.
    bool askScaleFactor() {
        TCfgUnitsRec& units = cfg_.CfgUnits;
        // Neighbouring doubles lie more than 1e-16 away from 1, so only a factor of exactly 1
        // passes as no scaling. A set flag also skips the question and keeps the factor.
        if (std::abs(units.FactScaleDist - 1) <= 1e-16 || context_.NoShow->Scara2)
            return true;
        const int answer = ports_.ConfirmOnce(902, QString(), context_.NoShow->Scara2);
        if (answer == 2)
            return fail(6, "ComboBoxUM_ScaleTipUM", 0);
        // Only the configuration takes the 1; the control's value in values_ stays as it was.
        if (answer == 7)
            units.FactScaleDist = 1;
        return true;
    }

    // A duplicate in a list (the two rows): its grid shows both and selects
    // the second, then question 903 or 904 names both; Yes goes on with the
    // list unchanged.
    bool askDuplicate(std::pair<int, int> duplicate, int nr, bool& noShow, int page,
                      std::string_view grid) {
        const auto [first, second] = duplicate;
        // Rows count from 1, so a first row of 0 means that no duplicate was found.
        if (first == 0 || noShow)
            return true;
        ports_.ShowDuplicateRows(page, name(grid), first, second);
        const QString rows = QStringLiteral("%1, %2").arg(first).arg(second);
        // Only Yes (6) goes on; No and Cancel both end the collection at the grid. noShow is a
        // reference to the remembered flag, so a ticked box also silences later calls given the
        // same flag.
        if (ports_.ConfirmOnce(nr, rows, noShow) == 6)
            return true;
        return fail(page, grid, 0);
    }

    // Step 5: the join list from the grid's rows, duplicates named by row.
    bool collectJoinList() {
        // The codes come from the grid's rows where there are any, so that the numbers in the
        // question are grid rows: A, an empty row and A give "1, 3". Otherwise they are positions
        // in the configuration's list.
        QStringList codes;
        if (context_.JoinRows) {
            cfg_.CfgLstJoin = ReadJoinList(*context_.JoinRows);
            codes = JoinRowCodes(*context_.JoinRows);
        } else {
            codes = JoinListCodes(cfg_.CfgLstJoin);
        }
        return askDuplicate(FirstEqualPair(codes), 904, context_.NoShow->DblCod, 0,
                            "XStringGridLstMJoin");
    }

    // Runs once all fields of the step are stored, as these checks read the configuration rather
    // than the controls.
    bool afterStep(int step) {
        TCfgProfNoShow& noShow = *context_.NoShow;
        switch (step) {
        case 5:
            return collectJoinList();
        case 8: {
            // Both parts are searched as one list, so a band found in each of them is a duplicate
            // and the row numbers run on from the first part into the second. The joined text
            // needs a ';' between the parts to keep their bands apart.
            if (!askDuplicate(
                    FirstDuplicate(BandListIndexes(cfg_.CfgRub.LstRubPL1 + cfg_.CfgRub.LstRubPL2)),
                    903, noShow.DblRow, 1, "XStringGridPL_SelRub"))
                return false;
            // The two flags come from no control: they are worked out from the mark font and the
            // mark texts, which must be in the configuration by now. A duplicate answered No or
            // Cancel leaves them as they were.
            TCfgPLRec& pl = cfg_.CfgPL;
            const QString face = TFontLst::GetFontNameFromNameAndFile(pl.FontMark);
            pl.ChgFontStartMark = FontLacksGlyphs(face, pl.TxtStartMark);
            pl.ChgFontEndMark = FontLacksGlyphs(face, pl.TxtEndMark);
            return true;
        }
        case 10:
            // Shares DblRow with step 8, so a box ticked for the longitudinal bands also silences
            // this question.
            return askDuplicate(FirstDuplicate(BandListIndexes(cfg_.CfgRub.LstRubPT)), 903,
                                noShow.DblRow, 2, "XStringGridPT_SelRub");
        default:
            return true;
        }
    }

    TCfgControlValues& values_;
    TProfCfgFile& cfg_;
    const TCfgCollectContext& context_;
    TCfgCheckPorts& ports_;
    TCfgCheckResult result_;
};

} // namespace

const std::array<TCfgProfPage, CfgProfPageCount>& CfgProfPages() {
    return Pages;
}

// The range is tested before the table is read, so -1 for no page is a permitted argument.
QString CfgProfHelpTopic(int page) {
    if (page < 0 || page >= CfgProfPageCount)
        return QStringLiteral("ProfCfg");
    return QString::fromLatin1(Pages[std::size_t(page)].helpTopic);
}

int CfgProfPageOf(int index) {
    return index >= 0 && index < CfgProfPageCount ? index : 0;
}

// The context is const, so a copy takes the stand-by flags when the caller gives none; answers
// remembered in them last for this call only. The copy lives until run() has returned, as
// Collection refers to it.
TCfgCheckResult ReadControlsToCfg(TCfgControlValues& values, TProfCfgFile& cfg,
                                  const TCfgCollectContext& context) {
    TCfgProfNoShow noShow;
    TCfgCollectContext withFlags = context;
    if (!withFlags.NoShow)
        withFlags.NoShow = &noShow;
    return Collection(values, cfg, withFlags).run();
}

QString ResolveInProgramFolder(const QString& programFolder, const QString& name) {
    // An empty name stays empty instead of turning into the folder's own path.
    if (name.isEmpty() || QFileInfo(name).isAbsolute())
        return name;
    return QDir(programFolder).filePath(name);
}

bool BlockFileExists(const QString& path) {
    const QFileInfo file(path);
    if (file.isFile())
        return true;
    if (file.suffix().compare(QLatin1String("dwg"), Qt::CaseInsensitive) != 0)
        return false;
    // Only the suffix is cut off and the '.' stays: "plans/NORTH.DWG" becomes "plans/NORTH.dxf".
    // The new suffix is in lower case, which matters where file names are case-sensitive.
    const QString drawing = path.left(path.size() - file.suffix().size()) + QStringLiteral("dxf");
    return QFileInfo(drawing).isFile();
}

// The outer loop runs over the later row, so the pair whose second row comes first wins: A, B, C,
// B, A gives 2, 4.
std::pair<int, int> FirstDuplicate(const QStringList& keys) {
    for (int second = 1; second < keys.size(); ++second)
        for (int first = 0; first < second; ++first)
            if (!keys[first].isEmpty() && keys[first] == keys[second])
                return {first + 1, second + 1};
    return {0, 0};
}

// Here the outer loop runs over the earlier row, so the first row that has any equal wins: A, B,
// C, B, A gives 1, 5.
std::pair<int, int> FirstEqualPair(const QStringList& keys) {
    for (int first = 0; first < keys.size(); ++first)
        for (int second = first + 1; second < keys.size(); ++second)
            if (!keys[first].isEmpty() && keys[first] == keys[second])
                return {first + 1, second + 1};
    return {0, 0};
}

// Each entry yields a code, even an empty one, so that positions still match the entries; upper
// case makes "ab;x" and "AB;y" equal.
QStringList JoinListCodes(const QStringList& join) {
    QStringList codes;
    for (const QString& entry : join)
        codes << TrimSpaces(entry.section(u';', 0, 0)).toUpper();
    return codes;
}

QStringList JoinRowCodes(const QList<TJoinRow>& rows) {
    QStringList codes;
    for (const TJoinRow& row : rows)
        codes << TrimSpaces(row.Code).toUpper();
    return codes;
}

QStringList BandListIndexes(const QString& bands) {
    // Empty parts are skipped, so a ';' at the end adds no row.
    QStringList indexes;
    // A row without band (index -1 or none) is never a duplicate.
    for (const QString& band : bands.split(u';', Qt::SkipEmptyParts)) {
        // "a,b,c,d,e,7" gives the key "7". A band with fewer than six fields has an empty section
        // here and falls back to -1, which becomes an empty key that still holds its row's place.
        const int index = TextToIntRange(band.section(u',', 5, 5).trimmed(), -1,
                                         std::numeric_limits<int>::max(), -1);
        indexes << (index >= 0 ? QString::number(index) : QString());
    }
    return indexes;
}

int CodeFileMessage(int loaderResult) {
    if (loaderResult == CodFileLoaded)
        return 0;
    return loaderResult == CodFileWithoutCodes ? 106 : 105;
}

int EmptyDefinitionFileMessage(std::string_view editName) {
    if (editName == "EditFis_Rtb")
        return 104;
    // Any name other than the two tested counts as the layer edit.
    return editName == "EditFis_Cod" ? 105 : 107;
}

int CfgProfMinWidth(const TCfgWidthParts& parts) {
    return parts.SplitViewWidth + parts.SplitViewMarginLeft + parts.SplitViewMarginRight +
           parts.SplitterWidth + parts.PageControlBorders + parts.NonClientWidth;
}

bool StyleNameNeedsHint(int nameWidth, int boxWidth, int scrollBarWidth, int ppi) {
    // The name must fit beside the scroll bar and 2 design pixels: at 96 ppi a box of 200 with a
    // bar of 17 leaves 181, so a name 182 wide needs the hint and one of 181 does not.
    return nameWidth > boxWidth - scrollBarWidth - MulDiv(2, ppi, 96);
}

int StyleDropDownWidth(int boxWidth, int ppi) {
    // Only the 164 grows with the density, the 20 is added as it is: at least 184 at 96 ppi and
    // 266 at 144 ppi.
    return std::max(boxWidth, MulDiv(164, ppi, 96) + 20);
}

// An item's position is the control's value, so the order of each list is part of its meaning.
QStringList CfgIndexItems(std::string_view control) {
    // "ByLayer" takes position 0, so that CAD colour n stands at position n.
    if (control.starts_with("ColorBox")) {
        QStringList colours{QStringLiteral("ByLayer")};
        for (int aci = 1; aci <= 255; ++aci)
            colours << AciToText(aci);
        return colours;
    }
    if (control.ends_with("_CapTabLimba"))
        return {QStringLiteral("Language 1"), QStringLiteral("Language 2"),
                QStringLiteral("Language 1 & 2")};
    // run() relies on this order: position 1 selects 12 inches to the foot.
    if (control == "RadioGroupUnitatiTip")
        return {QStringLiteral("Metric: m [mm]"), QStringLiteral("English: feet [inch]")};
    if (control == "RadioGroupFis_OrdCoo")
        return {QStringLiteral("NEZ"), QStringLiteral("ENZ")};
    if (control == "ComboBoxUM_ScaleTipUM")
        return {QStringLiteral("factor"), QStringLiteral("ppm"), QStringLiteral("cm/Km"),
                QStringLiteral("feet/Miles")};
    // 0x2030 is the per mille sign.
    if (control == "ComboBoxUM_TipDecliv")
        return {QStringLiteral("%"), QString(QChar(0x2030))};
    // Every name not matched above gets the three alignments; only the one radio group has a
    // fourth.
    QStringList align{QStringLiteral("La stanga"), QStringLiteral("La dreapta"),
                      QStringLiteral("Centrat")};
    if (control == "RadioGroupPT_OptAranjAlign")
        align << QStringLiteral("Centrat pe punctul de conexiune");
    return align;
}

FormLangTable CfgProfLangTable() {
    return CfgProfLines;
}
