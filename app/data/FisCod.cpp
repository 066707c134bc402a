/*
 * Parses code lines into a list of entries with two hash indexes beside it, and answers code texts
 * from them. Read, which Load wraps, and LoadCodBytes empty the table before handing lines to
 * LoadCodLines, because that method appends to what is there. TradCod and GetCodSymbol cut their
 * text with SplitCodes and look up the pieces through FindCode or FindSymbol. The indexes hold
 * positions in FCodes, so entries must not be reordered or removed without rebuilding them.
 */
#include "FisCod.h"

#include "AsciiCase.h"
#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FileReadError.h"
#include "FisUtil.h"

#include <limits>
#include <optional>

namespace {

constexpr int MaxDegree = 9;
// A block or shape scale below this is taken as no scale, that is 1.
constexpr double SmallestScale = 1e-8;

int CodKindFromText(const QString& text) {
    const QString kind = AsciiUpperCase(text);
    if (kind == u"BLK")
        return CodKindBlock;
    if (kind == u"SHP")
        return CodKindShape;
    if (kind == u"LIN")
        return CodKindLinetype;
    if (kind == u"INFO")
        return CodKindInfo;
    return CodKindNone;
}

// Linetypes are left out, so they get no default scale and no place in FFirstSymbol.
bool HasSymbol(int kind) {
    return kind == CodKindBlock || kind == CodKindShape || kind == CodKindInfo;
}

// The entry of a code line, or nothing when the line does not count.
std::optional<CodRec> CodRecFromLine(const QString& line) {
    QString degree, kind, scale;
    CodRec cod;
    SplitText6(line, u'=', cod.CodCod, cod.CodTrad, degree, kind, cod.CodDen, scale);
    if (cod.CodCod.isEmpty() || cod.CodTrad.isEmpty())
        return std::nullopt;
    // 0 lies outside 1 ... 9 and marks a missing degree, which LoadCodLines fills in after the
    // last line.
    cod.CodGrad = TextToIntRange(degree, 1, MaxDegree, 0);
    cod.CodTip = CodKindFromText(kind);
    cod.CodScara = TextToRealRange(scale, 0, std::numeric_limits<double>::max(), 0);
    if (HasSymbol(cod.CodTip) && cod.CodScara < SmallestScale)
        cod.CodScara = 1;
    return cod;
}

} // namespace

int MaxLenCod = 0;
int MaxLenDP = 0;
int NrCifXY = 0;
int NrCifZ = 0;

TCodFileResult TCodTable::Load(const QString& fileName) {
    const FileReadResult result = Read(fileName);
    // Read gives an unreadable file the code of a missing one, so the status must be tested before
    // the code is returned.
    if (result.status == FileReadStatus::Unreadable)
        throw FileReadError(fileName);
    return TCodFileResult(result.code);
}

FileReadResult TCodTable::Read(const QString& fileName) {
    *this = TCodTable();
    // The default result has status Read and code 0, which Load passes on as Loaded.
    if (fileName.isEmpty())
        return {};
    if (!FileExistsEx(fileName))
        return {FileReadStatus::NoFile, CodFileMissing, QStringLiteral("No file %1").arg(fileName),
                0};
    QStringList lines;
    if (!LoadListFromFile(fileName, &lines))
        return FileReadResult::unreadable(fileName, CodFileMissing);
    if (LoadCodLines(lines) == TCodFileResult::WithoutCodes)
        return {FileReadStatus::BadContent, CodFileWithoutCodes,
                QStringLiteral("No code line in %1").arg(fileName), 0};
    return {};
}

TCodFileResult TCodTable::LoadCodBytes(QByteArrayView bytes) {
    *this = TCodTable();
    return LoadCodLines(TextLinesFromBytes(bytes));
}

