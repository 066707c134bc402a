/*
 * Remembers how a file stood when it was read, so that the save questions can compare that with
 * what stands at the name now. Read comes first; the other methods answer from what it stored.
 */
#include "EditedFile.h"

#include <FctStrMessages.h>
#include <QtText.h>
#include <UnreadFileTexts.h>

TProjectFileLines TEditedFile::Read(const QString& fileName) {
    TProjectFileLines read = ReadProjectFileLines(fileName);
    FFileName = fileName;
    FStatus = read.result.status;
    FDecodedWhole = read.decodedWhole;
    FStamp = read.stamp;
    return read;
}

bool TEditedFile::ChangedSinceRead() const {
    return platform::currentFileStamp(platform::toPath(FFileName)) != FStamp;
}

QStringList TEditedFile::SaveQuestions() const {
    QStringList questions;
    // Also empty for an unreadable file, so an empty list alone does not permit saving: test
    // Unreadable() as well.
    if (Unreadable())
        return questions;
    if (ChangedSinceRead())
        questions.append(FillPlaceholder(FisUtilMsg::ChangedSinceRead, FFileName));
    if (ReadInPart())
        questions.append(FillPlaceholder(FisUtilMsg::SaveOverReadInPart, FFileName));
    return questions;
}
