#include "LspAddLin.h"

#include "EntMakeValues.h"

#include <AnsiCodePage.h>
#include <AtomicFile.h>
#include <QtText.h>
#include <TextFile.h>

#include <QFile>
#include <QFileInfo>

namespace {

// The text in the file's encoding, without byte-order mark.
QByteArray encodeAs(const QString& text, platform::TextEncoding encoding) {
    switch (encoding) {
    case platform::TextEncoding::Utf8:
    case platform::TextEncoding::Utf8NoMark:
        return text.toUtf8();
    case platform::TextEncoding::Utf16LE:
    case platform::TextEncoding::Utf16BE: {
        QByteArray bytes;
        bytes.reserve(text.size() * 2);
        const bool little = encoding == platform::TextEncoding::Utf16LE;
        for (const QChar c : text) {
            const char lo = static_cast<char>(c.unicode() & 0xFF);
            const char hi = static_cast<char>(c.unicode() >> 8);
            bytes.append(little ? lo : hi);
            bytes.append(little ? hi : lo);
        }
        return bytes;
    }
    case platform::TextEncoding::Ansi:
        break;
    }
    return QByteArray::fromStdString(platform::ansiCodePage().encode(platform::toU16String(text)));
}

QString decodeAs(const QByteArray& bytes, platform::TextEncoding encoding) {
    switch (encoding) {
    case platform::TextEncoding::Utf8:
    case platform::TextEncoding::Utf8NoMark:
        return QString::fromUtf8(bytes);
    case platform::TextEncoding::Utf16LE:
    case platform::TextEncoding::Utf16BE: {
        QString text;
        const bool little = encoding == platform::TextEncoding::Utf16LE;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            text.append(QChar(little ? (b << 8 | a) : (a << 8 | b)));
        }
        return text;
    }
    case platform::TextEncoding::Ansi:
        break;
    }
    return platform::toQString(platform::ansiCodePage().decode(bytes.toStdString()));
}

// The text in which the leading assignments are looked for: one character
// per byte in the 8-bit encodings and per code unit in UTF-16, so that every
// position maps back to the file's bytes exactly (a UTF-8 decoder would turn
// a malformed sequence into one character of another length).
class ScanText {
public:
    ScanText(const QByteArray& bytes, platform::TextEncoding encoding)
        : encoding_(encoding),
          text_(isWide() ? decodeAs(bytes, encoding) : QString::fromLatin1(bytes)) {}

    const QString& text() const { return text_; }
    // The file's bytes of a stretch of the text, and what they say.
    QByteArray bytes(qsizetype from, qsizetype length) const {
        const QString part = text_.mid(from, length);
        return isWide() ? encodeAs(part, encoding_) : part.toLatin1();
    }
    QString decoded(qsizetype from, qsizetype length) const {
        return decodeAs(bytes(from, length), encoding_);
    }

private:
    bool isWide() const {
        return encoding_ == platform::TextEncoding::Utf16LE ||
               encoding_ == platform::TextEncoding::Utf16BE;
    }

    platform::TextEncoding encoding_;
    QString text_;
};

// Length of a "(SETQ NAME"...")" form at `from` in text (0 when there is
// none there) and the variable's name as the file's encoding reads it.
qsizetype assignmentAt(const ScanText& scan, qsizetype from, QString* name) {
    const QString& text = scan.text();
    const QString head = QStringLiteral("(SETQ ");
    if (text.mid(from, head.size()).compare(head, Qt::CaseInsensitive) != 0) {
        return 0;
    }
    const qsizetype quote = text.indexOf(u'"', from + head.size());
    if (quote < 0) {
        return 0;
    }
    *name = scan.decoded(from + head.size(), quote - from - head.size());
    for (qsizetype i = quote + 1; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
        } else if (text[i] == u'"') {
            return i + 1 < text.size() && text[i + 1] == u')' ? i + 2 - from : 0;
        }
    }
    return 0;
}

// The file's bytes of the assignments that stand in front of the text's
// first other form, less those of varName; `headLength` receives the length
// of all of them in the scanned text.
QByteArray otherLeadingAssignments(const ScanText& scan, const QString& varName,
                                   qsizetype* headLength) {
    QByteArray kept;
    qsizetype pos = 0;
    QString name;
    while (const qsizetype length = assignmentAt(scan, pos, &name)) {
        if (name.compare(varName, Qt::CaseInsensitive) != 0) {
            kept += scan.bytes(pos, length);
        }
        pos += length;
    }
    *headLength = pos;
    return kept;
}

} // namespace

QByteArray LspSetqVarBytes(const QByteArray& bytes, const QString& value, const QString& varName) {
    if (bytes.isEmpty()) {
        return bytes;
    }
    std::size_t markLength = 0;
    const platform::TextEncoding encoding =
        platform::detectEncoding(std::string_view(bytes.constData(), bytes.size()), &markLength);
    const QByteArray mark = bytes.left(static_cast<qsizetype>(markLength));
    QByteArray rest = bytes.mid(static_cast<qsizetype>(markLength));

    // Earlier assignments of the variable are dropped; the other leading
    // assignments and the bytes behind them stay as they were.
    const ScanText scan(rest, encoding);
    qsizetype headLength = 0;
    const QByteArray keptHead = otherLeadingAssignments(scan, varName, &headLength);
    rest.remove(0, scan.bytes(0, headLength).size());
    const QString assignment = QStringLiteral("(SETQ ") + varName + LspString(value) + u')';
    return mark + encodeAs(assignment, encoding) + keptHead + rest;
}

void WriteLspSetqVar(const QString& value, const QString& varName, const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) {
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw LspFileError(fileName);
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw LspFileError(fileName);
    }
    file.close();
    if (bytes.isEmpty()) {
        return;
    }
    const QByteArray result = LspSetqVarBytes(bytes, value, varName);
    if (!platform::replaceFileContent(platform::toPath(fileName),
                                      std::string_view(result.constData(), result.size()))) {
        throw LspFileError(fileName);
    }
}
