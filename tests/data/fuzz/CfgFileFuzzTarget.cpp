#include "CfgFileFuzzTarget.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FisUtil.h"
#include "ProfCfgFile.h"
#include "ProfCfgLine.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

enum class FieldKind { Int, Real, Bool, Text };

// One field as a record walk gave it, with the range and fallback in force
// when it was visited.
struct FieldSeen {
    FieldKind kind;
    double number = 0;
    QString text;
    int decimals = 0;
    double min = 0, max = 0, fallback = 0;
};

class FieldRecorder : public TCfgFieldVisitor {
public:
    void Int(int& value, int min, int max, int fallback) override {
        fields.append(
            {FieldKind::Int, double(value), {}, 0, double(min), double(max), double(fallback)});
    }
    void Real(double& value, int decimals, double min, double max, double fallback) override {
        fields.append({FieldKind::Real, value, {}, decimals, min, max, fallback});
    }
    void Bool(bool& value, bool fallback) override {
        fields.append({FieldKind::Bool, double(value), {}, 0, 0, 1, double(fallback)});
    }
    void Text(QString& value) override { fields.append({FieldKind::Text, 0, value}); }
    void CsvSeparator(std::uint8_t& value) override {
        int code = value;
        Int(code, 1, 255, CsvSeparatorSemicolon);
    }
    void PageUnit(TPrnPaper& paper) override {
        int unit = paper.PageUM();
        Int(unit, puMM, puInch, puMM);
    }

    QList<FieldSeen> fields;
};

// The fields of the eight record lines, in line order (lines 7 to 14).
QList<QList<FieldSeen>> recordFields(TProfCfgFile& cfg) {
    QList<QList<FieldSeen>> lines;
    auto walk = [&lines](auto& rec, auto visit) {
        FieldRecorder recorder;
        visit(recorder, rec);
        lines.append(recorder.fields);
    };
    walk(cfg.CfgPlan, VisitCfgPlanFields);
    walk(cfg.CfgPuncte, VisitCfgPuncteFields);
    walk(cfg.CfgPL, VisitCfgPLFields);
    walk(cfg.CfgPT, VisitCfgPTFields);
    walk(cfg.CfgPlnPL, VisitCfgPlanseFields);
    walk(cfg.CfgPlnPT, VisitCfgPlanseFields);
    walk(cfg.CfgExpDate, VisitCfgExpDateFields);
    walk(cfg.CfgUnits, VisitCfgUnitsFields);
    return lines;
}

bool inRangeOrFallback(const FieldSeen& field) {
    return (field.min <= field.number && field.number <= field.max) ||
           field.number == field.fallback;
}

void checkFields(const QList<FieldSeen>& fields) {
    for (const FieldSeen& field : fields) {
        if (field.kind == FieldKind::Text)
            check(!field.text.contains(CfgCommaStandIn));
        else
            check(inRangeOrFallback(field));
    }
}

// A real read back from its written text: the text's value, or the fallback
// when that value lies outside the range.
bool sameAfterWriting(const FieldSeen& before, const FieldSeen& after) {
    if (before.kind != after.kind)
        return false;
    if (before.kind == FieldKind::Text)
        return before.text == after.text;
    if (before.kind != FieldKind::Real)
        return before.number == after.number;
    const double written = TextToRealDef(
        TrimSpaces(FloatToTextFixed(before.number, 0, before.decimals)), std::nan(""));
    const double expected =
        before.min <= written && written <= before.max ? written : before.fallback;
    return std::fabs(after.number - expected) <= 1e-15 * std::fmax(1, std::fabs(expected));
}

} // namespace

int FuzzCfgFile(const std::uint8_t* data, std::size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    TProfCfgFile read;
    read.ReadCfgFromBytes(input, true);
    check(read.CfgLoaded());
    // The record lines that the file holds keep the rules; the others hold
    // the initial values, which need not lie within the file's ranges.
    const QStringList lines = TextLinesFromBytes(input);
    const QList<QList<FieldSeen>> first = recordFields(read);
    for (int line = 7; line <= 14; ++line)
        if (line < lines.size() && !lines[line].isEmpty())
            checkFields(first[line - 7]);

    // Written and read back, then written and read back again: the second
    // reading gives what the first gave, reals to their decimals.
    TProfCfgFile once;
    once.ReadCfgFromBytes(read.CfgFileBytes(), true);
    const QList<QList<FieldSeen>> onceFields = recordFields(once);
    for (const QList<FieldSeen>& fields : onceFields)
        checkFields(fields);
    TProfCfgFile twice;
    twice.ReadCfgFromBytes(once.CfgFileBytes(), true);
    const QList<QList<FieldSeen>> twiceFields = recordFields(twice);
    for (qsizetype line = 0; line < onceFields.size(); ++line) {
        check(onceFields[line].size() == twiceFields[line].size());
        for (qsizetype i = 0; i < onceFields[line].size(); ++i)
            check(sameAfterWriting(onceFields[line][i], twiceFields[line][i]));
    }
    check(twice.CfgFile == once.CfgFile && twice.CfgRub == once.CfgRub &&
          twice.CfgLstJoin == once.CfgLstJoin);

    return 0;
}

void FuzzCfgFileInit(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
