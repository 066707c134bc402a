#pragma once

#include <QBuffer>
#include <QString>

// The whole content of a memory stream as two upper-case hexadecimal digits
// per byte; empty for no stream or an empty one. The stream is put back to
// its start.
void StreamToHex(QBuffer* stream, QString& text);
