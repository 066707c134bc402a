/*
 * Lists the fonts fontconfig knows and finds one by face or family name. The sorted list without
 * duplicates is built on first use, and two hash tables of positions in it are built on the first
 * search. A lookup tries the name itself, then its substitute, and the public functions build a
 * font or a glyph answer on that result. List and tables stay unchanged for the rest of the
 * process, so the positions and the returned pointers remain valid.
 */
#include "SystemFonts.h"

#include "FontSubstitutes.h"

#include <QHash>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

QString stringValue(FcPattern* pattern, const char* object, int index) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch)
        return {};
    // The string belongs to the pattern, so it is copied here and not freed.
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Names come in several languages; the English one is the one Windows shows.
QString englishValue(FcPattern* pattern, const char* object, const char* langObject) {
    QString first;
    // Value i and language i belong together. With names in "ja" and "en" the second is returned;
    // with "ja" alone the loop runs off the end and gives the first.
    for (int i = 0;; ++i) {
        const QString value = stringValue(pattern, object, i);
        if (value.isEmpty())
            return first;
        if (first.isEmpty())
            first = value;
        if (stringValue(pattern, langObject, i).startsWith(u"en"))
            return value;
    }
}

bool isRegularStyle(const QString& style) {
    for (const char16_t* regular : {u"Regular", u"Book", u"Normal", u"Roman"})
        if (style.compare(regular, Qt::CaseInsensitive) == 0)
            return true;
    // A font that names no style counts as regular.
    return style.isEmpty();
}

std::optional<TInstalledFont> installedFont(FcPattern* pattern) {
    TInstalledFont font;
    font.File = stringValue(pattern, FC_FILE, 0);
    font.Family = englishValue(pattern, FC_FAMILY, FC_FAMILYLANG);
    font.Style = englishValue(pattern, FC_STYLE, FC_STYLELANG);
    // Without a file or a family the entry could not be told apart or drawn, so it is left out.
    if (font.File.isEmpty() || font.Family.isEmpty())
        return std::nullopt;
    font.Face = englishValue(pattern, FC_FULLNAME, FC_FULLNAMELANG);
    // A font without a full name gets one composed: family "Liberation Sans" with style "Bold"
    // gives "Liberation Sans Bold", with "Book" just "Liberation Sans".
    if (font.Face.isEmpty())
        font.Face = isRegularStyle(font.Style) ? font.Family : font.Family + u' ' + font.Style;
    // The character set stays the pattern's property and must not be destroyed here.
    FcCharSet* charSet = nullptr;
    font.HasUnicodeGlyphs =
        FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charSet) == FcResultMatch &&
        FcCharSetCount(charSet) > 0;
    return font;
}

QList<TInstalledFont> listInstalledFonts() {
    // An empty pattern sets no condition, so it matches every font. The smart pointers release the
    // fontconfig objects on return; the fonts kept are copies.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                    &FcPatternDestroy);
    // Only the properties named here are present in the listed patterns, so a new field read in
    // installedFont must be added to this list.
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME,
                         FC_FULLNAMELANG, FC_FILE, FC_CHARSET, nullptr),
        &FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
        FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
    QList<TInstalledFont> fonts;
    for (int i = 0; set && i < set->nfont; ++i)
        if (std::optional<TInstalledFont> font = installedFont(set->fonts[i]))
            fonts.append(std::move(*font));
    // The file name orders fonts that share a face name, so that the same one
    // is kept on every run.
    std::sort(fonts.begin(), fonts.end(), [](const TInstalledFont& a, const TInstalledFont& b) {
        const int byFace = a.Face.compare(b.Face, Qt::CaseInsensitive);
        return byFace != 0 ? byFace < 0 : a.File < b.File;
    });
    // Removing neighbours suffices because the sort put equal faces side by side; both steps must
    // compare names in the same way.
    const auto duplicate = std::unique(fonts.begin(), fonts.end(),
                                       [](const TInstalledFont& a, const TInstalledFont& b) {
                                           return a.Face.compare(b.Face, Qt::CaseInsensitive) == 0;
                                       });
    fonts.erase(duplicate, fonts.end());
    return fonts;
}

// Upper-cased face and family names to the index of their installed face.
struct FontIndex {
    QHash<QString, qsizetype> byFace;
    QHash<QString, qsizetype> byFamily;
};

const FontIndex& fontIndex() {
    static const FontIndex index = [] {
        FontIndex built;
        const QList<TInstalledFont>& fonts = InstalledFonts();
        for (qsizetype i = 0; i < fonts.size(); ++i) {
            built.byFace.insert(fonts[i].Face.toUpper(), i);
            const QString family = fonts[i].Family.toUpper();
            // The first face of a family in sorted order stands for it until a regular one
            // replaces it. With Bold before Regular, the family name ends at Regular; among
            // several regular ones the last wins.
            if (!built.byFamily.contains(family) || isRegularStyle(fonts[i].Style))
                built.byFamily.insert(family, i);
        }
        return built;
    }();
    return index;
}

const TInstalledFont* findByName(const QString& name) {
    const FontIndex& index = fontIndex();
    const QString key = name.toUpper();
    // Faces are searched before families, so a name that is both gives the exact face.
    for (const QHash<QString, qsizetype>* names : {&index.byFace, &index.byFamily})
        if (auto found = names->constFind(key); found != names->constEnd())
            return &InstalledFonts()[found.value()];
    return nullptr;
}

} // namespace

const QList<TInstalledFont>& InstalledFonts() {
    static const QList<TInstalledFont> fonts = listInstalledFonts();
    return fonts;
}

const TInstalledFont* FindInstalledFont(const QString& face) {
    if (face.isEmpty())
        return nullptr;
    if (const TInstalledFont* font = findByName(face))
        return font;
    const QString substitute = SubstituteFontFace(face);
    // An unchanged name has already failed above and is not searched a second time.
    return substitute == face ? nullptr : findByName(substitute);
}

QFont FontOfFace(const QString& face) {
    QFont font;
    if (const TInstalledFont* installed = FindInstalledFont(face)) {
        // The installed family is used instead of the name asked for, which may be a full face
        // name or one that was substituted.
        font.setFamily(installed->Family);
        // A style name overrides bold and italic, so regular faces leave it unset.
        if (!isRegularStyle(installed->Style))
            font.setStyleName(installed->Style);
    } else {
        font.setFamily(face);
    }
    return font;
}

bool FontHasUnicodeRanges(const QString& face) {
    const TInstalledFont* installed = FindInstalledFont(face);
    return installed && installed->HasUnicodeGlyphs;
}
