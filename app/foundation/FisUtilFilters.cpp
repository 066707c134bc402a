/*
 * Takes file dialog filters apart and puts them together. Split at "|", a filter has descriptions
 * at even positions and patterns at odd ones, so pair n, counted from 1, has its pattern at 2n -
 * 1.
 */
#include "FisUtil.h"

#include "AsciiCase.h"

#include <QStringList>

QString JoinFilterParts(const TStringsArray& parts) {
    // The parts are joined without a separator, so each must bring its own "|": "A|*.a|" and
    // "B|*.b|" give "A|*.a|B|*.b".
    QString filter = parts.join(QString());
    if (filter.endsWith(u'|'))
        filter.chop(1);
    return filter;
}

QString FilterFromLanguage(const QString& text) {
    QStringList parts = text.split(u'|');
    // Only patterns are changed, as descriptions may hold blanks; "*.png  *.jpg" becomes
    // "*.png;*.jpg", without an empty mask for the double blank.
    for (qsizetype at = 1; at < parts.size(); at += 2)
        parts[at] = parts[at].split(u' ', Qt::SkipEmptyParts).join(u';');
    return parts.join(u'|');
}

QString GetFilterExt(const QString& filter, int index) {
    if (filter.isEmpty() || index < 1)
        return {};
    const QStringList parts = filter.split(u'|');
    // Widening before the doubling keeps a large index from overflowing int.
    const qsizetype patternAt = 2 * qsizetype(index) - 1;
    if (patternAt >= parts.size())
        return {};
    const QString mask = parts[patternAt].section(u';', 0, 0).trimmed();
    const qsizetype dot = mask.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : mask.mid(dot + 1);
    return extension.contains(u'*') ? QString() : extension;
}

int FindFilterIndex(const QString& filter, const QString& ext, int def) {
    int result = def < 1 ? 1 : def;
    QString wanted = AsciiUpperCase(ext);
    if (wanted.startsWith(u'.'))
        wanted.remove(0, 1);
    if (filter.isEmpty() || wanted.isEmpty())
        return result;
    const QStringList parts = filter.split(u'|');
    for (qsizetype at = 1; at < parts.size(); at += 2) {
        const QString& pattern = parts[at];
        if (pattern.size() <= 2)
            continue;
        // Dropping "*." leaves the extension. "*.png;*.jpg" leaves "PNG;*.JPG", which matches no
        // single extension.
        const QString tail = AsciiUpperCase(pattern.mid(2));
        const int pair = int(at / 2) + 1;
        if (tail == QStringLiteral("*")) {
            // The search goes on, since an exact match further on wins over "*.*". In
            // "T|*.txt|All|*.*|C|*.c" the extension "c" gives 3 and "d" gives 2.
            result = pair;
        } else if (tail == wanted) {
            return pair;
        }
    }
    return result;
}
