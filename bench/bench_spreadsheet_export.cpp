// A grid of 65,536 rows (header and 65,535 data rows) of ten columns
// exported to an .xlsx workbook, against the same cells written straight
// through libxlsxwriter with one format (the file's own cost), and against
// the export into a writer that keeps nothing (the export's own logic).
// Files go to a temporary folder and are removed after each iteration.
#include "GridBenchTable.h"
#include "SpreadsheetExport.h"
#include "XStringGridCore.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>

namespace {

constexpr int Rows = 65536;
// The grid is one column wider than this: its column 0 stays unfilled, and data column c lies in
// grid column c + 1.
constexpr int Cols = 10;

// The point table, then four numbers.
QString ExportCellText(int Row, int Col) {
    if (Col < 6)
        return CellText(Row, Col);
    // Columns 6 to 9 run from 0.0 to 499.5 in steps of 0.5: row 3, column 7 gives 21 % 1000 * 0.5,
    // the text 10.5.
    return QString::number((Row * Col) % 1000 * 0.5, 'f', 1);
}

// One entry per grid column, so eleven for ten data columns: data column c reads entry c + 1. The
// baseline takes a negative entry for a text column; the last four entries belong to the numbers
// made in ExportCellText.
const QList<int>& Decimals() {
    static const QList<int> decimals = {-1, -1, 3, 3, 2, -1, -1, 1, 1, 1, 1};
    return decimals;
}

// Filled at the first call and shared afterwards. The benchmarks call it before their timed loops,
// so that filling the cells counts in no result.
const TXStringGridCore& Grid() {
    static const auto grid = [] {
        auto g = std::make_unique<TXStringGridCore>();
        g->SetColCount(Cols + 1);
        g->SetRowCount(Rows);
        for (int c = 0; c < Cols; ++c)
            g->SetCells(c + 1, 0, QStringLiteral("Column %1").arg(c + 1));
        for (int r = 1; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                g->SetCells(c + 1, r, ExportCellText(r, c));
        return g;
    }();
    return *grid;
}

// Answers like a writer that succeeds (paper accepted, no error text, file closed) and only counts
// the formats, texts and numbers it gets.
class NullWriter final : public TWorkbookWriter {
public:
    void SetProperties(const TWorkbookProperties&) override {}
    void AddWorksheet(const QString&) override {}
    int AddFormat(const TCellStyle&) override { return ++formats; }
    bool SetPaper(int) override { return true; }
    void SetPageSetup(const TWorksheetPageSetup&) override {}
    void SetColumn(int, double, int) override {}
    void SetRowHeight(int, double) override {}
    void MergeRange(int, int, int, int) override {}
    void WriteString(int, int, const QString& text, int) override { chars += text.size(); }
    void WriteNumber(int, int, double, int) override { ++numbers; }
    void WriteDate(int, int, const QDate&, int) override {}
    void WriteBlank(int, int, int) override {}
    QString ErrorText() const override { return {}; }
    bool Close() override { return true; }
    int formats = 0;
    qsizetype chars = 0, numbers = 0;
};

void Export(benchmark::State& State, bool Real) {
    const TXStringGridCore& grid = Grid();
    for (auto _ : State) {
        // New in each iteration and removed with its file at the end of the body; both are part of
        // the measured time.
        QTemporaryDir dir;
        TOfficeExportSettings settings;
        TSpreadsheetExportPorts ports;
        ports.Folder = dir.path();
        if (!Real)
            ports.CreateWriter = [](const QString&) { return std::make_unique<NullWriter>(); };
        const auto result = ExportGridToExcel(grid, Decimals(), settings, ports);
        if (result.Status != TSpreadsheetExportStatus::Written)
            State.SkipWithError("export failed");
    }
    State.SetItemsProcessed(State.iterations() * Rows * Cols);
}

void BM_ExportGridToXlsx(benchmark::State& State) {
    Export(State, true);
}

void BM_ExportGridToNullWriter(benchmark::State& State) {
    Export(State, false);
}

// The baseline: the same texts and numbers through the C library directly.
void BM_BaselineLibxlsxwriter(benchmark::State& State) {
    const TXStringGridCore& grid = Grid();
    for (auto _ : State) {
        QTemporaryDir dir;
        lxw_workbook* book = workbook_new(dir.filePath("base.xlsx").toUtf8().constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* format = workbook_add_format(book);
        format_set_font_name(format, "Courier New");
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                const QString& text = grid.Cells(c + 1, r);
                // The header stays text in every column. Below it the decimals decide: c = 2 reads
                // entry 3, which is 3, and is written as a number; c = 4 reads entry 5, which is
                // -1, and is written as text unless empty.
                if (r > 0 && Decimals()[c + 1] >= 0)
                    worksheet_write_number(sheet, r, c, text.toDouble(), format);
                else if (!text.isEmpty())
                    worksheet_write_string(sheet, r, c, text.toUtf8().constData(), format);
            }
        // The file is written here, and the workbook is freed with its sheet and format, so none
        // of them may be used afterwards. This must happen while dir still exists.
        if (workbook_close(book) != LXW_NO_ERROR)
            State.SkipWithError("write failed");
    }
    State.SetItemsProcessed(State.iterations() * Rows * Cols);
}

BENCHMARK(BM_BaselineLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportGridToXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportGridToNullWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
