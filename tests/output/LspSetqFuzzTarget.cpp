/*
 * Fuzzes WriteLspSetqVar: the input bytes become a file, the same assignment is written to it
 * twice, and a broken rule aborts the process. The second write must leave the bytes as the first
 * did. For an input that is not empty, the encoding mark must also be unchanged and the assignment
 * must follow it directly, in the detected encoding.
 */
#include "LspSetqFuzzTarget.h"

#include "LspAddLin.h"

#include <TextFile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QString lispFile() {
    return QDir::tempPath() + QStringLiteral("/sorvan-setq-fuzz-") +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".lsp");
}

} // namespace

int FuzzLspSetqLines(const std::uint8_t* data, std::size_t size) {
    // One name per process, reused for its later inputs, so that fuzzers running side by side do
    // not share a file.
    static const QString fileName = lispFile();
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        // This scope closes the file, and so writes out its buffer, before WriteLspSetqVar works
        // on it.
        QFile file(fileName);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(original);
    }
    try {
        WriteLspSetqVar(QStringLiteral("C:\\a \"b\""), QStringLiteral("VAR"), fileName);
    } catch (const LspFileError&) {
        std::abort();
    }
    const QByteArray once = readAll(fileName);
    WriteLspSetqVar(QStringLiteral("C:\\a \"b\""), QStringLiteral("VAR"), fileName);
    check(readAll(fileName) == once);
    QFile::remove(fileName);
    if (original.isEmpty())
        return 0;
    // The assignment starts the text, in the file's encoding, after its mark.
    std::size_t markLength = 0;
    const platform::TextEncoding encoding = platform::detectEncoding(
        std::string_view(original.constData(), std::size_t(original.size())), &markLength);
    QByteArray head = "(SETQ VAR\"";
    if (encoding == platform::TextEncoding::Utf16LE ||
        encoding == platform::TextEncoding::Utf16BE) {
        // "(" becomes 28 00 in little-endian and 00 28 in big-endian.
        QByteArray wide;
        for (const char c : head)
            wide += encoding == platform::TextEncoding::Utf16LE ? QByteArray(1, c) + '\0'
                                                                : '\0' + QByteArray(1, c);
        head = wide;
    }
    check(once.left(qsizetype(markLength)) == original.left(qsizetype(markLength)));
    check(once.mid(qsizetype(markLength)).startsWith(head));
    return 0;
}
