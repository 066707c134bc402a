#pragma once

#include <AtomicFile.h>

#include <QIODevice>
#include <QString>

#include <string_view>

// The main program's writer of a user's file: a Qt device over the platform's
// atomic replace (platform::AtomicFileWriter), used as QSaveFile is. open
// (write-only) makes the temporary file beside the file, following symbolic
// links only as the platform's atomic writes do; commit forces it to disk and
// renames it over the file. A device destroyed without a successful commit
// leaves the old file as it was.
class SafeSaveFile final : public QIODevice {
public:
    explicit SafeSaveFile(const QString& name) : FFileName(name) {}
    ~SafeSaveFile() override;

    QString fileName() const { return FFileName; }
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // False when a write, the sync or the rename failed.
    bool commit();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    QString FFileName;
    platform::AtomicFileWriter FWriter;
};

// Replaces the file's whole content by the bytes in one step
// (platform::replaceFileContent); false when it could not.
bool SaveFileContent(const QString& fileName, std::string_view bytes);
