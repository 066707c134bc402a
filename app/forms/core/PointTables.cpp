/*
 * Turns a point file into a table of station points and a table of the other points, saved as CSV,
 * RTF or PDF by the output's extension. ExecCalcTab drives the run: it reads the list, translates
 * codes, optionally removes common points and orders the rest, then marks the stations and hands
 * the list to a writer. MarkStationPoints has to run before either writer, because both split the
 * list by codOn alone. The CSV and RTF writers share the column choice made from tiptab and count
 * page lines in L. Stop is polled before each row, and a stopped run saves nothing.
 */
#include "PointTables.h"

#include <FctStrEdit.h>
#include <FctStrNumbers.h>
#include <OfficeExportSettings.h>
#include <QtText.h>
#include <RealArrays.h>
#include <TextFile.h>
#include <WorkProgress.h>
#include <reports/FisRtf.h>

#include <QFileInfo>

namespace {

// The remainder of tiptab by 4 picks the optional columns: 0 none, 1 height, 2 code, 3 both. A
// tiptab of 4 or more also puts east before north, so 7 gives name, east, north, height and code.
bool HasHeight(int tiptab) {
    return tiptab % 4 == 1 || tiptab % 4 == 3;
}
bool HasCode(int tiptab) {
    return tiptab % 4 >= 2;
}
bool EastFirst(int tiptab) {
    return tiptab >= 4;
}
int ColumnCount(int tiptab) {
    return 3 + int(HasHeight(tiptab)) + int(HasCode(tiptab));
}

// Quoting is decided on the one-line text. A quote inside is doubled and the whole is wrapped, so
// a"b becomes "a""b"; a name with neither separator nor quote stays bare.
QString CsvName(const QString& text, QChar sep) {
    const QString name = OneLineText(text);
    if (!name.contains(sep) && !name.contains(u'"'))
        return name;
    return u'"' + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The writer of the CSV tables with their page counting.
class TCsvTables {
public:
    // Only references to the configuration and the texts are kept, so both must outlive this
    // object.
    TCsvTables(const CfgRapRec& cfg, QChar sep, const TPointTableTexts& texts)
        : FCfg(cfg), FSep(sep), FTexts(texts) {}

    QString HeadingLine() const {
        const QString unit = QStringLiteral(" [") + FCfg.UMcoo + u']';
        QString line = FTexts.ColHeadings[1] + u' ' + FTexts.ColHeadings[2];
        const QString first = EastFirst(FCfg.tiptab) ? FCfg.DenAxaE : FCfg.DenAxaN;
        const QString second = EastFirst(FCfg.tiptab) ? FCfg.DenAxaN : FCfg.DenAxaE;
        line += FSep + first + unit + FSep + second + unit;
        if (HasHeight(FCfg.tiptab))
            line += FSep + FCfg.DenAxaZ + unit;
        if (HasCode(FCfg.tiptab))
            line += FSep + FTexts.ColHeadings[3] + u' ' + FTexts.ColHeadings[4];
        return line;
    }

    // Columns are numbered from 0: with tiptab 1 and a semicolon as separator the line is 0;1;2;3.
    // It is repeated at the top of each further page in place of the full heading.
    QString NumberLine() const {
        QString line = QStringLiteral("0");
        for (int col = 1; col < ColumnCount(FCfg.tiptab); ++col)
            line += FSep + QString::number(col);
        return line;
    }

    QString Row(const TRecCoo& p) const {
        const QString n = FloatToTextDec(p.x, FCfg.nrzeccoo);
        const QString e = FloatToTextDec(p.y, FCfg.nrzeccoo);
        // The column order here must stay the same as in HeadingLine, which makes the same
        // EastFirst, HasHeight and HasCode choices.
        QString line = CsvName(p.dp, FSep) + FSep + (EastFirst(FCfg.tiptab) ? e : n) + FSep +
                       (EastFirst(FCfg.tiptab) ? n : e);
        if (HasHeight(FCfg.tiptab))
            line += FSep + FloatToTextDec(p.z, FCfg.nrzeccota);
        if (HasCode(FCfg.tiptab))
            line += FSep + OneLineText(p.cod2);
        return line;
    }

    // The table's title, heading, numbers and rows; false on a stop.
    bool Table(const QString& title, const std::vector<const TRecCoo*>& rows,
               WorkProgress* progress, const std::function<bool()>& stop) {
        FLines << title << HeadingLine() << NumberLine();
        // L is the number of lines used on the current page; the title, heading and number line
        // just added take three.
        L += 3;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (stop())
                return false;
            if (progress)
                progress->step();
            if (FCfg.codPagTab) {
                ++L;
                // L already includes the row about to be written. With nrlinpag 6 and L starting
                // at 0, rows one and two bring it to 4 and 5; the third makes it 6, so a blank
                // line fills the page and the number line opens the next. The last row never
                // causes a break, as it can take that blank line's place.
                if (L >= FCfg.nrlinpag && i + 1 < rows.size()) {
                    FLines << QString() << NumberLine();
                    // Counts the number line and the row written right after this block.
                    L = 2;
                }
            }
            FLines << Row(*rows[i]);
        }
        return true;
    }

    // Public because PointTablesCsvLines adds the blank lines around the tables itself and carries
    // the page count from the first table into the second.
    QStringList FLines;
    int L = 0;

private:
    const CfgRapRec& FCfg;
    QChar FSep;
    const TPointTableTexts& FTexts;
};

// The RTF tables: headers, rows and the same page counting as the CSV.
class TRtfTables {
public:
    TRtfTables(const CfgRapRec& cfg, const TPointTableTexts& texts, TRtfWriter& rtf)
        : FCfg(cfg), FTexts(texts), FRtf(rtf), FSpacing(GetLineWidthMMFromPercent()) {
        const int tiptab = cfg.tiptab;
        // Widths before scaling, 68 in total for the three fixed columns and 140 with height and
        // code. FWidths, FAligns, the header lists and Cells must all get their columns in the
        // same order, since the column count handed to the RTF writer is the size of FWidths.
        FWidths = {18, 25, 25};
        FAligns = {taCenter, taRightJustify, taRightJustify};
        if (HasHeight(tiptab)) {
            FWidths << 20;
            FAligns << taRightJustify;
        }
        if (HasCode(tiptab)) {
            FWidths << 52;
            FAligns << taLeftJustify;
        }
        ScaleArray(FWidths, OfficeExportSettings().OfficeTablePercent / 100);
    }

