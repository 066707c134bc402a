/*
 * Builds and searches a list of fonts that pairs each display name with a file, a family and the
 * face that draws it. Loading runs in a fixed order: installed faces, then substitute names, then
 * SHX files, then sorting and the rebuild of the name list. Lookups scan the entries in order and
 * return an index, which the getters turn into fields. The separate list of names matches the
 * entries by position, so adding or reordering entries calls for RefreshFontNames before names are
 * read by index.
 */
#include "FontLst.h"

#include "FontSubstitutes.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace {

// Matched with regard to case, so names tested against it must be upper-cased first.
const QString shxPrefix = QStringLiteral("IC-");
constexpr int shxExtensionLength = 4; // ".SHX"

// The file name of a path with "/" or "\" between folders.
QString fileNamePart(const QString& path) {
    // Without a separator both searches give -1, so the name starts at 0 and the whole text is
    // returned.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

// The upper-cased extension with its dot; empty when the name has none.
QString upperExtension(const QString& fileName) {
    // The folders go first, so that a dot in a folder name is not taken for the start of an
    // extension.
    const QString name = fileNamePart(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// The name half of a "name;file" text; a text without a semicolon counts as a name as a whole.
QString beforeSemicolon(const QString& text) {
    const qsizetype semicolon = text.indexOf(u';');
    return (semicolon < 0 ? text : text.left(semicolon)).trimmed();
}

QString afterSemicolon(const QString& text) {
    const qsizetype semicolon = text.indexOf(u';');
    return semicolon < 0 ? QString() : text.mid(semicolon + 1).trimmed();
}

// The substitution rows whose Windows name no installed face or family takes.
QList<TFontSubstitute> missingWindowsFaces(const QList<TInstalledFont>& installed) {
    QList<TFontSubstitute> missing;
    for (const TFontSubstitute& row : FontSubstitutes()) {
        const bool isInstalled =
            std::any_of(installed.begin(), installed.end(), [&](const TInstalledFont& font) {
                return font.Face.compare(row.WindowsFace, Qt::CaseInsensitive) == 0 ||
                       font.Family.compare(row.WindowsFace, Qt::CaseInsensitive) == 0;
            });
        if (!isInstalled)
            missing.append(row);
    }
    return missing;
}

} // namespace

void TFontLst::LoadFonts(const QString& cadFontFolder, bool keepOnlyTTF, bool keepOnlyUnicode,
                         int maxLenName) {
    // Tested here as well as in LoadFontsFrom, so that a loaded catalogue does not query the
    // installed fonts again.
    if (FFontLoaded)
        return;
    LoadFontsFrom(InstalledFonts(), cadFontFolder, keepOnlyTTF, keepOnlyUnicode, maxLenName);
}

void TFontLst::LoadFontsFrom(const QList<TInstalledFont>& installed, const QString& cadFontFolder,
                             bool keepOnlyTTF, bool keepOnlyUnicode, int maxLenName) {
    if (FFontLoaded)
        return;
    for (const TInstalledFont& font : installed) {
        const QString file = fileNamePart(font.File);
        const TFontType type = GetFontTypeFromFile(file);
        // keepOnlyUnicode decides alone when set, so a face from a ".fon" file with Unicode glyphs
        // stays even if keepOnlyTTF is set too.
        const bool keep = keepOnlyUnicode ? font.HasUnicodeGlyphs : !keepOnlyTTF || type == ftTTF;
        if (keep)
            AddFont(font.Face, file, font.Face, font.Family, type);
    }
    // Aliases come before the SHX files, which can then be drawn through an alias. Names are cut
    // last, so that these lookups still compare full names.
    addAliases(installed);
    addShxFonts(cadFontFolder);
    Sort();
    RefreshFontNames(maxLenName);
    FFontLoaded = true;
}

// A Windows name that is not installed becomes an entry drawn with its
// installed equivalent. Entries whose name begins with the Windows name are
// redirected to the equivalent face with the same ending, when there is one.
void TFontLst::addAliases(const QList<TInstalledFont>& installed) {
    // Judged by the full installed list, not by the entries kept: a face that the filters dropped
    // is still installed and gets no alias.
    const QList<TFontSubstitute> aliases = missingWindowsFaces(installed);
    if (FItems.isEmpty())
        return;
    for (const TFontSubstitute& alias : aliases) {
        const QString upperAlias = alias.WindowsFace.toUpper();
        bool aliasUsed = false;
        for (TFontRec& entry : FItems) {
            if (!entry.FontName.toUpper().startsWith(upperAlias))
                continue;
            // Set even when no redirection follows: one entry beginning with the Windows name is
            // enough to keep the plain alias from being added below.
            aliasUsed = true;
            // If a row maps "Arial" to "Liberation Sans", the entry "Arial Narrow" looks for
            // "Liberation Sans Narrow".
            const int target =
                IndexOfFontName(alias.InstalledFace + entry.FontName.mid(upperAlias.size()));
            if (target >= 0) {
                // File, drawing face and kind come from the target; name and family stay, so the
                // entry is still found and sorted under its own name.
                TFontRec redirected = FItems[target];
                redirected.FontName = entry.FontName;
                redirected.FontFamy = entry.FontFamy;
                entry = redirected;
            }
        }
        const int target = IndexOfFontName(alias.InstalledFace);
        if (!aliasUsed && target >= 0) {
            TFontRec added = FItems[target];
            added.FontName = alias.WindowsFace;
            added.FontFamy = alias.WindowsFace;
            // Appended after the loop over the entries has ended, since growing the list would
            // invalidate its iterators. Later rows see the added entry too.
            FItems.append(added);
        }
    }
}

// Every SHX file of the folder, drawn on screen with the installed face of the
// same name (with or without "IC-"), else with the default font.
void TFontLst::addShxFonts(const QString& cadFontFolder) {
    // An empty path must be caught first, because QDir takes it for the current directory.
    if (cadFontFolder.isEmpty() || !QDir(cadFontFolder).exists())
        return;
    // QDir matches name filters without regard to case by default, so "TXT.SHX" is found as well.
    const QStringList files = QDir(cadFontFolder)
                                  .entryList({QStringLiteral("*.shx")},
                                             QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& file : files) {
        QString draw = FDefaultFontName;
        if (file.size() > shxExtensionLength) {
            const QString base = file.left(file.size() - shxExtensionLength);
            int index = IndexOfFontName(base);
            // For "romans.shx" the base "romans" is tried first, then "IC-ROMANS"; for
            // "IC-ROMANS.shx" the second try is "ROMANS". An SHX entry is no use here, as it is
            // not itself an installed face.
            if (index < 0 || FItems[index].FontType == ftSHX)
                index = indexWithOtherPrefix(base.toUpper());
            if (index >= 0 && FItems[index].FontType != ftSHX)
                draw = FItems[index].FontDraw;
        }
        AddFont(file, file, draw, file, ftSHX);
    }
}

void TFontLst::CopyFrom(const TFontLst& source, bool keepOnlyTTF, bool keepOnlyUnicode,
                        int maxLenName) {
    if (!source.FontLoaded() || source.FItems.isEmpty())
        return;
    for (const TFontRec& entry : source.FItems) {
        bool keep = !keepOnlyTTF || upperExtension(entry.FontFile) == u".TTF";
        // Replaces the extension test above. SHX entries are ruled out first, so the glyph query
        // is not made for them.
        if (keepOnlyUnicode)
            keep =
                upperExtension(entry.FontFile) != u".SHX" && FontHasUnicodeRanges(entry.FontName);
        if (keep)
            FItems.append(entry);
    }
    // Covers the entries that were here before the copy too, so their names are also cut to
    // maxLenName.
    RefreshFontNames(maxLenName);
    // From here on LoadFonts and LoadFontsFrom do nothing on this catalogue.
    if (!FFontLoaded && !FItems.isEmpty())
        FFontLoaded = true;
}

void TFontLst::Sort() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so entries equal in family and name keep their order, and a lookup by name still
    // finds the one added first.
    std::stable_sort(FItems.begin(), FItems.end(), [&](const TFontRec& a, const TFontRec& b) {
        const int byFamily = collator.compare(a.FontFamy, b.FontFamy);
        return byFamily != 0 ? byFamily < 0 : collator.compare(a.FontName, b.FontName) < 0;
    });
    FFontNames.clear();
}

// The entry of the name with "IC-" put in front, or taken off when it has it.
int TFontLst::indexWithOtherPrefix(const QString& upperName) const {
    return upperName.startsWith(shxPrefix) ? IndexOfFontName(upperName.mid(shxPrefix.size()))
                                           : IndexOfFontName(shxPrefix + upperName);
}

int TFontLst::SelectFont(const QString& fontName) const {
    QString name = fontName.toUpper();
    int index = IndexOfFontName(name);
    // The names tried for "romans.shx" are, in order, ROMANS.SHX, IC-ROMANS.SHX, ROMANS, IC-ROMANS
    // and the default font. A bare ".SHX" skips the extra steps, having no name left once the
    // extension is cut.
    if (index < 0 && name.size() > shxExtensionLength && name.endsWith(u".SHX")) {
        index = indexWithOtherPrefix(name);
        if (index < 0) {
            name.chop(shxExtensionLength);
            index = IndexOfFontName(name);
            if (index < 0)
                index = indexWithOtherPrefix(name);
        }
    }
    if (index < 0)
        index = IndexOfFontName(FDefaultFontName);
    return index;
}

QString TFontLst::SearchFont(const QString& fontName) const {
    const int index = SelectFont(fontName);
    // The name list can be shorter than the entries, for example after Sort or AddFont without a
    // refresh; the default name is returned then.
    return index >= 0 && index < FFontNames.size() ? FFontNames[index] : FDefaultFontName;
}

int TFontLst::IndexOfFontNameAndFile(const QString& nameAndFile) const {
    const int index = IndexOfFontName(beforeSemicolon(nameAndFile));
    const QString file = afterSemicolon(nameAndFile);
    return index < 0 && !file.isEmpty() ? IndexOfFontFile(file) : index;
}

QString TFontLst::GetSelectedFontName(int index) const {
    return validIndex(index) ? FItems[index].FontName : QString();
}

QString TFontLst::GetSelectedFontFile(int index) const {
    return validIndex(index) ? FItems[index].FontFile : QString();
}

QString TFontLst::GetSelectedFontDraw(int index) const {
    return validIndex(index) ? FItems[index].FontDraw : FDefaultFontName;
}

TFontType TFontLst::GetSelectedFontType(int index) const {
    return validIndex(index) ? FItems[index].FontType : ftOther;
}

QString TFontLst::GetSelectedFontNameAndFontFile(int index) const {
    if (!validIndex(index))
        return {};
    // An SHX entry carries its extension in both halves, as in "ROMANS.SHX;ROMANS.SHX". Upper case
    // does no harm when the text is read back, since lookups ignore case.
    return (FItems[index].FontName + u';' + FItems[index].FontFile).toUpper();
}

// An unknown name gives the text of the default font, because SelectFont falls back to it; the
// result is empty only when that is missing too.
QString TFontLst::GetSelectedFontNameAndFontFile(const QString& fontName) const {
    return GetSelectedFontNameAndFontFile(SelectFont(fontName));
}

QString TFontLst::GetFontNameFromNameAndFile(const QString& nameAndFile) {
    const QString name = beforeSemicolon(nameAndFile);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

TFontType TFontLst::GetFontTypeFromNameAndFile(const QString& nameAndFile) {
    // Only the file half counts: "ROMANS.SHX" without a semicolon gives ftOther.
    return GetFontTypeFromFile(afterSemicolon(nameAndFile));
}

TFontType TFontLst::GetFontTypeFromFile(const QString& fontFile) {
    const QString extension = upperExtension(fontFile);
    if (extension == u".TTF")
        return ftTTF;
    if (extension == u".FON")
        return ftFON;
    if (extension == u".SHX")
        return ftSHX;
    // Other font files, such as ".otf" or ".ttc", end here and are therefore dropped by
    // keepOnlyTTF.
    return ftOther;
}

void TFontLst::AddFont(const QString& name, const QString& file, const QString& draw,
                       const QString& family, TFontType type) {
    // Neither checks for duplicates nor extends FFontNames; of two entries with the same name,
    // lookups find the earlier.
    FItems.append(TFontRec{name, file, draw, family, type});
}

int TFontLst::IndexOfFontName(const QString& fontName) const {
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].FontName.compare(fontName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TFontLst::IndexOfFontFile(const QString& fontFile) const {
    const QString file = fileNamePart(fontFile);
    for (int i = 0; i < FItems.size(); ++i)
        if (fileNamePart(FItems[i].FontFile).compare(file, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TFontLst::RefreshFontNames(int maxLenName) {
    FFontNames.clear();
    for (TFontRec& entry : FItems) {
        // The cut changes the entry itself, so later lookups must use the short name. With a limit
        // of 5, "Arial Narrow" becomes "Arial" and may then share its name with another entry.
        if (maxLenName > 0)
            entry.FontName.truncate(maxLenName);
        FFontNames.append(entry.FontName);
    }
}

TFontLst& FontCatalogue() {
    // Created empty on the first call; it holds no fonts until one of the load or copy methods
    // fills it.
    static TFontLst catalogue;
    return catalogue;
}
