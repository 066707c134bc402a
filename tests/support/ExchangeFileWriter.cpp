/*
 * Turns profile data into the lines of an exchange file, the lines into bytes and the bytes into a
 * file, and supplies sample data for it. ExchangeFileLines puts the header and job values before
 * the blocks, and ExchangeBlockLines adds each block's rows through AppendRow. Values have no
 * labels, so a line's meaning rests on its position and on the block's kind. Each stage can be
 * called alone, which lets a test change the lines before they are encoded.
 */
#include "ExchangeFileWriter.h"

#include <QFile>

#include <QtText.h>

namespace {

QString Flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// A longitudinal row takes 8 lines and a cross section row 5. Empty texts still take a line;
// leaving one out would shift all that follows.
void AppendRow(QStringList& lines, const ProfileDataRow& row, bool isProfLong) {
    lines << ExchangeReal(row.Z) << ExchangeReal(row.Dnext) << row.PtName << row.PtCod;
    if (isProfLong)
        lines << row.NrSect << Flag(row.IsObj) << row.NrObj << ExchangeReal(row.ObjLevel);
    else
        lines << Flag(row.IsPntCnx);
}

// Counts from 0 and stops at the first connection row; later ones show only in their own rows'
// flags.
int AxisIndex(const ProfileDataBlock& block) {
    for (std::size_t i = 0; i < block.Rows.size(); ++i) {
        if (block.Rows[i].IsPntCnx)
            return int(i);
    }
    return -1;
}

} // namespace

// Keeps 13 significant digits and drops trailing zeros: 1250.5 gives "1250.5", 0 gives "0" and a
// third gives "0.3333333333333".
QString ExchangeReal(double value) {
    return QString::asprintf("%0.13g", value);
}

QStringList ExchangeBlockLines(const ProfileDataBlock& block) {
    // The third line tells the kind, which decides the rest: the header has 8 lines for a
    // longitudinal profile and 10 for a cross section, StrZref being the last in both.
    QStringList lines{QStringLiteral("PROFILE"), block.Hnd, Flag(block.IsProfLong), block.NrProfil,
                      ExchangeReal(block.KMM)};
    if (block.IsProfLong) {
        lines << QStringLiteral("0") << Flag(block.IsDrawObj);
    } else {
        lines << block.HndPL1 << block.HndPL2 << Flag(block.IsConectedPT)
              << QString::number(AxisIndex(block));
    }
    // The reference level is written from its text alone; changing Zref or HasZref does not change
    // the file.
    lines << block.StrZref;
    for (const ProfileDataRow& row : block.Rows)
        AppendRow(lines, row, block.IsProfLong);
    // No row count is written, so this line is what closes the rows. It is added whatever
    // EndReached holds.
    lines << QStringLiteral("END");
    return lines;
}

QStringList ExchangeFileLines(const ProfileDataJobValues& job,
                              const std::vector<ProfileDataBlock>& blocks) {
    QStringList lines{QString::fromUtf16(ProfileDataHeader)};
    // Without blocks the job values are left out too, and the list is the header alone.
    if (blocks.empty())
        return lines;
    // The 16 job values follow in a fixed order, so the first block's "PROFILE" is at index 18 of
    // the list: after the header, "VAR_CFG" and the values at 2 to 17.
    lines << QStringLiteral("VAR_CFG") << Flag(job.IsDrawPages) << QString::number(job.TipSelProf)
          << ExchangeReal(job.PinsX) << ExchangeReal(job.PinsY) << job.AllValidBlkDecliv
          << job.AllValidBlkCartPL << job.AllValidBlkCartPT << job.FontCapTabPL << job.FontDateTabPL
          << job.FontMarkPL << job.FontCapTabPT << job.FontDateTabPT << job.TipLinSectProfPL
          << job.TipLinSectProfPT << job.TipLinCnxProfPT << ExchangeReal(job.AllGenLTscale);
    for (const ProfileDataBlock& block : blocks)
        lines << ExchangeBlockLines(block);
    return lines;
}

QByteArray ExchangeFileBytes(const QStringList& lines, platform::TextEncoding encoding) {
    std::vector<std::u16string> texts;
    texts.reserve(std::size_t(lines.size()));
    for (const QString& line : lines)
        texts.push_back(platform::toU16String(line));
    return QByteArray::fromStdString(platform::encodeTextLines(texts, encoding));
}