    double TableWidth() const { return SumArray(FWidths); }

    void Header(bool numbers) {
        const QString unit = QStringLiteral("[") + RtfEscapeText(FCfg.UMcoo) + u']';
        const bool east = EastFirst(FCfg.tiptab);
        QStringList first, second, third;
        // After a page break only the column numbers are shown. The other two rows are still
        // filled with empty texts, so that each list has one entry for each column.
        if (numbers) {
            for (int col = 0; col < FWidths.size(); ++col) {
                first << QString::number(col);
                second << QString();
                third << QString();
            }
        } else {
            first << RtfEscapeText(FTexts.ColHeadings[1])
                  << RtfEscapeText(east ? FCfg.DenAxaE : FCfg.DenAxaN)
                  << RtfEscapeText(east ? FCfg.DenAxaN : FCfg.DenAxaE);
            second << RtfEscapeText(FTexts.ColHeadings[2]) << unit << unit;
            if (HasHeight(FCfg.tiptab)) {
                first << RtfEscapeText(FCfg.DenAxaZ);
                second << unit;
            }
            if (HasCode(FCfg.tiptab)) {
                first << RtfEscapeText(FTexts.ColHeadings[3]);
                second << RtfEscapeText(FTexts.ColHeadings[4]);
            }
            // The third header row is unused in both forms but needs its entries too.
            for (int col = 0; col < FWidths.size(); ++col)
                third << QString();
        }
        QList<TAlignment> centred;
        for (int col = 0; col < FWidths.size(); ++col)
            centred << taCenter;
        FRtf.AddCapTabel(
            FSpacing, FSpacing, int(FWidths.size()), false, OfficeExportSettings().OfficeFillHeader,
            FWidths, centred, TVerticalAlignment::taVerticalCenter, TVerticalAlignment::taAlignTop,
            first, second, third, true, QString(), 0, 0, QString(), 0, 0, QString(), 0, 0);
    }

