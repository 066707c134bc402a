#pragma once

#include <FileStamp.h>
#include <ProjectFileRead.h>

#include <QString>
#include <QStringList>

#include <optional>

// The file an editor shows, as the editor read it: whether it could be read,
// whether its bytes decoded whole, and which file stood at the name then, so
// that Save asks before it writes over a file read only in part or changed
// since.
class TEditedFile {
public:
    // Reads the file (ReadProjectFileLines) and keeps what Save must know.
    TProjectFileLines Read(const QString& fileName);

    // Something stands at the name that could not be read: nothing is ever
    // saved over it.
    bool Unreadable() const { return FStatus == FileReadStatus::Unreadable; }
    // Some of the file's bytes are no text in its encoding: the editor shows
    // the file in part.
    bool ReadInPart() const { return !FDecodedWhole; }
    // What stands at the name is no longer what was read: another file, the
    // file written since, nothing where a file was, or a file where there was
    // none.
    bool ChangedSinceRead() const;
    // The questions Save asks, in order, before it writes over a readable
    // file: about a file changed since it was read, then about one read only
    // in part. Each must be answered Yes.
    QStringList SaveQuestions() const;

private:
    QString FFileName;
    FileReadStatus FStatus = FileReadStatus::NoFile;
    bool FDecodedWhole = true;
    std::optional<platform::FileStamp> FStamp;
};
