#include "ProjectFileRead.h"
#include "FisLay.h"
#include "FisRtb.h"
#include "ProfCfgFile.h"
#include "TextFileTestSupport.h"
#include "UnreadFileTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString SystemCause(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Something that stands at a name and cannot be read, and the cause the
// readers give for it.
struct Unreadable {
    const char* name;
    std::function<bool(const QString&)> make;
    QString cause;
};

std::vector<Unreadable> UnreadableShapes() {
    return {
        {"a folder", [](const QString& path) { return QDir().mkpath(path); }, SystemCause(EISDIR)},
        {"a pipe",
         [](const QString& path) {
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         },
         FisUtilMsg::NotOrdinaryFile},
        {"a file whose read fails",
         [](const QString& path) { return QFile::link(UnreadableFile, path); }, SystemCause(EIO)}};
}

// Every reader of a file written back under its name takes anything at the
// name that cannot be read for an unreadable file, with the cause, never for
// a missing one that would leave defaults to save.
TEST(ProjectFileRead, WhatCannotBeReadIsUnreadableWithTheCauseAndNothingIsNoFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath(QStringLiteral("missing.cfg"));
    EXPECT_EQ(ReadProjectFileLines(missing).result.status, FileReadStatus::NoFile);
    EXPECT_TRUE(NothingAtName(missing));
    EXPECT_TRUE(NothingAtName(QString()));
    const QString text = folder.filePath(QStringLiteral("text.cfg"));
    ASSERT_TRUE(QFile(text).open(QIODevice::WriteOnly));
    EXPECT_TRUE(ReadProjectFileLines(text).result.ok());

    for (const Unreadable& shape : UnreadableShapes()) {
        SCOPED_TRACE(shape.name);
        const QString path = folder.filePath(QString::fromLatin1(shape.name));
        ASSERT_TRUE(shape.make(path));
        EXPECT_FALSE(NothingAtName(path));
        const TProjectFileLines read = ReadProjectFileLines(path);
        EXPECT_EQ(read.result.status, FileReadStatus::Unreadable);
        EXPECT_EQ(read.result.cause, shape.cause);
        EXPECT_EQ(TLayTable().ReadLayFile(path).cause, shape.cause);
        EXPECT_EQ(TRtbTable().ReadRubFile(path).cause, shape.cause);
        TProfCfgFile cfg;
        EXPECT_EQ(cfg.ReadCfg(path, true).cause, shape.cause);
        EXPECT_FALSE(cfg.CfgLoaded());
    }
}

} // namespace
