#include "FisCoo.h"

#include "FctStrEdit.h"
#include "FctStrMessages.h"
#include "FctStrNumbers.h"
#include "FisCod.h"
#include "NaturalOrder.h"

#include <geometry/PointCellGrid.h>
#include <geometry/RealMath.h>

#include <QtText.h>

#include "SafeSaveFile.h"
#include <QHash>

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
    while (!(value > -1 && value < 1)) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Only points whose coordinates are all finite can be close to others.
bool HasFiniteCoordinates(const TRecCoo& rec) {
    return std::isfinite(rec.x) && std::isfinite(rec.y) && std::isfinite(rec.z);
}

// Moves record order[k] to place k, cycle by cycle, without a second list.
void MoveToOrder(std::vector<TRecCoo>& records, std::vector<int>& order) {
    for (std::size_t start = 0; start < records.size(); ++start) {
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
    xmin = xmax = E.front().x;
    ymin = ymax = E.front().y;
    for (const TRecCoo& rec : E) {
        xmin = std::min(xmin, rec.x);
        xmax = std::max(xmax, rec.x);
        ymin = std::min(ymin, rec.y);
        ymax = std::max(ymax, rec.y);
    }
}

void TCoo::ElimPcteComune(int NrZec, bool IncludeTestDP, const QString& StrInfo,
                          const TChangeLabelEvent& OnChangeLabel) {
    ElimPcteComune(1 / PowerInt(10, NrZec), IncludeTestDP, StrInfo, OnChangeLabel);
}

void TCoo::ElimPcteComune(double Dmin, bool IncludeTestDP, const QString& StrInfo,
                          const TChangeLabelEvent& OnChangeLabel) {
    const int n = Size();
    StartProgress(n - 1);
    int removed = 0;
    // Two points are close when they differ by less than Dmin in x, y and z,
    // so each point meets only the points of its own and the neighbouring
    // cells of a grid; with IncludeTestDP only those of the same name.
    const bool anyClose = Dmin > 0;
    PointCellGrid grid(2 * Dmin, 2 * Dmin);
    // Only points whose cells lie near another's can be close to one: two
    // points closer than Dmin lie at most two cells apart in each axis, even
    // where rounding the quotients of huge coordinates moves a cell. The
    // others are set aside by one sort of the cells, and only the rest meet
    // in the grid. The state of each point is kept apart from the records,
    // which are large: Far (also a point removed before or not finite), Near
    // or Removed.
    enum : char { Far, Near, Removed };
    std::vector<char> state(std::size_t(n), Far);
    std::vector<std::uint64_t> tags(IncludeTestDP ? std::size_t(n) : 0);
    std::size_t firstGone = E.size(); // the first record the removal may drop
    if (anyClose && n >= 2) {
        std::vector<PointCellGrid::CellPoint> cells;
        cells.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const TRecCoo& rec = E[std::size_t(i)];
            if (!rec.codOn)
                firstGone = std::min(firstGone, std::size_t(i));
            else if (HasFiniteCoordinates(rec))
                cells.push_back({grid.CellX(rec.x), grid.CellY(rec.y), i});
        }
        PointCellGrid::MarkCellsNearOthers(cells, 2, state);
        if (IncludeTestDP) {
            for (std::size_t i = 0; i < std::size_t(n); ++i)
                if (state[i] == Near)
                    tags[i] = qHash(E[i].dp);
        }
        // In the order of the cells, which the grid then keeps.
        for (const PointCellGrid::CellPoint& cell : cells) {
            const auto i = std::size_t(cell.index);
            if (state[i] == Near)
                grid.AddToCell(cell.index, cell.cx, cell.cy, tags.empty() ? 0 : tags[i]);
        }
        grid.Build();
    }
    std::vector<int> close;
    for (int i = 0; i + 1 < n; ++i) {
        if (Terminated())
            return;
        StepProgress(i);
        // A point removed by an earlier one removes none.
        if (state[std::size_t(i)] != Near)
            continue;
        const TRecCoo& ri = E[std::size_t(i)];
        close.clear();
        grid.ForEachInWindow(
            ri.x - Dmin, ri.x + Dmin, ri.y - Dmin, ri.y + Dmin,
            IncludeTestDP ? tags[std::size_t(i)] : 0, [&](int j) {
                if (j <= i || state[std::size_t(j)] != Near)
                    return;
                const TRecCoo& rj = E[std::size_t(j)];
                if (std::fabs(ri.x - rj.x) < Dmin && std::fabs(ri.y - rj.y) < Dmin &&
                    std::fabs(ri.z - rj.z) < Dmin && (!IncludeTestDP || ri.dp == rj.dp))
                    close.push_back(j);
            });
        std::sort(close.begin(), close.end());
        for (const int j : close) {
            state[std::size_t(j)] = Removed;
            E[std::size_t(j)].codOn = false;
            firstGone = std::min(firstGone, std::size_t(j));
            ++removed;
            if (OnChangeLabel)
                OnChangeLabel(this, FillPlaceholder(StrInfo, QString::number(removed)));
        }
    }
    if (removed > 0)
        E.erase(std::remove_if(E.begin() + std::ptrdiff_t(firstGone), E.end(),
                               [](const TRecCoo& rec) { return !rec.codOn; }),
                E.end());
    EndProgress();
}

void TCoo::ReordoneazaPcte() {
    if (E.empty())
        return;
    StartProgress(Size());
    int nameLength = 0;
    std::size_t units = 0;
    for (const TRecCoo& rec : E) {
        nameLength = std::max(nameLength, int(rec.dp.size()));
        units += std::size_t(rec.dp.size()) + 1;
    }
    NaturalSortKeys keys(nameLength);
    keys.Reserve(E.size(), units);
    for (int i = 0; i < Size(); ++i) {
        StepProgress(i);
        keys.Add(E[std::size_t(i)].dp);
    }
    if (!Terminated()) {
        std::optional<std::vector<int>> order = keys.SortOrder([this] { return Terminated(); });
        if (order)
            MoveToOrder(E, *order);
    }
    EndProgress();
}
