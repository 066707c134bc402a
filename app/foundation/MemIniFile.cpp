/*
 * Parses ini text into sections, lets callers read and change them, and writes everything back.
 * Loading from a file or from bytes ends in SetStrings; saving runs from GetStrings through
 * FileBytes and WriteContent to UpdateFile. Lists hold sections and keys in order, while hashes
 * lead from case-folded names to list positions, so each change to a list must be matched in its
 * hash. The typed readers and writers all rest on ReadString and WriteString. Comment lines are
 * not stored, so a saved file no longer has them.
 */
#include "MemIniFile.h"

#include "FctStrNumbers.h"

#include <QtText.h>

#include "SafeSaveFile.h"
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <string_view>

namespace {

// One setting for all instances; a negative value means no fault. Being atomic, it may be set on
// one thread and read on another.
std::atomic<qint64> writeFaultAfter{-1};

// Each name used as a hash key must pass through here, on insertion and on lookup, or "Main" and
// "MAIN" would become two entries.
QString fold(const QString& name) {
    return name.toCaseFolded();
}

// Leading and trailing characters up to the blank (control characters and
// the blank) removed.
QString trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin).toString();
}

} // namespace

MemIniFile::MemIniFile(QString fileName) : fileName_(std::move(fileName)) {}

// The old content goes first, so a failed read leaves an empty content, not the former one. A
// missing file counts as success.
bool MemIniFile::LoadFromFile() {
    Clear();
    QFile file(fileName_);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so the error has to be asked for; otherwise
    // a cut-off file would pass as whole.
    if (file.error() != QFileDevice::NoError)
        return false;
    LoadFromBytes(bytes);
    return true;
}

bool MemIniFile::LoadFromBytes(const QByteArray& bytes) {
    const platform::TextLines text =
        platform::decodeTextLines(std::string_view(bytes.constData(), bytes.size()));
    // Remembered so that FileBytes later writes the content in the encoding it was read in.
    encoding_ = text.encoding;
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(text.lines.size()));
    for (const std::u16string& line : text.lines)
        lines.append(platform::toQString(line));
    SetStrings(lines);
    return text.whole;
}

void MemIniFile::SetStrings(const QStringList& lines) {
    Clear();
    // Null while lines are to be skipped: before the first section and below a repeated one.
    Section* current = nullptr;
    for (const QString& raw : lines) {
        // Trimming before the tests lets an indented ";" or "[" count as the start of its line.
        const QString line = trimmed(raw);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            const QString name = trimmed(QStringView(line).mid(1, line.size() - 2));
            // A section seen before is ignored together with its keys.
            current = sectionIndex_.contains(fold(name)) ? nullptr : &sectionForWriting(name);
            continue;
        }
        if (!current)
            continue;
        // Only the first "=" divides the line: "a=b=c" gives the key "a" with the value "b=c".
        const qsizetype equals = line.indexOf(u'=');
        const QString key = equals < 0 ? line : trimmed(QStringView(line).left(equals));
        const QString value = equals < 0 ? QString() : trimmed(QStringView(line).mid(equals + 1));
        const QString folded = fold(key);
        // The first occurrence of a key counts; later ones are dropped.
        if (!current->keyIndex.contains(folded)) {
            current->keyIndex.insert(folded, current->keys.size());
            current->keys.append({key, value});
        }
    }
}

QStringList MemIniFile::GetStrings() const {
    QStringList lines;
    for (const Section& section : sections_) {
        lines.append(u'[' + section.name + u']');
        for (const auto& [key, value] : section.keys)
            lines.append(key + u'=' + value);
        lines.append(QString());
    }
    return lines;
}

QByteArray MemIniFile::FileBytes() const {
    std::vector<std::u16string> lines;
    for (const QString& line : GetStrings())
        lines.push_back(platform::toU16String(line));
    return QByteArray::fromStdString(platform::encodeTextLines(lines, encoding_));
}

