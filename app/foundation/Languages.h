#pragma once

#include <QList>
#include <QString>

#include <array>

// The program's languages. A language is a byte; 255 means none (no language
// file recognised).
using TLangType = quint8;
using TLangTypes = QList<TLangType>;

inline constexpr TLangType LangGerman = 0;
inline constexpr TLangType LangEnglish = 1;
inline constexpr TLangType LangSpanish = 2;
inline constexpr TLangType LangFrench = 3;
inline constexpr TLangType LangItalian = 4;
inline constexpr TLangType LangPortuguese = 5;
inline constexpr TLangType LangRomanian = 6;
inline constexpr TLangType LangNone = 255;

// Indexed by language + 1, entry 0 (empty) standing for no language.
extern const std::array<QString, 8> LangNames; // "Deutsch", "English", ...
extern const std::array<QString, 8> LangCodes; // "de", "en", ...

// The languages the program offers; English alone until the start-up sets them.
extern TLangTypes ProgramLanguages;
// The language of the loaded language file; LangNone until the start-up sets it.
extern TLangType CurrentLanguage;

// The entry of LangNames and LangCodes for a language: language + 1, so that
// none (255) reaches the empty entry 0. Any language without an entry gives 0.
int LangTableIndex(TLangType language);

// The language whose name (case-sensitive) is given; LangNone for an empty or
// unknown name.
TLangType GetLangIndexByName(const QString& name);
