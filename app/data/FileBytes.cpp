/*
 * Repeats partial reads until size bytes have arrived; a size of 0 succeeds unread.
 */
#include "FileBytes.h"

bool ReadFileBytes(QFileDevice& file, qint64 size, char* buffer) {
    qint64 got = 0;
    while (got < size) {
        const qint64 read = file.read(buffer + got, size - got);
        if (read <= 0)
            break;
        got += read;
    }
    return got == size;
}
