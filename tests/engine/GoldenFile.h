#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Reviewed output files of the engine's tests live in tests/engine/golden.
// SORVAN_UPDATE_GOLDEN=1 in the environment writes them anew instead of
// comparing (review the difference before committing it).

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void ExpectGoldenBytes(const QByteArray& written, const QString& goldenName) {
    const QString golden = QDir(QStringLiteral(SORVAN_ENGINE_GOLDEN_DIR)).filePath(goldenName);
    if (qEnvironmentVariableIntValue("SORVAN_UPDATE_GOLDEN") == 1) {
        QFile file(golden);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(written);
        return;
    }
    EXPECT_EQ(written.toStdString(), ReadBytes(golden).toStdString()) << goldenName.toStdString();
}
