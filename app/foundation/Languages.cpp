/*
 * Names and codes stand in parallel tables under one index, the language number plus one. The
 * functions turn a number into that index and a name back into a number.
 */
#include "Languages.h"

const std::array<QString, 8> LangNames{
    QString(),
    QStringLiteral("Deutsch"),
    QStringLiteral("English"),
    QStringLiteral("Espanol"),
    QStringLiteral("Fran\u00E7ais"),
    QStringLiteral("Italiano"),
    QStringLiteral("Portugues"),
    QStringLiteral("Rom\u00E2n\u0103"),
};

const std::array<QString, 8> LangCodes{
    QString(),
    QStringLiteral("de"),
    QStringLiteral("en"),
    QStringLiteral("es"),
    QStringLiteral("fr"),
    QStringLiteral("it"),
    QStringLiteral("po"),
    QStringLiteral("ro"),
};

TLangTypes ProgramLanguages{LangEnglish};
TLangType CurrentLanguage = LangNone;

int LangTableIndex(TLangType language) {
    // Computed as int, so 255 gives 256 % 256 = 0, while 7 gives 8, past the table, and falls back
    // to 0.
    const int index = (language + 1) % 256;
    return index < static_cast<int>(LangNames.size()) ? index : 0;
}

TLangType GetLangIndexByName(const QString& name) {
    if (name.isEmpty())
        return LangNone;
    // Skips the empty entry 0; "English" at k = 2 gives language 1.
    for (std::size_t k = 1; k < LangNames.size(); ++k) {
        if (LangNames[k] == name)
            return static_cast<TLangType>(k - 1);
    }
    return LangNone;
}
