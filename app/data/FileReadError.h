#pragma once

#include <QString>

#include <stdexcept>

// A project file that exists but cannot be read (no permission, locked by its
// mode bits, a read error). Thrown by the loaders whose callers must tell it
// apart from their result codes.
class FileReadError : public std::runtime_error {
public:
    // cause: the system's cause, when known; message: the text for the user,
    // "Cannot read file <name>" when empty.
    explicit FileReadError(const QString& fileName, const QString& cause = {},
                           const QString& message = {})
        : std::runtime_error(message.isEmpty() ? "Cannot read file " + fileName.toStdString()
                                               : message.toStdString()),
          FFileName(fileName), FCause(cause) {}

    const QString& FileName() const { return FFileName; }
    const QString& Cause() const { return FCause; }

private:
    QString FFileName;
    QString FCause;
};
