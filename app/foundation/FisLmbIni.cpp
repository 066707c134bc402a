// TLangFile and the settings file: which language file the user chose.
#include "FisLmb.h"

#include "FisUtil.h"
#include "MyIniFis.h"

#include <QFileInfo>

namespace {

// WriteLangFileToIni stores under the same section and key that SetLangFileNameFromIni reads, so a
// change here loses the choice in existing files.
const QString ProductInfoSection = QStringLiteral("Product info");
const QString LanguageFileKey = QStringLiteral("LanguageFile");

QString firstLineOf(const QString& fileName) {
    QStringList lines;
    // The result can be ignored: an unreadable file leaves the list empty, and the empty name
    // leads to FDefaultFile.
    LoadListFromFile(fileName, &lines);
    return lines.isEmpty() ? QString() : lines.first();
}

} // namespace

void TLangFile::SetLangFileNameFromIni(const QString& iniFileName, const QString& caleProg,
                                       bool isIniFile) {
    // Without a settings file FFileName keeps its earlier value, which ReadLangFileNameFromIni
    // then loads.
    if (!FileExistsEx(iniFileName))
        return;
    QString name;
    if (isIniFile) {
        const TIniFis ini(iniFileName, true);
        name = ini.ReadString(ProductInfoSection, LanguageFileKey, FDefaultFile);
    } else {
        name = firstLineOf(iniFileName);
    }
    if (!FileExistsEx(name)) {
        // An empty name gives the folder itself here, which FileExistsEx rejects because it is no
        // file.
        const QString besideSettings = JoinPath(QFileInfo(iniFileName).path() + u'/', name);
        name = FileExistsEx(besideSettings) ? besideSettings : QString();
    }
    if (!FileExistsEx(name))
        name = FDefaultFile;
    FFileName = QFileInfo(JoinPath(AddPathDelimiter(caleProg), name)).absoluteFilePath();
}

bool TLangFile::ReadLangFileNameFromIni(const QString& iniFileName, const QString& caleProg,
                                        bool isIniFile) {
    SetLangFileNameFromIni(iniFileName, caleProg, isIniFile);
    return LoadLangFromFile(FFileName);
}

void TLangFile::WriteLangFileToIni(const QString& iniFileName, const QString& progPath) {
    TIniFis ini(iniFileName, false);
    // With progPath "/opt/app/", "/opt/app/Lang/a.txt" is stored as "Lang/a.txt"; progPath needs
    // its final "/", or the rest would begin with "/" and count as absolute.
    ini.WriteString(ProductInfoSection, LanguageFileKey, DeleteTextPrefix(progPath, FFileName));
}
