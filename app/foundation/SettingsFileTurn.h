#pragma once

#include <QString>

#include <chrono>

// A settings file's turn inside this process: one thread at a time loads,
// changes and rewrites the file, so that two threads' changes never
// overwrite each other (the file's lock only keeps other processes out). The
// thread that holds a file's turn may take it again (nested instances on one
// thread); another thread waits for it, at most a bounded time.
class SettingsFileTurn {
public:
    SettingsFileTurn(const QString& fileName, std::chrono::milliseconds wait);
    ~SettingsFileTurn();
    SettingsFileTurn(const SettingsFileTurn&) = delete;
    SettingsFileTurn& operator=(const SettingsFileTurn&) = delete;

    // False when the wait ended before the turn came.
    bool Held() const { return FHeld; }

private:
    QString FKey;
    bool FHeld = false;
};
