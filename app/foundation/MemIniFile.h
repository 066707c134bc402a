#pragma once

#include <AtomicFile.h>
#include <TextFile.h>

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An ini file held in memory: sections of "name=value" keys, read from a text
// file whose encoding comes from its byte-order mark and written back whole.
//
// Reading: every line is trimmed; empty lines, lines beginning with ";" and
// lines before the first section are ignored; "[name]" opens a section; a
// section name that occurs again is ignored with its keys; in a key line the
// text before the first "=" is the key and the rest the value, both trimmed; a
// line without "=" is a key without a value; a key that occurs again in its
// section is ignored. Section and key names compare without regard to case.
//
// Writing: every section as "[name]", its keys in the order in which they were
// first read or written, and an empty line after each section.
class MemIniFile {
public:
    explicit MemIniFile(QString fileName);
    virtual ~MemIniFile() = default;
    MemIniFile(const MemIniFile&) = delete;
    MemIniFile& operator=(const MemIniFile&) = delete;

    const QString& FileName() const { return fileName_; }
    platform::TextEncoding Encoding() const { return encoding_; }
    void SetEncoding(platform::TextEncoding encoding) { encoding_ = encoding; }

    // Replaces the content by the file's; a missing file gives an empty
    // content. False when the file exists but cannot be read.
    bool LoadFromFile();
    // Replaces the content by that of a file's bytes; false when some bytes
    // are no text in the encoding (platform::decodeText): the content then
    // holds the file in part.
    bool LoadFromBytes(const QByteArray& bytes);
    // Replaces the content by the lines of an ini text.
    void SetStrings(const QStringList& lines);
    // The content as it would be written, one line each.
    QStringList GetStrings() const;
    // The content's bytes in its encoding, as UpdateFile writes them.
    QByteArray FileBytes() const;
    // Writes the content to the file through a temporary file and a rename in
    // the same folder; false (the old file unchanged) when it cannot be written.
    // Through `through`, another name of the file (one through its folder's
    // open descriptor), where given.
    bool UpdateFile(const QString& through = QString()) const;
    // Hands the content's bytes, as UpdateFile writes them, to the sink;
    // false (errno set) when the sink refused them or a test's write fault
    // (SetWriteFaultAfter) stopped them, as a full disk would (ENOSPC).
    bool WriteContent(const platform::ContentSink& sink) const;
    void Clear();

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    // The section names, in file order.
    QStringList ReadSections() const;
    // The key names of a section, in order; empty for a missing section.
    QStringList ReadSection(const QString& section) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    // Decimal, or hexadecimal after "$" or "0x"; def for anything else.
    int ReadInteger(const QString& section, const QString& ident, int def) const;
    void WriteInteger(const QString& section, const QString& ident, int value);
    // True for any integer other than 0.
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    void WriteBool(const QString& section, const QString& ident, bool value);
    // Dates in the program's short date pattern (ShortDatePattern).
    QDate ReadDate(const QString& section, const QString& ident, const QDate& def) const;
    void WriteDate(const QString& section, const QString& ident, const QDate& value);
    virtual double ReadFloat(const QString& section, const QString& ident, double def) const;
    virtual void WriteFloat(const QString& section, const QString& ident, double value);

    // The pattern in which dates are written and read.
    static QString ShortDatePattern() { return QStringLiteral("yyyy-MM-dd"); }

    // For tests of failing writes: every later UpdateFile stops with an error
    // after writing that many bytes, as on a full disk; a negative value ends
    // the fault.
    static void SetWriteFaultAfter(qint64 bytes);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> keys;
        QHash<QString, qsizetype> keyIndex; // folded key name -> index in keys
    };

    const Section* findSection(const QString& name) const;
    Section& sectionForWriting(const QString& name);
    void reindexSections();

    QString fileName_;
    platform::TextEncoding encoding_ = platform::TextEncoding::Ansi;
    QList<Section> sections_;
    QHash<QString, qsizetype> sectionIndex_; // folded section name -> index
};
