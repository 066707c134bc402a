#pragma once

#include "ProfCfgFields.h"

#include <QString>
#include <QStringList>

// One record line of the configuration file: its fields, each followed by
// ",", the last one too. There is no quoting, so a comma inside a text field
// is written as U+201A (single low-9 quotation mark) and read back as a comma.
inline constexpr QChar CfgCommaStandIn = QChar(0x201A);

// The fields of a line: every text before a ",", without blanks at either
// end; a last field without its "," counts as well. An empty line has none.
// "a, b,,c" gives "a", "b", "" and "c".
QStringList SplitCfgLine(const QString& line);

// Sets the record's fields from the fields of a line: a field that is missing
// (beyond the end of the line), does not parse or lies outside its range
// takes its fallback; a missing text is empty. Fields beyond the record's
// are ignored.
class TCfgLineReader : public TCfgFieldVisitor {
public:
    explicit TCfgLineReader(QStringList fields) : FFields(std::move(fields)) {}

    void Int(int& value, int min, int max, int fallback) override;
    void Real(double& value, int decimals, double min, double max, double fallback) override;
    void Bool(bool& value, bool fallback) override;
    void Text(QString& value) override;
    // ";" stands for 59 and a grave accent alone for 44 (the comma, which
    // cannot stand in the line); 1 ... 255, else ";".
    void CsvSeparator(std::uint8_t& value) override;
    // The frame margins come before the unit in the line and are taken in the
    // unit given here: the unit is stored without converting them.
    void PageUnit(TPrnPaper& paper) override;

private:
    QString next();

    QStringList FFields;
    qsizetype FNext = 0;
};

// Builds a record line from the record's fields.
class TCfgLineWriter : public TCfgFieldVisitor {
public:
    const QString& Line() const { return FLine; }

    void Int(int& value, int min, int max, int fallback) override;
    // Fixed notation with '.' and no grouping, trailing zeros removed down to
    // one decimal.
    void Real(double& value, int decimals, double min, double max, double fallback) override;
    void Bool(bool& value, bool fallback) override;
    void Text(QString& value) override;
    void CsvSeparator(std::uint8_t& value) override;
    void PageUnit(TPrnPaper& paper) override;

private:
    void add(const QString& field);

    QString FLine;
};
