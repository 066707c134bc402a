#pragma once

#include <QString>

#include <stdexcept>

// A project file that exists but cannot be read (no permission, locked by its
// mode bits, a read error). Thrown by the loaders whose callers must tell it
// apart from their result codes.
class FileReadError : public std::runtime_error {
public:
    explicit FileReadError(const QString& fileName)
        : std::runtime_error("Cannot read file " + fileName.toStdString()), FFileName(fileName) {}

    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
};
