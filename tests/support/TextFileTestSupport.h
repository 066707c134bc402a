#pragma once

#include <QtText.h>
#include <TextFile.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

// The bytes of a text file of these lines in the encoding, as the program
// writes it.
inline QByteArray TextFileBytes(const QStringList& lines,
                                platform::TextEncoding encoding = platform::TextEncoding::Utf16LE) {
    std::vector<std::u16string> texts;
    for (const QString& line : lines)
        texts.push_back(platform::toU16String(line));
    return QByteArray::fromStdString(platform::encodeTextLines(texts, encoding));
}

inline QByteArray FileBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An existing file that opens but cannot be read, whoever runs the test.
// A file written as UTF-16 LE with its byte-order mark, as text.
inline QString Utf16LeFileText(const QString& fileName) {
    const QByteArray bytes = FileBytes(fileName);
    if (bytes.size() < 2)
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

inline const QString UnreadableFile = QStringLiteral("/proc/self/mem");

// The program's English language file, copied from beside the test program
// into the folder; its path.
inline QString CopyEnglishLangFile(const QString& folder) {
    const QString name = QStringLiteral("Sorvan-english.lng");
    const QString target = folder + u'/' + name;
    QFile::copy(QCoreApplication::applicationDirPath() + u'/' + name, target);
    return target;
}
