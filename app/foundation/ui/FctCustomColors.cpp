#include "FctCustomColors.h"

#include "MyIniFis.h"
#include "SharedColorDialog.h"

namespace {

const QString section = QStringLiteral("Custom colors");
const QString white = QStringLiteral("FFFFFF");

} // namespace

void LoadCustomColors(const QString& iniFileName) {
    ResetCustomColors();
    if (!SharedColorDialog)
        return;
    const TIniFis ini(iniFileName, true, true);
    if (ini.IsFallback())
        return;
    for (int i = 0; i < CustomColorCount; ++i) {
        const QString name = CustomColorName(i);
        SharedColorDialog->CustomColors[i] = name + u'=' + ini.ReadString(section, name, white);
    }
}

void SaveCustomColors(const QString& iniFileName) {
    if (!SharedColorDialog || SharedColorDialog->CustomColors.isEmpty())
        return;
    TIniFis ini(iniFileName, false, true);
    for (int i = 0; i < CustomColorCount; ++i) {
        const QString value = SharedColorDialog->CustomColors.value(i).section(u'=', 1);
        ini.WriteString(section, CustomColorName(i), value.isEmpty() ? white : value);
    }
}