    QStringList Cells(const TRecCoo& p) const {
        // Texts from the point file are escaped for RTF; the formatted numbers go in as they are.
        const QString n = FloatToTextDec(p.x, FCfg.nrzeccoo);
        const QString e = FloatToTextDec(p.y, FCfg.nrzeccoo);
        const bool east = EastFirst(FCfg.tiptab);
        QStringList cells{RtfEscapeText(p.dp), east ? e : n, east ? n : e};
        if (HasHeight(FCfg.tiptab))
            cells << FloatToTextDec(p.z, FCfg.nrzeccota);
        if (HasCode(FCfg.tiptab))
            cells << RtfEscapeText(p.cod2);
        return cells;
    }

    // The table with its title; false on a stop.
    bool Table(const QString& title, const std::vector<const TRecCoo*>& rows, double align,
               WorkProgress* progress, const std::function<bool()>& stop) {
        constexpr double TitleSpacing = 0.7055555555555556;
        // The two title lines and the header's first row account for the least value of 3; a
        // larger nrlinant adds L - 3 empty lines, for example two for 5. L is local because each
        // table starts on its own page.
        int L = std::max(FCfg.nrlinant, 3);
        FRtf.AddLineTitlu(TitleSpacing, TitleSpacing, RtfEscapeText(title), false);
        FRtf.AddLineTitlu(TitleSpacing, TitleSpacing, QString(), false);
        for (int i = 0; i < L - 3; ++i)
            FRtf.AddLineText(align, TitleSpacing, TitleSpacing, taLeftJustify, QString(), false);
        Header(false);
        L += 2;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (stop())
                return false;
            if (progress)
                progress->step();
            const bool last = i + 1 == rows.size();
            if (FCfg.codPagTab) {
                ++L;
                // With nrlinant 3 and nrlinpag 40, L is 5 after the header, so row 35 brings it to
                // 40 and moves to a new page, unless it is the last row. L then restarts at 2 for
                // that row.
                if (L >= FCfg.nrlinpag && !last) {
                    FRtf.AddPageBreak(align, taLeftJustify);
                    Header(true);
                    L = 2;
                }
            }
            FRtf.AddRowTabel(last, FSpacing, FSpacing, FAligns, Cells(*rows[i]));
        }
        FRtf.AddLineText(align, TitleSpacing, TitleSpacing, taLeftJustify, QString(), false);
        return true;
    }

private:
    const CfgRapRec& FCfg;
    const TPointTableTexts& FTexts;
    TRtfWriter& FRtf;
    double FSpacing;
    TExtendedArray FWidths;
    QList<TAlignment> FAligns;
};

} // namespace

// CodST is translated once, before the loop. The original is looked for in cod1 and the
// translation in cod2, and a blank translation is never compared. When separation is off, the loop
// still runs and sets codOn true on each point, which clears marks left by an earlier call.
int MarkStationPoints(TCoo& Coo, const CfgRapRec& CfgRap, const TCodTable& Codes) {
    const bool separate = CfgRap.codTabSep && !CfgRap.CodST.trimmed().isEmpty();
    QString stTranslated;
    int degree = 0;
    if (separate)
        Codes.TradCod(CfgRap.CodST, stTranslated, degree);
    int stations = 0;
    for (int i = 0; i < Coo.Size(); ++i) {
        TRecCoo rec = Coo.GetE(i);
        const bool station =
            separate &&
            (CodTextHasCode(CfgRap.CodST, rec.cod1) ||
             (!stTranslated.trimmed().isEmpty() && CodTextHasCode(stTranslated, rec.cod2)));
        rec.codOn = !station;
        stations += int(station);
        // rec is a copy, so the mark reaches the list only through SetE.
        Coo.SetE(i, rec);
    }
    return stations;
}

