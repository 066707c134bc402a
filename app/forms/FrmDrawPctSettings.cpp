/*
 * Reads and writes the form's placement, column widths and filter index in one section; Load and
 * Apply share the same keys, so each finds the other's values.
 */
#include "FrmDrawPctSettings.h"

#include "MyIniFis.h"

namespace {

const QString WidthsKey = QStringLiteral("GridPntRap");
const QString FilterKey = QStringLiteral("LastFilterIndex");

} // namespace

void TDrawPctSettings::Load(TIniFis& ini, int ppi) {
    Form.Load(ini, WidthsKey, QString(), ppi);
    LastFilterIndex = ini.ReadIntegerI(Form.Section, FilterKey, 2, 1, 3);
}

void TDrawPctSettings::Apply(TIniFis& ini, int ppi) const {
    Form.Apply(ini, WidthsKey, QString(), ppi);
    ini.WriteInteger(Form.Section, FilterKey, LastFilterIndex);
}
