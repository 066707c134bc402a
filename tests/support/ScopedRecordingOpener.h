#pragma once

#include "ControlPorts.h"

#include <QStringList>

// Takes the place of the desktop's document opener while it lives and
// records what would be opened instead of opening it; with opens false it
// plays a desktop where nothing can be started.
class ScopedRecordingOpener final : public TDocumentOpener {
public:
    ScopedRecordingOpener() { SetDocumentOpener(this); }
    ~ScopedRecordingOpener() override { SetDocumentOpener(nullptr); }
    ScopedRecordingOpener(const ScopedRecordingOpener&) = delete;
    ScopedRecordingOpener& operator=(const ScopedRecordingOpener&) = delete;
    bool OpenDocument(const QString& FileName) override {
        opened << FileName;
        return opens;
    }
    bool IsProgramRegistered(const QString&) override { return true; }
    QStringList opened;
    bool opens = true;
};
