#include "FileBytes.h"

bool ReadFileBytes(QFileDevice& file, qint64 size, QByteArray& bytes) {
    bytes.resize(qsizetype(size));
    qint64 got = 0;
    while (got < size) {
        const qint64 read = file.read(bytes.data() + got, size - got);
        if (read <= 0)
            break;
        got += read;
    }
    if (got == size)
        return true;
    bytes.clear();
    return false;
}
