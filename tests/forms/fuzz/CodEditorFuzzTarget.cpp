// A code file through the code editor: read by the code table, read by the
// editor, written in the editor's layout and read by the code table again.
// Both readings must hold the same codes.
#include "CodEditorFuzzTarget.h"

#include <core/EditCodRules.h>

#include <FisCod.h>
#include <FisUtil.h>
#include <ProjectTextFile.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool HasScale(int kind) {
    return kind != CodKindNone;
}

// The codes of a table in an order of their own: the editor groups them, so
// their order in the file may change.
QList<CodRec> SortedCodes(const TCodTable& table) {
    QList<CodRec> codes;
    for (int i = 0; i < table.CodNr(); ++i) {
        CodRec cod = table.Cod(i);
        // Symbol names are written in capitals; a scale without a symbol is
        // not written.
        cod.CodDen = cod.CodDen.toUpper();
        if (!HasScale(cod.CodTip))
            cod.CodScara = 0;
        codes.append(cod);
    }
    std::sort(codes.begin(), codes.end(), [](const CodRec& a, const CodRec& b) {
        return std::tie(a.CodCod, a.CodTrad, a.CodGrad, a.CodTip, a.CodDen, a.CodScara) <
               std::tie(b.CodCod, b.CodTrad, b.CodGrad, b.CodTip, b.CodDen, b.CodScara);
    });
    return codes;
}

// Scales are written with four decimals.
bool SameScale(double a, double b) {
    return std::abs(a - b) <= 0.50001e-4 + 1e-15 * std::max(std::abs(a), std::abs(b));
}

} // namespace

int FuzzCodEditor(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TCodTable original;
    original.LoadCodBytes(bytes);

    const TCodFileModel model = ReadCodModel(TextLinesFromBytes(bytes), QStringLiteral("General"));
    const QByteArray written = ProjectTextBytes(CodModelLines(model));
    TCodTable again;
    again.LoadCodBytes(written);

    // The editor writes every code; the reader keeps the first MaxCodes, which
    // depend on the order when there are more.
    if (original.CodNr() >= TCodTable::MaxCodes) {
        check(again.CodNr() == TCodTable::MaxCodes);
        return 0;
    }
    check(again.CodGradMax() == original.CodGradMax());
    const QList<CodRec> before = SortedCodes(original);
    const QList<CodRec> after = SortedCodes(again);
    check(before.size() == after.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const CodRec& a = before[i];
        const CodRec& b = after[i];
        check(a.CodCod == b.CodCod && a.CodTrad == b.CodTrad && a.CodGrad == b.CodGrad &&
              a.CodTip == b.CodTip && a.CodDen == b.CodDen);
        check(SameScale(a.CodScara, b.CodScara));
    }
    // Written once more, the file stays as it is.
    check(ProjectTextBytes(CodModelLines(
              ReadCodModel(TextLinesFromBytes(written), QStringLiteral("General")))) == written);
    return 0;
}
