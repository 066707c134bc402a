#pragma once

#include <QSaveFile>

// A QSaveFile that follows symbolic links only as the platform's atomic
// writes do: opening fails where a link on the way to the file belongs to
// another user and lies in a folder others may write.
class SafeSaveFile final : public QSaveFile {
public:
    explicit SafeSaveFile(const QString& name) : QSaveFile(name) {}
    bool open(OpenMode mode) override;
};
