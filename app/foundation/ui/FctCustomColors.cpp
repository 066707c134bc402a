#include "FctCustomColors.h"

#include "MyIniFis.h"
#include "SharedColorDialog.h"

#include <QFileInfo>

namespace {

const QString section = QStringLiteral("Custom colors");
const QString white = QStringLiteral("FFFFFF");

} // namespace

void LoadCustomColors(const QString& iniFileName) {
    ResetCustomColors();
    if (!SharedColorDialog)
        return;
    // Not worth a wait: a file another copy holds leaves the colours white.
    const TIniFis ini(iniFileName, true, true, TIniWait::Never);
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
    // The colours alone make no settings file, and are not worth a wait.
    if (!QFileInfo::exists(iniFileName))
        return;
    TIniFis ini(iniFileName, false, true, TIniWait::Never);
    for (int i = 0; i < CustomColorCount; ++i) {
        const QString value = SharedColorDialog->CustomColors.value(i).section(u'=', 1);
        ini.WriteString(section, CustomColorName(i), value.isEmpty() ? white : value);
    }
}
