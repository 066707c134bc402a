/*
 * Keeps the chosen language file's name in a record for the run, in front of the settings file.
 * Reading reaches the file once, while writing changes both record and file. The two byte
 * functions use the same helpers on a settings object in memory and leave the record alone.
 */
#include "LangFileRecord.h"

#include "MyIniFis.h"

namespace {

const QString section = QStringLiteral("Product info");
const QString key = QStringLiteral("LanguageFile");

QString recordedName(const MemIniFile& settings) {
    return settings.ReadString(section, key, QString());
}

void recordName(MemIniFile& settings, const QString& name) {
    settings.WriteString(section, key, name);
}

ChosenLanguageFile& runRecord() {
    static ChosenLanguageFile record;
    return record;
}

} // namespace

QString ChosenLanguageFile::read(const QString& iniFileName) {
    if (!read_) {
        // Set whatever the file yields, so an empty name is remembered too and later calls ignore
        // iniFileName.
        read_ = true;
        name_ = recordedName(TIniFis(iniFileName, true));
    }
    return name_;
}

void ChosenLanguageFile::write(const QString& name, const QString& iniFileName) {
    // Marks the record as read; otherwise the next read would replace the new name with the
    // file's.
    read(iniFileName);
    name_ = name;
    TIniFis settings(iniFileName, false);
    recordName(settings, name);
}

QString ChosenLanguageFile::nameInBytes(const QByteArray& settings) {
    MemIniFile ini{QString()};
    ini.LoadFromBytes(settings);
    return recordedName(ini);
}

QByteArray ChosenLanguageFile::bytesWithName(const QByteArray& settings, const QString& name) {
    MemIniFile ini{QString()};
    ini.LoadFromBytes(settings);
    // A writable settings file is written as UTF-16.
    ini.SetEncoding(platform::TextEncoding::Utf16LE);
    recordName(ini, name);
    return ini.FileBytes();
}

QString ReadLangFileName(const QString& iniFileName) {
    return runRecord().read(iniFileName);
}

void WriteLangFileName(const QString& name, const QString& iniFileName) {
    runRecord().write(name, iniFileName);
}