QStringList PointTablesCsvLines(const TCoo& Coo, const CfgRapRec& CfgRap, QChar Sep,
                                const TPointTableTexts& Texts, WorkProgress* Progress,
                                const std::function<bool()>& Stop) {
    std::vector<TRecCoo> points;
    points.reserve(std::size_t(Coo.Size()));
    for (int i = 0; i < Coo.Size(); ++i)
        points.push_back(Coo.GetE(i));
    // These point into points, which must not grow or be reordered from here on. Each list keeps
    // the order of Coo.
    std::vector<const TRecCoo*> stations, others;
    for (const TRecCoo& p : points)
        (p.codOn ? others : stations).push_back(&p);
    if (points.empty())
        return {};
    if (Progress)
        Progress->start(qint64(points.size()));
    TCsvTables csv(CfgRap, Sep, Texts);
    for (int i = 0; i < CfgRap.nrlinant; ++i)
        csv.FLines << QString();
    csv.L = CfgRap.nrlinant;
    bool whole = true;
    if (!stations.empty()) {
        whole = csv.Table(Texts.TitleStationTable, stations, Progress, Stop);
        csv.FLines << QString();
        if (csv.L > CfgRap.nrlinpag)
            csv.L = 0;
    }
    if (whole && !others.empty()) {
        // A title, heading, number line and one row need four lines. When they would reach the
        // page's end, the page is filled with blank lines and the table starts on the next: with
        // nrlinpag 60 and L at 56, four blanks are added.
        if (CfgRap.codPagTab && csv.L + 4 >= CfgRap.nrlinpag) {
            for (; csv.L < CfgRap.nrlinpag; ++csv.L)
                csv.FLines << QString();
            csv.L = 0;
        }
        whole = csv.Table(Texts.TitlePointTable, others, Progress, Stop);
    }
    if (Progress)
        Progress->finish();
    // Lines gathered before a stop are dropped, so a caller cannot save half a table. An empty
    // list also results when there are no points.
    return whole ? csv.FLines : QStringList();
}

bool WriteTablesRtf(const TCoo& Coo, const CfgRapRec& CfgRap, const TPointTableTexts& Texts,
                    TRtfWriter& Rtf, WorkProgress* Progress, const std::function<bool()>& Stop) {
    std::vector<TRecCoo> points;
    points.reserve(std::size_t(Coo.Size()));
    for (int i = 0; i < Coo.Size(); ++i)
        points.push_back(Coo.GetE(i));
    std::vector<const TRecCoo*> stations, others;
    for (const TRecCoo& p : points)
        (p.codOn ? others : stations).push_back(&p);
    // Nothing has been added to Rtf at this point, so it stays empty although the result is true.
    if (points.empty())
        return true;
    if (Progress)
        Progress->start(qint64(points.size()));
    const TOfficeExportSettings& office = OfficeExportSettings();
    Rtf.AddAntet(QStringLiteral("1033"));
    Rtf.AddFormatPage();
    Rtf.AddPropDoc(Texts.ReportTitle, QString(), QString(), QString());
    Rtf.AddFooter(office.OfficeWriteLeftFooter, office.OfficeWritePageNumbers, false, false, true,
                  RtfEscapeText(office.OfficeRtfLeftFooter), QString(),
                  RtfEscapeText(office.OfficePageFooterPattern), true);
    TRtfTables tables(CfgRap, Texts, Rtf);
    const double align = Rtf.GetRemainsLeftMg_mm(tables.TableWidth(), taCenter) + 1.5;
    bool whole = true;
    if (!stations.empty()) {
        whole = tables.Table(Texts.TitleStationTable, stations, align, Progress, Stop);
        // The break stands only between two tables; with one of the lists empty there is no blank
        // page.
        if (whole && !others.empty())
            Rtf.AddPageBreak(align, taLeftJustify);
    }
    if (whole && !others.empty())
        whole = tables.Table(Texts.TitlePointTable, others, align, Progress, Stop);
    // The document is closed only when complete, so after a stop Rtf must not be saved.
    if (whole)
        Rtf.AddFinalPage();
    if (Progress)
        Progress->finish();
    return whole;
}

