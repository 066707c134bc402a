#pragma once

#include "ProfCfgSectionRecords.h"

#include <QString>

#include <cstdint>

// The fields of each record line of the configuration file, in their order in
// the line. One walk over a record serves the writer and the reader alike: the
// walk hands every field, with how it is written and, for the reader, its
// range and fallback, to a visitor. The ranges and fallbacks of sizes come
// from the unit-dependent sizes of the current unit system (UnitSizes.h), and
// each is taken when its field is visited, so a range may depend on a field
// read before it.
class TCfgFieldVisitor {
public:
    virtual ~TCfgFieldVisitor() = default;

    // Range and fallback apply to reading only; bounds are inclusive.
    virtual void Int(int& value, int min, int max, int fallback) = 0;
    // Written in fixed notation with `decimals` decimals.
    virtual void Real(double& value, int decimals, double min, double max, double fallback) = 0;
    virtual void Bool(bool& value, bool fallback) = 0;
    virtual void Text(QString& value) = 0;
    // The character code of the CSV field separator.
    virtual void CsvSeparator(std::uint8_t& value) = 0;
    // The unit of the sheet's frame margins.
    virtual void PageUnit(TPrnPaper& paper) = 0;
};

// The position of TipSysUnits in the units line: the reader takes it first.
inline constexpr int CfgUnitsSystemPosition = 11;

void VisitCfgPlanFields(TCfgFieldVisitor& visitor, TCfgPlanRec& rec);
void VisitCfgPuncteFields(TCfgFieldVisitor& visitor, TCfgPuncteRec& rec);
void VisitCfgPlanseFields(TCfgFieldVisitor& visitor, TCfgPlanseRec& rec);
void VisitCfgExpDateFields(TCfgFieldVisitor& visitor, TCfgExpDateRec& rec);
// The fallbacks of FactKmToM and FactHmToM follow rec.TipSysUnits.
void VisitCfgUnitsFields(TCfgFieldVisitor& visitor, TCfgUnitsRec& rec);
// The caption language falls back to the language file's default.
void VisitCfgPLFields(TCfgFieldVisitor& visitor, TCfgPLRec& rec);
void VisitCfgPTFields(TCfgFieldVisitor& visitor, TCfgPTRec& rec);
