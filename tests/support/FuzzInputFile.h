#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What the fuzz targets of file readers share: a trap for a broken rule, and
// the input written to a file of the process's own in the temporary folder
// (header-only, so that the harnesses need no test library).

inline void FuzzCheck(bool condition) {
    if (!condition)
        std::abort();
}

// Writes the input to the file "sorvan-NAME-fuzz-PID.EXTENSION" and returns
// its path.
inline QString WriteFuzzInputFile(const char* name, const char* extension, const std::uint8_t* data,
                                  std::size_t size) {
    const QString fileName = QDir::tempPath() + QStringLiteral("/sorvan-%1-fuzz-%2.%3")
                                                    .arg(QLatin1String(name))
                                                    .arg(QCoreApplication::applicationPid())
                                                    .arg(QLatin1String(extension));
    QFile file(fileName);
    FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FuzzCheck(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    return fileName;
}