TCalcTabResult ExecCalcTab(const TCalcRapJob& Job, const TPointTableTexts& Texts,
                           const TCalcRapEvents& Events, WorkProgress* Progress,
                           const std::function<bool()>& Stop, QString* PdfError) {
    // ActionChanged is optional. Each way out of the function reports caNone last, so the caller's
    // display does not stay on a finished step.
    const auto action = [&](int index) {
        if (Events.ActionChanged)
            Events.ActionChanged(index);
    };
    const CfgRapRec& cfg = Job.CfgRap;
    TCoo coo(Job.DFin, Job.ChCsv, Job.TipFis, cfg.tipnez, cfg.nrzeccoo, cfg.nrzeccoo, cfg.nrzeccota,
             cfg.nrzeccota, Job.PlainUnits, false, false);
    action(caReadFile);
    if (!coo.ReadFile().ok() || coo.Size() == 0) {
        action(caNone);
        return TCalcTabResult::NoPoints;
    }
    coo.TradCodAndSetMinMaxChar(Job.Codes);
    // A stop only skips the remaining preparation steps here; the check after them turns it into
    // the Stopped result.
    if (cfg.codElimPcte && !Stop()) {
        action(caElimCommon);
        coo.ElimPcteComune(cfg.Dmin, false, Job.StrInfo, {});
    }
    if (cfg.codOrdPcte && !Stop()) {
        action(caOrder);
        coo.ReordoneazaPcte();
    }
    if (Stop()) {
        action(caNone);
        return TCalcTabResult::Stopped;
    }
    action(caWriteTables);
    // Stays the result when the extension matches none of the branches below; the point file has
    // been read by then, but nothing is written.
    TCalcTabResult result = TCalcTabResult::UnsupportedOutput;
    const QString suffix = QFileInfo(Job.DFout).suffix().toUpper();
    if (suffix == QStringLiteral("RTF") || suffix == QStringLiteral("PDF")) {
        MarkStationPoints(coo, cfg, Job.Codes);
        TRtfWriter rtf;
        // Stop is asked once more after the tables are complete, so a late stop still prevents the
        // saving.
        if (!WriteTablesRtf(coo, cfg, Texts, rtf, Progress, Stop) || Stop()) {
            result = TCalcTabResult::Stopped;
        } else if (suffix == QStringLiteral("RTF")) {
            result =
                rtf.SaveToFile(Job.DFout) ? TCalcTabResult::Written : TCalcTabResult::NotWritten;
        } else {
            const TPdfOutcome pdf = rtf.SaveToFilePdf(Job.DFout);
            if (!pdf.Ok && PdfError)
                *PdfError = pdf.Error;
            // Unsaved separates a PDF that could not be stored from one that could not be made at
            // all. In both cases the reason goes to PdfError, if the caller gave one.
            result = pdf.Ok        ? TCalcTabResult::Written
                     : pdf.Unsaved ? TCalcTabResult::NotWritten
                                   : TCalcTabResult::PdfUnavailable;
        }
    } else if (suffix == QStringLiteral("CSV")) {
        MarkStationPoints(coo, cfg, Job.Codes);
        const QStringList lines = PointTablesCsvLines(coo, cfg, Job.ChCsv, Texts, Progress, Stop);
        // An empty list does not say by itself that the run was stopped, so Stop is asked again.
        // This relies on Stop staying true once it has returned true; otherwise an empty file
        // would be written.
        if (Stop()) {
            result = TCalcTabResult::Stopped;
        } else {
            std::vector<std::u16string> texts;
            texts.reserve(std::size_t(lines.size()));
            for (const QString& line : lines)
                texts.push_back(line.toStdU16String());
            result = platform::writeTextFile(Job.DFout.toStdU16String(), texts,
                                             platform::TextEncoding::Ansi)
                         ? TCalcTabResult::Written
                         : TCalcTabResult::NotWritten;
        }
    }
    action(caNone);
    return result;
}
