/*
 * Hex-encodes a buffer's whole data, whatever its current position, then rewinds it.
 */
#include "UtilStream.h"

void StreamToHex(QBuffer* stream, QString& text) {
    text.clear();
    if (!stream)
        return;
    text = QString::fromLatin1(stream->data().toHex().toUpper());
    stream->seek(0);
}
