#include "EnvironmentSetup.h"

#include "FisLay.h"
#include "FisLmb.h"
#include "FisRtb.h"
#include "LangSetup.h"
#include "LspAddLin.h"
#include "ProgramLog.h"

#include <QFileInfo>

namespace {

// The language file that the settings file chooses (a missing name or file
// falls back as the language loading does); empty without a settings file.
QString ChosenLanguageFileName(const TProgramFiles& files) {
    TLangFile lang(ProgLangFileLines);
    lang.SetDefaultFile(files.defaultLangFile);
    lang.SetLangFileNameFromIni(files.settingsFile, files.programFolder, true);
    return lang.FileName();
}

} // namespace

void RunEnvironmentSetup(const TProgramFiles& files, const SystemPathAdder& addToSystemPath) {
    if (addToSystemPath && !addToSystemPath(files.programFolder))
        qCInfo(lcProgram, "the system search path was left as it is");
    WriteLspSetqVar(files.exeFile, QStringLiteral("PEXE"), files.lispFile);
    const QString langFile = ChosenLanguageFileName(files);
    if (langFile.isEmpty() || !QFileInfo::exists(langFile))
        return;
    if (!CopyLayFileRange(langFile, files.layerFile, LayLangFirstLine, LayLangLineCount))
        qCWarning(lcProgram, "default layer file %s not written", qUtf8Printable(files.layerFile));
    if (!CopyRubFileRange(langFile, files.bandTableFile, RubLangFirstLine, RubLangLineCount))
        qCWarning(lcProgram, "default band-table file %s not written",
                  qUtf8Printable(files.bandTableFile));
}