bool MemIniFile::WriteContent(const platform::ContentSink& sink) const {
    const QByteArray bytes = FileBytes();
    const qint64 fault = writeFaultAfter.load();
    // A limit below the content's size passes on just that many bytes and then fails; with 50
    // bytes of content, a limit of 10 hands over 10, while a limit of 50 or more changes nothing.
    if (fault >= 0 && fault < bytes.size()) {
        sink(std::string_view(bytes.constData(), std::size_t(fault)));
        errno = ENOSPC;
        return false;
    }
    return sink(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

bool MemIniFile::UpdateFile(const QString& through) const {
    // Each step below runs only if the one before it succeeded, and a short write counts as a
    // failure, so commit is not reached with part of the content.
    SafeSaveFile file(through.isEmpty() ? fileName_ : through);
    // Not committed after a failed write: the temporary file is removed.
    return file.open(QIODevice::WriteOnly) && WriteContent([&file](std::string_view bytes) {
               return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
           }) &&
           file.commit();
}

void MemIniFile::SetWriteFaultAfter(qint64 bytes) {
    writeFaultAfter.store(bytes);
}

void MemIniFile::Clear() {
    sections_.clear();
    sectionIndex_.clear();
}

const MemIniFile::Section* MemIniFile::findSection(const QString& name) const {
    const auto found = sectionIndex_.constFind(fold(name));
    return found == sectionIndex_.constEnd() ? nullptr : &sections_[*found];
}

// Finds the section or appends an empty one under the name as spelled here. The reference points
// into sections_, so do not use it after another section is added or removed.
MemIniFile::Section& MemIniFile::sectionForWriting(const QString& name) {
    const QString folded = fold(name);
    const auto found = sectionIndex_.constFind(folded);
    if (found != sectionIndex_.constEnd())
        return sections_[*found];
    // The size before the append is the position the new section is about to get.
    sectionIndex_.insert(folded, sections_.size());
    sections_.append(Section{name, {}, {}});
    return sections_.last();
}

// Needed after a removal, which shifts every later section down by one and leaves their stored
// positions wrong.
void MemIniFile::reindexSections() {
    sectionIndex_.clear();
    for (qsizetype i = 0; i < sections_.size(); ++i)
        sectionIndex_.insert(fold(sections_[i].name), i);
}

bool MemIniFile::SectionExists(const QString& section) const {
    return findSection(section) != nullptr;
}

bool MemIniFile::ValueExists(const QString& section, const QString& ident) const {
    const Section* found = findSection(section);
    return found && found->keyIndex.contains(fold(ident));
}

QStringList MemIniFile::ReadSections() const {
    QStringList names;
    for (const Section& section : sections_)
        names.append(section.name);
    return names;
}

QStringList MemIniFile::ReadSection(const QString& section) const {
    QStringList names;
    if (const Section* found = findSection(section)) {
        for (const auto& key : found->keys)
            names.append(key.first);
    }
    return names;
}

void MemIniFile::EraseSection(const QString& section) {
    const auto found = sectionIndex_.constFind(fold(section));
    if (found == sectionIndex_.constEnd())
        return;
    sections_.removeAt(*found);
    reindexSections();
}

void MemIniFile::DeleteKey(const QString& section, const QString& ident) {
    const auto foundSection = sectionIndex_.constFind(fold(section));
    if (foundSection == sectionIndex_.constEnd())
        return;
    Section& target = sections_[*foundSection];
    const auto foundKey = target.keyIndex.constFind(fold(ident));
    if (foundKey == target.keyIndex.constEnd())
        return;
    // With keys a, b and c, removing b moves c from position 2 to 1, hence the rebuilt index. The
    // section itself remains even when its last key goes.
    target.keys.removeAt(*foundKey);
    target.keyIndex.clear();
    for (qsizetype i = 0; i < target.keys.size(); ++i)
        target.keyIndex.insert(fold(target.keys[i].first), i);
}

QString MemIniFile::ReadString(const QString& section, const QString& ident,
                               const QString& def) const {
    const Section* found = findSection(section);
    if (!found)
        return def;
    const auto key = found->keyIndex.constFind(fold(ident));
    // def stands in for a missing key only; a key present without a value gives its empty text.
    return key == found->keyIndex.constEnd() ? def : found->keys[*key].second;
}

// Creates the section or key where missing. An existing key keeps its place and its first
// spelling, and only its value changes. The value is held exactly as given, although reading the
// written file back trims it.
void MemIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    Section& target = sectionForWriting(section);
    const QString folded = fold(ident);
    const auto key = target.keyIndex.constFind(folded);
    if (key != target.keyIndex.constEnd()) {
        target.keys[*key].second = value;
        return;
    }
    target.keyIndex.insert(folded, target.keys.size());
    target.keys.append({ident, value});
}

// A missing key reads as empty text and so ends in def, like text that is no integer.
int MemIniFile::ReadInteger(const QString& section, const QString& ident, int def) const {
    return TextToIntRange(ReadString(section, ident, QString()), std::numeric_limits<int>::min(),
                          std::numeric_limits<int>::max(), def);
}

void MemIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    WriteString(section, ident, QString::number(value));
}

bool MemIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
    // def travels as 1 or 0 and comes back unchanged when the text is no integer: "2" is true, "0"
    // is false, and "yes" gives def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void MemIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QDate MemIniFile::ReadDate(const QString& section, const QString& ident, const QDate& def) const {
    const QDate date = QDate::fromString(ReadString(section, ident, QString()), ShortDatePattern());
    // Missing and malformed dates both come out invalid, and both give def.
    return date.isValid() ? date : def;
}

// An invalid date is written as empty text, which ReadDate answers with its def.
void MemIniFile::WriteDate(const QString& section, const QString& ident, const QDate& value) {
    WriteString(section, ident, value.toString(ShortDatePattern()));
}

double MemIniFile::ReadFloat(const QString& section, const QString& ident, double def) const {
    const QString text = ReadString(section, ident, QString());
    // A key without a value is treated like a missing one; other text that is no number gets def
    // from the conversion.
    return text.isEmpty() ? def : TextToRealDef(text, def);
}

void MemIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, FloatToTextGen(value));
}
