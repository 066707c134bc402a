/*
 * Converts between a record and its comma-separated line. The reader and the writer implement the
 * same visitor interface, so one walk over a record's fields serves both directions. Fields are
 * matched by position alone, which makes the order of the visitor calls the format of the line.
 */
#include "ProfCfgLine.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"

#include <QStringView>

QStringList SplitCfgLine(const QString& line) {
    QStringList fields;
    if (line.isEmpty())
        return fields;
    QStringView rest(line);
    // Stops when nothing follows the last comma, so "a,b," gives two fields and not a third, empty
    // one.
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(u',');
        const QStringView field = comma < 0 ? rest : rest.left(comma);
        fields.append(TrimSpaces(field.toString()));
        rest = comma < 0 ? QStringView() : rest.mid(comma + 1);
    }
    return fields;
}

QString TCfgLineReader::next() {
    // Past the end it keeps giving empty texts, from which the callers get their fallbacks.
    return FNext < FFields.size() ? FFields[FNext++] : QString();
}

void TCfgLineReader::Int(int& value, int min, int max, int fallback) {
    value = TextToIntRange(next(), min, max, fallback);
}

void TCfgLineReader::Real(double& value, int, double min, double max, double fallback) {
    value = TextToRealRange(next(), min, max, fallback);
}

void TCfgLineReader::Bool(bool& value, bool fallback) {
    value = TextToBool(next(), fallback);
}

void TCfgLineReader::Text(QString& value) {
    value = next().replace(CfgCommaStandIn, u',');
}

void TCfgLineReader::CsvSeparator(std::uint8_t& value) {
    QString text = next();
    if (text == u";")
        text = QStringLiteral("59");
    else if (text == u"`")
        text = QStringLiteral("44");
    value = std::uint8_t(TextToIntRange(text, 1, 255, CsvSeparatorSemicolon));
}

void TCfgLineReader::PageUnit(TPrnPaper& paper) {
    // The margins were read earlier in the line and are already in the unit that follows, so they
    // are put back after SetPageUM.
    const double margins[] = {paper.MgChenStg, paper.MgChenDre, paper.MgChenSus, paper.MgChenJos};
    paper.SetPageUM(TPageUM(TextToIntRange(next(), puMM, puInch, puMM)));
    paper.MgChenStg = margins[0];
    paper.MgChenDre = margins[1];
    paper.MgChenSus = margins[2];
    paper.MgChenJos = margins[3];
}

void TCfgLineWriter::add(const QString& field) {
    FLine += field;
    FLine += u',';
}

void TCfgLineWriter::Int(int& value, int, int, int) {
    add(IntToText(value));
}

void TCfgLineWriter::Real(double& value, int decimals, double, double, double) {
    add(TrimSpaces(FloatToTextFixed(value, 0, decimals)));
}

void TCfgLineWriter::Bool(bool& value, bool) {
    add(BoolToDigit(value));
}

void TCfgLineWriter::Text(QString& value) {
    // Works on a copy, so the record keeps its real commas.
    add(QString(value).replace(u',', CfgCommaStandIn));
}

void TCfgLineWriter::CsvSeparator(std::uint8_t& value) {
    // Written as a number, since a comma as separator would split the field; 44 reads back as 44.
    add(IntToText(value));
}

void TCfgLineWriter::PageUnit(TPrnPaper& paper) {
    add(IntToText(paper.PageUM()));
}
