#pragma once

#include <QFileDevice>

// The first `size` bytes of an open file, read in one go into `buffer`, which
// holds at least `size` bytes. False when the file ends before them (another
// program truncated it after `size` was taken) or a read fails: a file that
// shrinks while it is read is a read error, never a short text.
bool ReadFileBytes(QFileDevice& file, qint64 size, char* buffer);