TCodFileResult TCodTable::LoadCodLines(const QStringList& lines) {
    for (const QString& text : lines) {
        // Counts accepted entries, so comments and skipped lines do not use up the limit.
        if (FCodes.size() >= MaxCodes)
            break;
        const QString line = TrimSpaces(text);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const std::optional<CodRec> cod = CodRecFromLine(line);
        if (!cod)
            continue;
        FCodGradMax = qMax(FCodGradMax, cod->CodGrad);
        const int index = int(FCodes.size());
        if (!FFirstCode.contains(cod->CodCod))
            FFirstCode.insert(cod->CodCod, index);
        // A code listed first as LIN and again as BLK is translated by its first entry but drawn
        // by its second.
        if (HasSymbol(cod->CodTip) && !FFirstSymbol.contains(cod->CodCod))
            FFirstSymbol.insert(cod->CodCod, index);
        FCodes.append(*cod);
    }
    // The highest degree is known only now: degrees 2, none and 5 become 2, 5 and 5; with no
    // degree at all every entry gets 1.
    for (CodRec& cod : FCodes) {
        if (cod.CodGrad == 0)
            cod.CodGrad = FCodGradMax;
    }
    return FCodes.isEmpty() ? TCodFileResult::WithoutCodes : TCodFileResult::Loaded;
}

// The pointer leads into FCodes and must not be kept across another load.
const CodRec* TCodTable::FindCode(const QString& code) const {
    const auto found = FFirstCode.constFind(code);
    return found == FFirstCode.cend() ? nullptr : &FCodes[*found];
}

const CodRec* TCodTable::FindSymbol(const QString& code) const {
    const auto found = FFirstSymbol.constFind(code);
    return found == FFirstSymbol.cend() ? nullptr : &FCodes[*found];
}

void TCodTable::TradCod(const QString& codeText, QString& translated, int& degree) const {
    const QString text = NormalizeCodeSeparators(TrimCodeText(codeText));
    translated = text;
    degree = FCodGradMax;
    QStringList codes;
    if (FCodes.isEmpty() || text.isEmpty() || SplitCodes(text, codes) == 0)
        return;
    QString result;
    for (qsizetype p = 0; p < codes.size(); ++p) {
        // Only a cleared INFO value is empty here, since SplitCodes drops empty pieces.
        if (codes[p].isEmpty())
            continue;
        const CodRec* cod = FindCode(codes[p]);
        if (!cod) {
            result += u'-' + codes[p];
            continue;
        }
        result += u'-' + cod->CodTrad;
        degree = qMin(degree, cod->CodGrad);
        // The code after an INFO code is the value of its block.
        if (cod->CodTip == CodKindInfo && p + 1 < codes.size())
            codes[p + 1].clear();
    }
    result = TrimSpaces(result);
    // Every piece was added with a dash before it, so "-T1-B3" becomes "T1-B3". Translations made
    // only of dashes leave nothing, and the normalised text set at the start stays.
    qsizetype dashes = 0;
    while (dashes < result.size() && result[dashes] == u'-')
        ++dashes;
    result.remove(0, dashes);
    if (!result.isEmpty())
        translated = result;
}

void TCodTable::GetCodSymbol(const QString& codeText, QString& blockName, QString& shapeName,
                             QString& infoValue, double& scale) const {
    blockName.clear();
    shapeName.clear();
    infoValue.clear();
    scale = 1;
    QStringList codes;
    if (FCodes.isEmpty() || SplitCodes(codeText, codes) == 0)
        return;
    for (qsizetype p = 0; p < codes.size(); ++p) {
        const CodRec* cod = FindSymbol(codes[p]);
        if (!cod)
            continue;
        if (cod->CodTip == CodKindShape)
            shapeName = cod->CodDen;
        else
            blockName = cod->CodDen;
        scale = cod->CodScara;
        // An INFO code at the end of the text leaves the value empty.
        if (cod->CodTip == CodKindInfo && p + 1 < codes.size())
            infoValue = codes[p + 1];
        return;
    }
}
