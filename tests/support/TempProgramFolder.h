#pragma once

#include <TextFile.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh program folder for one test: the program's files are read from and
// written to it, so tests never share files and can run in parallel.
class TempProgramFolder {
public:
    TempProgramFolder();
    // The folder made inside parentFolder.
    explicit TempProgramFolder(const QString& parentFolder);
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Writes raw bytes to a file inside the folder and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    // Writes the lines as a text file in the encoding, as the program writes
    // one (TextFileBytes), and returns its path.
    QString writeTextFile(const QString& name, const QStringList& lines,
                          platform::TextEncoding encoding = platform::TextEncoding::Utf16LE) const;

private:
    QTemporaryDir dir_;
};
