#include "LangFileRecord.h"

#include "MyIniFis.h"

namespace {

const QString section = QStringLiteral("Product info");
const QString key = QStringLiteral("LanguageFile");

ChosenLanguageFile& runRecord() {
    static ChosenLanguageFile record;
    return record;
}

} // namespace

QString ChosenLanguageFile::read(const QString& iniFileName) {
    if (!read_) {
        read_ = true;
        name_ = TIniFis(iniFileName, true).ReadString(section, key, QString());
    }
    return name_;
}

void ChosenLanguageFile::write(const QString& name, const QString& iniFileName) {
    read(iniFileName);
    name_ = name;
    TIniFis(iniFileName, false).WriteString(section, key, name);
}

QString ReadLangFileName(const QString& iniFileName) {
    return runRecord().read(iniFileName);
}

void WriteLangFileName(const QString& name, const QString& iniFileName) {
    runRecord().write(name, iniFileName);
}
