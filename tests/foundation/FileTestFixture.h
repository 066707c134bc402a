#pragma once

#include "FakeClock.h"
#include "FisUtil.h"
#include "MemIniFile.h"
#include "TempProgramFolder.h"
#include <RecordingMessageSink.h>
#include <ScopedFileWaitClock.h>

#include <QFile>
#include <gtest/gtest.h>

// A program folder of its own, a clock that only moves when waited on, and
// recorded messages: no test of the file layer ever sleeps or shows a dialog.
class FileTest : public ::testing::Test {
protected:
    ~FileTest() override {
        SetFileLockTest(nullptr);
        MemIniFile::SetWriteFaultAfter(-1);
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    static QByteArray readBytes(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The text as UTF-16 little endian with its byte-order mark.
    static QByteArray utf16(const QString& text) {
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar ch : text) {
            bytes.append(char(ch.unicode() & 0xFF));
            bytes.append(char(ch.unicode() >> 8));
        }
        return bytes;
    }

    TempProgramFolder folder;
    platform::FakeClock clock;
    ScopedFileWaitClock waitsOnClock{clock};
    RecordingMessageSink messages;
};
