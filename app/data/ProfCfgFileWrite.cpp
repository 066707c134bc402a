/*
 * Turns the configuration records back into the lines that ParseCfgLines reads. CfgFileLines
 * builds the list once for both outputs, so the saved file and the byte array come from the same
 * lines.
 */
#include "ProfCfgFile.h"

#include "ProfCfgLine.h"
#include "ProjectTextFile.h"

namespace {

// The record's line; the walk takes the record by reference, so it gets a
// copy.
template <class Rec> QString recordLine(Rec rec, void (*visit)(TCfgFieldVisitor&, Rec&)) {
    TCfgLineWriter writer;
    visit(writer, rec);
    return writer.Line();
}

} // namespace

bool TProfCfgFile::WriteCfgToFile(const QString& fisCfg) const {
    return SaveProjectTextFile(fisCfg, CfgFileLines());
}

QByteArray TProfCfgFile::CfgFileBytes() const {
    return ProjectTextBytes(CfgFileLines());
}

QStringList TProfCfgFile::CfgFileLines() const {
    QStringList lines = {
        CfgFile.DFrtb,
        CfgFile.DFcod,
        CfgFile.DFlay,
        CfgFile.DFlin,
        CfgRub.LstRubPL1,
        CfgRub.LstRubPL2,
        CfgRub.LstRubPT,
        recordLine(CfgPlan, VisitCfgPlanFields),
        recordLine(CfgPuncte, VisitCfgPuncteFields),
        recordLine(CfgPL, VisitCfgPLFields),
        recordLine(CfgPT, VisitCfgPTFields),
        recordLine(CfgPlnPL, VisitCfgPlanseFields),
        recordLine(CfgPlnPT, VisitCfgPlanseFields),
        recordLine(CfgExpDate, VisitCfgExpDateFields),
        recordLine(CfgUnits, VisitCfgUnitsFields),
    };
    // Must stay last, since the reader takes whatever follows the fixed lines as this list.
    lines += CfgLstJoin;
    return lines;
}
