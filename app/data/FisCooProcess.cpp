/*
 * Turns the point list E into the lines of the processed-points file, gathers figures over it
 * (lengths, digit counts, extents) and sorts it by point name. Saving builds one line of fields
 * per record, then encodes all the lines together and writes them in one call. Translating the
 * codes changes the records in place and sets the length and digit members, while sorting only
 * moves records and leaves the order as it was when cancelled.
 */
#include "FisCoo.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FisCod.h"
#include "NaturalOrder.h"

#include <QtText.h>

#include "SafeSaveFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar FieldSeparator = u'|';
// Where the largest coordinates start before the first record.
constexpr double NoLargestValue = -1.6E306;

// A text field of the processed-points file: the separator cannot occur in
// it, nor a line break.
QString FieldText(const QString& text) {
    QString field = OneLineText(text);
    field.replace(FieldSeparator, u'-');
    return field;
}

// The number of divisions by 10 that bring the finite value strictly between
// -1 and 1.
int IntegerDigits(double value) {
    int digits = 0;
    // 123.4 takes three divisions, 10 takes two (1 is not yet below 1) and 0.5 none. An infinity
    // or NaN would never leave the loop, so the caller must filter them out.
    while (!(value > -1 && value < 1)) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Moves record order[k] to place k, cycle by cycle, without a second list.
void MoveToOrder(std::vector<TRecCoo>& records, std::vector<int>& order) {
    // With order {2, 0, 1}, place 0 takes record 2, place 2 takes record 1 and place 1 takes
    // record 0, which waited in first. order must hold each index once, otherwise a cycle would
    // not lead back to start.
    for (std::size_t start = 0; start < records.size(); ++start) {
        // -1 marks a place already filled by an earlier cycle.
        if (order[start] < 0 || std::size_t(order[start]) == start)
            continue;
        TRecCoo first = std::move(records[start]);
        std::size_t place = start;
        while (std::size_t(order[place]) != start) {
            const std::size_t from = std::size_t(order[place]);
            records[place] = std::move(records[from]);
            order[place] = -1;
            place = from;
        }
        records[place] = std::move(first);
        order[place] = -1;
    }
}

} // namespace

QString TCoo::GetLinCooPozProcesata(int i) const {
    const TRecCoo& rec = E.at(std::size_t(i));
    QString name = FieldText(rec.dp);
    if (PointNameNeedsQuotes(name, FChCsv))
        name = u'"' + name + u'"';
    // Without a name in NmBlk or NmShp the scale is left empty but not dropped, so a line has 13
    // fields in either case.
    const bool hasSymbol = !rec.NmBlk.isEmpty() || !rec.NmShp.isEmpty();
    const QStringList fields = {
        name,
        FloatToTextDec(rec.x, FNrZecCoo),
        FloatToTextDec(rec.y, FNrZecCoo),
        FloatToTextDec(rec.z, FNrZecCoo_Cota),
        FieldText(rec.cod1),
        FieldText(rec.cod2),
        rec.codSuprap ? QStringLiteral("D") : QStringLiteral("N"),
        FloatToTextDec(rec.xs, FNrZecCoo + 1),
        FloatToTextDec(rec.ys, FNrZecCoo + 1),
        FieldText(rec.NmBlk),
        FieldText(rec.NmShp),
        hasSymbol ? FloatToTextDec(rec.SymbScale, 15) : QString(),
        FieldText(rec.ValAttr),
    };
    return fields.join(FieldSeparator);
}

bool TCoo::SaveToPozProcFile() {
    // A blank name counts as success with nothing written; an empty list still goes on and saves a
    // file without lines.
    if (TrimSpaces(FFileName).isEmpty())
        return true;
    std::vector<std::u16string> lines;
    lines.reserve(E.size());
    if (!E.empty()) {
        StartProgress(Size() - 1);
        for (int i = 0; i < Size(); ++i) {
            StepProgress(i);
            lines.push_back(platform::toU16String(GetLinCooPozProcesata(i)));
        }
        EndProgress();
    }
    const std::string bytes = platform::encodeTextLines(lines, FDefaultEncoding);
    return SaveFileContent(FFileName, bytes);
}

void TCoo::TradCodAndSetMinMaxChar(const TCodTable& codTable) {
    MaxLenCod = 0;
    NrCifXY = 0;
    NrCifZ = 0;
    if (E.empty())
        return;
    double largestXY = NoLargestValue;
    double largestZ = NoLargestValue;
    for (TRecCoo& rec : E) {
        MaxLenDP = std::max(MaxLenDP, int(rec.dp.size()));
        int degree = 0;
        codTable.TradCod(rec.cod1, rec.cod2, degree);
        rec.gcod = std::uint8_t(degree);
        MaxLenCod = std::max(MaxLenCod, int(rec.cod2.size()));
        // A coordinate that is not a finite number has no digits to count.
        for (const double value : {rec.x, rec.y}) {
            if (std::isfinite(value))
                largestXY = std::max(largestXY, value);
        }
        if (std::isfinite(rec.z))
            largestZ = std::max(largestZ, rec.z);
    }
    NrCifXY = IntegerDigits(largestXY);
    NrCifZ = IntegerDigits(largestZ);
}

void TCoo::GetMinMax(double& xmin, double& ymin, double& xmax, double& ymax) const {
    xmin = ymin = xmax = ymax = 0;
    if (E.empty())
        return;
    // Starting from the first record keeps the zeros set above out of the result: x from 500 to
    // 600 must not give a minimum of 0.
    xmin = xmax = E.front().x;
    ymin = ymax = E.front().y;
    for (const TRecCoo& rec : E) {
        xmin = std::min(xmin, rec.x);
        xmax = std::max(xmax, rec.x);
        ymin = std::min(ymin, rec.y);
        ymax = std::max(ymax, rec.y);
    }
}

void TCoo::ReordoneazaPcte() {
    if (E.empty())
        return;
    StartProgress(Size());
    int nameLength = 0;
    // Names are measured first so that the key storage is reserved once; each counts one unit more
    // than its length, so P1 and P10 need 3 + 4 = 7.
    std::size_t units = 0;
    for (const TRecCoo& rec : E) {
        nameLength = std::max(nameLength, int(rec.dp.size()));
        units += std::size_t(rec.dp.size()) + 1;
    }
    NaturalSortKeys keys(nameLength);
    keys.Reserve(E.size(), units);
    for (int i = 0; i < Size(); ++i) {
        StepProgress(i);
        // Keys are added in list order, so the numbers in the sorted order are indices into E.
        keys.Add(E[std::size_t(i)].dp);
    }
    if (!Terminated()) {
        std::optional<std::vector<int>> order = keys.SortOrder([this] { return Terminated(); });
        if (order)
            MoveToOrder(E, *order);
    }
    EndProgress();
}
