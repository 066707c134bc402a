/*
 * Loads the input as a settings file, sends each key through the typed readers and each section
 * name through the pattern search, then checks a round trip. The values read are dropped, so that
 * part only finds crashes and hangs. The round trip takes the lines through a second object twice,
 * first as strings and then as encoded bytes, and aborts on a difference.
 */
#include "SettingsFileFuzzTarget.h"

#include "IniControlFakes.h"
#include "MyIniFis.h"

#include <QtText.h>

#include <cstdlib>

namespace {

const QString countSuffix = QStringLiteral("_Count");

void readEveryKey(const TIniFis& ini, const QString& section) {
    for (const QString& key : ini.ReadSection(section)) {
        ini.ReadString(section, key, QString());
        ini.ReadInteger(section, key, 0);
        ini.ReadBool(section, key, false);
        ini.ReadExtended(section, key, 0.0);
        ini.ReadChar(section, key, QChar());
        ini.ReadDate(section, key, QDate());
        ini.ReadStringGhili(section, key, QString());
        ini.ReadStringRestoreCtrlChar(section, key, QString());
        ini.ReadIntegerScaled(section, key, 0, 144, 96);
        // The list readers take the name without its suffix: "Tabs_Count" is read as "Tabs". Keys
        // without the suffix end here.
        if (!key.endsWith(countSuffix, Qt::CaseInsensitive))
            continue;
        // Counts are bounded by the readers (a test covers the bound); huge
        // ones only slow the fuzzer down.
        if (ini.ReadInteger(section, key, 0) > 1000)
            continue;
        const QString base = key.chopped(countSuffix.size());
        TLstBool bools;
        ini.ReadBoolItems(section, base, &bools);
        MemoryGrid grid(3, 1, 1, 1);
        ini.ReadValueGrid(section, base, grid);
        MemoryCheckList list({QStringLiteral("a"), QStringLiteral("b")});
        ini.ReadValueItems(section, base, true, list);
        ini.ReadValueItems(section, base, false, list);
    }
}

void listByPatterns(const TIniFis& ini, const QString& name) {
    QStringList found;
    // For a section "Font" these are "Font*", "*Font", "Font#" and "Font". The name comes from the
    // input, so it may itself hold such characters.
    for (const QString& pattern : {name + u'*', u'*' + name, name + u'#', name})
        ini.ListSections(pattern, &found);
}

} // namespace

int FuzzSettingsFile(const std::uint8_t* data, std::size_t size) {
    // One object takes all inputs in turn, so its content has to come from LoadFromBytes.
    static TIniFis ini(QStringLiteral("/nonexistent-folder/fuzz.ini"), true, true);
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QStringList sections = ini.ReadSections();
    for (const QString& section : sections) {
        readEveryKey(ini, section);
        listByPatterns(ini, section);
    }

    // What is written reads back the same, as lines and as UTF-16 bytes.
    const QStringList written = ini.GetStrings();
    MemIniFile again(QString{});
    again.SetStrings(written);
    if (again.GetStrings() != written)
        std::abort();
    std::vector<std::u16string> lines;
    for (const QString& line : written)
        lines.push_back(platform::toU16String(line));
    // The strings above bypass decoding; this way the line ends and the UTF-16 decoding are tested
    // too.
    const std::string bytes = platform::encodeTextLines(lines, platform::TextEncoding::Utf16LE);
    again.LoadFromBytes(QByteArray::fromStdString(bytes));
    if (again.GetStrings() != written)
        std::abort();
    return 0;
}
