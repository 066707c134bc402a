/*
 * Points ProgramPaths at a temporary folder on construction and withdraws it in the destructor,
 * whose body runs before dir_ is destroyed and the folder removed. The write helpers put files
 * into that folder and return their full paths.
 */
#include "TempProgramFolder.h"
#include "TextFileTestSupport.h"

#include "ProgramPaths.h"

#include <QFile>

TempProgramFolder::TempProgramFolder() {
    ProgramPaths::setProgramFolder(dir_.path());
}

// QTemporaryDir replaces the X's with random characters, so several folders can share one parent.
TempProgramFolder::TempProgramFolder(const QString& parentFolder)
    : dir_(parentFolder + QStringLiteral("/program-XXXXXX")) {
    ProgramPaths::setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder() {
    ProgramPaths::setProgramFolder(QString());
}

QString TempProgramFolder::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString full = dir_.filePath(name);
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return full;
}

QString TempProgramFolder::writeTextFile(const QString& name, const QStringList& lines,
                                         platform::TextEncoding encoding) const {
    return writeFile(name, TextFileBytes(lines, encoding));
}
