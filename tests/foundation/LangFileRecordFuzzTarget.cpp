/*
 * Takes arbitrary bytes as a settings file and aborts unless the language file name read from it
 * survives being written and read again. The name is written back into the same file, so the round
 * trip must hold among damaged content too.
 */
#include "LangFileRecordFuzzTarget.h"

#include "LangFileRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

QString settingsFile() {
    return QDir::tempPath() + QStringLiteral("/sorvan-lang-record-fuzz-") +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".ini");
}

} // namespace

int FuzzLangFileRecord(const std::uint8_t* data, std::size_t size) {
    static const QString fileName = settingsFile();
    {
        QFile file(fileName);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ChosenLanguageFile record;
    const QString name = record.read(fileName);
    // Blanks and control characters at the ends are the file's, not the name's.
    check(name.isEmpty() || (name.front().unicode() > u' ' && name.back().unicode() > u' '));
    record.write(name, fileName);
    // Read by a new object, so a match cannot come from state kept in record.
    check(ChosenLanguageFile().read(fileName) == name);
    QFile::remove(fileName);
    return 0;
}
