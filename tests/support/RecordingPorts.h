/*
 * Test doubles that keep the last value, a count or a list of what they were asked, and touch no
 * real desktop service. InstalledRecordingPorts owns one of each and registers them together, so a
 * test runs code that uses the ports and then reads the members.
 */
#pragma once

#include "ControlPorts.h"

#include <QString>
#include <QStringList>

#include <vector>

// Recording stand-ins for the desktop services, installed for the life of a
// test fixture.
struct RecordingBeeper final : TBeeper {
    int beeps = 0;
    void Beep() override { ++beeps; }
};

struct RecordingScreenCursor final : TScreenCursorPort {
    TScreenCursor cursor = TScreenCursor::crDefault;
    // Counts each call, also one that sets the cursor already shown.
    int changes = 0;
    void SetScreenCursor(TScreenCursor value) override {
        cursor = value;
        ++changes;
    }
};

struct RecordingOpener final : TDocumentOpener {
    QStringList opened;
    bool OpenDocument(const QString& fileName) override {
        opened << fileName;
        return true;
    }
    bool IsProgramRegistered(const QString&) override { return true; }
};

struct RecordingTaskbar final : TTaskbar {
    TTaskBarProgressState state = TTaskBarProgressState::None;
    // -1 tells a value that was not set from a real 0.
    int maxValue = -1;
    int value = -1;
    QString overlay;
    void SetProgressState(TTaskBarProgressState s) override { state = s; }
    void SetProgressMaxValue(int v) override { maxValue = v; }
    void SetProgressValue(int v) override { value = v; }
    void SetOverlayIcon(const QString& name) override { overlay = name; }
};

// Installs the recording beeper, cursor, opener and taskbar while it lives.
struct InstalledRecordingPorts {
    RecordingBeeper beeper;
    RecordingScreenCursor cursor;
    RecordingOpener opener;
    RecordingTaskbar taskbar;
    InstalledRecordingPorts() {
        // The setters get addresses of members, which is why the object cannot be copied.
        SetBeeper(&beeper);
        SetScreenCursorPort(&cursor);
        SetDocumentOpener(&opener);
        SetTaskbarPort(&taskbar);
    }
    ~InstalledRecordingPorts() {
        // The ports are withdrawn before the members they point to are destroyed.
        SetBeeper(nullptr);
        SetScreenCursorPort(nullptr);
        SetDocumentOpener(nullptr);
        SetTaskbarPort(nullptr);
    }
    InstalledRecordingPorts(const InstalledRecordingPorts&) = delete;
    InstalledRecordingPorts& operator=(const InstalledRecordingPorts&) = delete;
};
