// What an editor's Save asks before it writes over its file: whether what
// stands at the name is still the file read, and whether the file was read
// whole.

#include <core/EditedFile.h>

#include "FctStrMessages.h"
#include "UnreadFileTexts.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

bool WriteLayerBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct timespec ModifiedTime(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mtim;
}

bool SetModifiedTime(const QString& path, struct timespec time) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

QString ChangedQuestion(const QString& file) {
    return FillPlaceholder(FisUtilMsg::ChangedSinceRead, file);
}

} // namespace

// Another file at the name (even with the same bytes and time), the file
// written since, or no file where one was read, or one where none was: Save
// asks; the file as it was read: Save asks nothing.
TEST(EditedFile, AFileChangedSinceItWasReadIsAskedAbout) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray bytes("LONG_PLAN,Y,PROFILES,3,Y,Y\r\n");
    struct Change {
        const char* name;
        bool fileFirst;
        std::function<bool(const QString&)> change;
        bool asked;
    };
    const Change changes[] = {
        {"nothing changed", true, [](const QString&) { return true; }, false},
        {"replaced by a file of the same bytes and time", true,
         [&](const QString& file) {
             const QString other = file + QStringLiteral(".new");
             return WriteLayerBytes(other, bytes) && SetModifiedTime(other, ModifiedTime(file)) &&
                    ::rename(QFile::encodeName(other).constData(),
                             QFile::encodeName(file).constData()) == 0;
         },
         true},
        {"rewritten in place, longer", true,
         [](const QString& file) {
             QFile same(file);
             return same.open(QIODevice::Append) && same.write("ROADS,N,X,3,N,Y\r\n") > 0;
         },
         true},
        {"rewritten in place, same size, later", true,
         [&](const QString& file) {
             struct timespec time = ModifiedTime(file);
             QFile same(file);
             if (!same.open(QIODevice::ReadWrite) ||
                 same.write(QByteArray(bytes.size(), 'x')) != bytes.size())
                 return false;
             same.close();
             ++time.tv_sec;
             return SetModifiedTime(file, time);
         },
         true},
        {"removed", true, [](const QString& file) { return QFile::remove(file); }, true},
        {"none read, none now", false, [](const QString&) { return true; }, false},
        {"none read, one made", false,
         [&](const QString& file) { return WriteLayerBytes(file, bytes); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const QString file = folder.filePath(QString::fromLatin1(change.name) + ".lay");
        if (change.fileFirst) {
            ASSERT_TRUE(WriteLayerBytes(file, bytes));
        }
        TEditedFile edited;
        edited.Read(file);
        ASSERT_TRUE(change.change(file));
        EXPECT_EQ(edited.ChangedSinceRead(), change.asked);
        EXPECT_EQ(edited.SaveQuestions(),
                  change.asked ? QStringList{ChangedQuestion(file)} : QStringList{});
    }
}

// A file some of whose bytes are no text in its encoding is read in part and
// saved over only after a Yes; one read whole is saved without a question.
TEST(EditedFile, AFileNotDecodedWholeIsReadInPart) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* name;
        QByteArray bytes;
        bool whole;
    } files[] = {
        {"UTF-8 mark and a Latin-1 byte", "\xEF\xBB\xBF\x63\x61\x66\xE9\r\n", false},
        {"UTF-16 LE with an odd last byte", QByteArray("\xFF\xFEx\x00y", 5), false},
        {"UTF-16 BE with an odd last byte", QByteArray("\xFE\xFF\x00x\x00", 5), false},
        {"UTF-16 LE with an unpaired surrogate", QByteArray("\xFF\xFE\x3D\xD8x\x00", 6), false},
        {"UTF-16 LE whole", QByteArray("\xFF\xFE\x3D\xD8\x00\xDEx\x00", 8), true},
        {"UTF-8 mark whole", "\xEF\xBB\xBF\x63\x61\x66\xC3\xA9\r\n", true},
        {"the code page", "caf\xE9\r\n", true},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = folder.filePath(QString::fromLatin1(file.name));
        ASSERT_TRUE(WriteLayerBytes(path, file.bytes));
        TEditedFile edited;
        const TProjectFileLines read = edited.Read(path);
        EXPECT_TRUE(read.result.ok());
        EXPECT_EQ(read.decodedWhole, file.whole);
        EXPECT_EQ(edited.ReadInPart(), !file.whole);
        EXPECT_EQ(edited.SaveQuestions(),
                  file.whole ? QStringList{}
                             : QStringList{FillPlaceholder(FisUtilMsg::SaveOverReadInPart, path)});
    }
}