bool WriteExchangeFile(const QString& fileName, const QStringList& lines,
                       platform::TextEncoding encoding) {
    QFile file(fileName);
    const QByteArray bytes = ExchangeFileBytes(lines, encoding);
    // The size is compared as well, so a partial write counts as a failure. An existing file is
    // replaced.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Gives 33 lines: 8 of header, 3 rows of 8 and "END". The second row is the one with an object,
// and the last has distance 0, as no station follows it.
ProfileDataBlock SampleLongBlock() {
    ProfileDataBlock block;
    block.Hnd = QStringLiteral("2A1F");
    block.IsProfLong = true;
    block.NrProfil = QStringLiteral("PL1");
    block.KMM = 1250.5;
    block.IsDrawObj = true;
    block.HasZref = true;
    // The text and the number below give the same level and must be changed together.
    block.StrZref = QStringLiteral("95.5");
    block.Zref = 95.5;
    block.Rows = {
        {100.125,
         12.5,
         QStringLiteral("P1"),
         QStringLiteral("AX"),
         QStringLiteral("1"),
         false,
         {},
         0,
         false},
        {101.75, 20.25, QStringLiteral("P2"), {}, {}, true, QStringLiteral("C1"), 103.5, false},
        {99.5,
         0,
         QStringLiteral("P3"),
         QStringLiteral("K1 B3"),
         QStringLiteral("2"),
         false,
         {},
         0,
         false},
    };
    block.EndReached = true;
    return block;
}

// Gives 26 lines: 10 of header, 3 rows of 5 and "END". Only S2 is a connection row, so the axis
// index written is 1.
ProfileDataBlock SampleCrossBlock() {
    ProfileDataBlock block;
    block.Hnd = QStringLiteral("2B07");
    block.NrProfil = QStringLiteral("1");
    block.KMM = 1262.75;
    // The handle of SampleLongBlock, which ties the two samples together when both are in one
    // file.
    block.HndPL1 = QStringLiteral("2A1F");
    block.HndPL2 = QStringLiteral("2A20");
    block.IsConectedPT = true;
    block.Rows = {
        {100.5, 4.5, QStringLiteral("S1"), QStringLiteral("TAL"), {}, false, {}, 0, false},
        {101.25, 3.75, QStringLiteral("S2"), QStringLiteral("AX"), {}, false, {}, 0, true},
        {100.75, 0, QStringLiteral("S3"), {}, {}, false, {}, 0, false},
    };
    block.EndReached = true;
    return block;
}

// Changes only these eight values; block names, insertion point and scale stay as the caller set
// them.
void UseArialAndContinuous(ProfileDataJobValues& job) {
    // The list holds pointers so that the loop writes to the job's own fields and not to copies.
    for (QString* font : {&job.FontCapTabPL, &job.FontDateTabPL, &job.FontMarkPL, &job.FontCapTabPT,
                          &job.FontDateTabPT})
        *font = QStringLiteral("Arial;arial.ttf");
    job.TipLinSectProfPL = job.TipLinSectProfPT = job.TipLinCnxProfPT =
        QStringLiteral("CONTINUOUS");
}

// The reals here, as in the sample blocks, are exact in binary and short enough for 13 digits, so
// they come back from the text unchanged.
ProfileDataJobValues SampleJobValues() {
    ProfileDataJobValues job;
    job.IsDrawPages = true;
    job.TipSelProf = 2;
    job.PinsX = 5000.25;
    job.PinsY = -120.5;
    job.AllValidBlkDecliv = QStringLiteral("DECLIV");
    job.AllValidBlkCartPL = QStringLiteral("CART_PL");
    job.AllValidBlkCartPT = QStringLiteral("CART_PT");
    job.FontCapTabPL = QStringLiteral("Arial;arial.ttf");
    job.FontDateTabPL = QStringLiteral("Courier New;cour.ttf");
    job.FontMarkPL = QStringLiteral("ROMANS;romans.shx");
    job.FontCapTabPT = QStringLiteral("Arial;arial.ttf");
    job.FontDateTabPT = QStringLiteral("Times New Roman;times.ttf");
    job.TipLinSectProfPL = QStringLiteral("CONTINUOUS");
    job.TipLinSectProfPT = QStringLiteral("DASHED");
    job.TipLinCnxProfPT = QStringLiteral("AXIS");
    job.AllGenLTscale = 2.5;
    return job;
}
