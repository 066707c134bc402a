#pragma once

#include "FuzzCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

// For the fuzz targets of jobs that take a file by its path: the input
// written to a file of the process's own in the temporary folder
// (header-only, so that the harnesses need no test library).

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
