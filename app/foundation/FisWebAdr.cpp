/*
 * Looks up addresses by index in a constant table and lets an ini file replace them. SetWebAdrFile
 * only stores the file name and section in two function-local statics, which GetWebAdr reads on
 * each call, so the setter must run before lookups that should see the file. The two Remove
 * functions work on their argument alone.
 */
#include "FisWebAdr.h"

#include "MyIniFis.h"

#include <QFileInfo>

namespace {

struct WebAdrEntry {
    quint8 index;
    const char* key;
    const char* address;
};

// The built-in addresses; the addresses file overrides each by its key.
constexpr WebAdrEntry WebAdrTable[] = {
    {WebAdrSupportMail, "SupportMail", "mailto:support@orvane.example"},
    {WebAdrWebPageOrvane, "WebPageOrvane", "https://www.orvane.example/"},
    {WebAdrWebPagePrgAll, "WebPagePrgAll", "https://programs.orvane.example/"},
    {WebAdrWhatsNewUrlFile, "WhatsNewUrlFile",
     "https://www.orvane.example/download/.../whats_new_....htm"},
};

// Returns a writable reference, so setter and getter share one string, constructed on first use.
QString& webAdrFileName() {
    static QString name;
    return name;
}

QString& webAdrSection() {
    static QString section;
    return section;
}

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Strips only U+0020; tabs stay. For all-blank text first reaches last, giving an empty
    // result.
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

void SetWebAdrFile(const QString& fileName, const QString& section) {
    webAdrFileName() = fileName;
    webAdrSection() = section;
}

QString GetWebAdr(quint8 index) {
    for (const WebAdrEntry& entry : WebAdrTable) {
        if (entry.index != index)
            continue;
        const QString def = QString::fromUtf8(entry.address);
        const QString& fileName = webAdrFileName();
        // isFile() also rejects a directory, so the default is returned without opening the ini.
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
            return def;
        const TIniFis ini(fileName, true, true);
        return ini.ReadString(webAdrSection(), QString::fromLatin1(entry.key), def);
    }
    return {};
}

QString RemoveUrlScheme(const QString& address) {
    const qsizetype at = address.indexOf(QStringLiteral("://"));
    if (at < 0)
        return address;
    return trimBlanks(address.mid(at + 3));
}

QString RemoveMailtoPrefix(const QString& address) {
    const QString prefix = QStringLiteral("mailto:");
    // The comparison is case-sensitive: "MAILTO:" stays.
    return address.startsWith(prefix) ? address.mid(prefix.size()) : address;
}
