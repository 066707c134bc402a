/*
 * Checks how TFontLst builds a catalogue of fonts and finds faces in it. Entries come from a list
 * of installed faces, a folder of shape files, another catalogue or single additions; loading and
 * copying can filter them, and loading adds aliases for missing Windows names. Lookups turn a name
 * or a "name;file" text into an index, and the index into a name, file, type or face to draw with.
 * Tests that pass smallSystem get the same faces on every machine, while LoadFonts and the Unicode
 * filter of CopyFrom depend on the fonts really installed.
 */
#include "FontLst.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// The file is given as a full path, so the tests also show that an entry keeps only the last part,
// such as "LiberationSans-Regular.ttf".
TInstalledFont face(const char* name, const char* family, const char* file, bool unicode = true) {
    return {name, family, QString(), QStringLiteral("/usr/share/fonts/") + file, unicode};
}

// Installed faces of a small system, sorted by face name.
QList<TInstalledFont> smallSystem() {
    return {
        face("DejaVu Sans", "DejaVu Sans", "DejaVuSans.ttf"),
        face("DejaVu Sans Bold", "DejaVu Sans", "DejaVuSans-Bold.ttf"),
        face("Fixed", "Fixed", "misc/6x13.pcf.gz", false),
        face("IC-Mono", "IC-Mono", "IC-Mono.ttf"),
        face("Liberation Sans", "Liberation Sans", "LiberationSans-Regular.ttf"),
        face("Noto Sans CJK", "Noto Sans CJK", "NotoSansCJK.ttc"),
    };
}

class FontLstShxFolder : public ::testing::Test {
protected:
    // The content is filler and no real shape data, so tests built on these files rest on the file
    // names alone.
    void addShx(const QString& name) { folder.writeFile(name, "shape font"); }

    TempProgramFolder folder;
};

TEST(FontLst, LookupsOutOfRangeGiveDefaults) {
    TFontLst fonts;
    EXPECT_FALSE(fonts.FontLoaded());
    EXPECT_EQ(fonts.DefaultFontName(), "ARIAL");
    fonts.AddFont("Liberation Sans", "LiberationSans-Regular.ttf", "Liberation Sans",
                  "Liberation Sans", ftTTF);
    // With one entry, index 1 is the first past the end, and -1 is what a failed lookup returns,
    // so its result can be passed on unchecked.
    for (int index : {-1, 1}) {
        EXPECT_EQ(fonts.GetSelectedFontName(index), "");
        EXPECT_EQ(fonts.GetSelectedFontFile(index), "");
        EXPECT_EQ(fonts.GetSelectedFontDraw(index), "ARIAL");
        EXPECT_EQ(fonts.GetSelectedFontType(index), ftOther);
        EXPECT_EQ(fonts.GetSelectedFontNameAndFontFile(index), "");
    }
    // The joined text is in upper case whatever the case of the entry, so comparisons with it must
    // ignore case.
    EXPECT_EQ(fonts.GetSelectedFontNameAndFontFile(0),
              "LIBERATION SANS;LIBERATIONSANS-REGULAR.TTF");
    // Nothing of that name and no default font: no entry; SearchFont falls
    // back to the default name.
    EXPECT_EQ(fonts.SelectFont("Tahoma"), -1);
    EXPECT_EQ(fonts.SearchFont("Tahoma"), "ARIAL");
    EXPECT_EQ(fonts.GetSelectedFontNameAndFontFile("Tahoma"), "");
}

TEST(FontLst, NameAndFileTexts) {
    TFontLst fonts;
    fonts.AddFont("Arial", "arial.ttf", "Arial", "Arial", ftTTF);
    fonts.AddFont("romans.shx", "romans.shx", "ARIAL", "romans.shx", ftSHX);
    struct Case {
        const char* text;
        int index;
        const char* name;
        TFontType type;
    };
    // The name is the trimmed text before ";" with its case kept but without a ".SHX" ending:
    // "ROMANS.SHX;romans.shx" gives "ROMANS". The type follows from the ending of the file part
    // alone, so "Other;/fonts/arial.ttf" is ftTTF although no face is called "Other".
    const Case cases[] = {
        {"ARIAL;arial.ttf", 0, "ARIAL", ftTTF},
        {" arial ; ARIAL.TTF ", 0, "arial", ftTTF},
        {"ROMANS.SHX;romans.shx", 1, "ROMANS", ftSHX},
        {"Other;C:\\Fonts\\ROMANS.SHX", 1, "Other", ftSHX}, // by the file when the name fails
        {"Other;/fonts/arial.ttf", 0, "Other", ftTTF},
        {"Other;other.ttc", -1, "Other", ftOther},
        {"Arial", 0, "Arial", ftOther}, // no ";": no file
        {"Other;", -1, "Other", ftOther},
        {"", -1, "", ftOther},
    };
    for (const Case& c : cases) {
        // Only the index needs the catalogue; the name and type are static functions that read
        // nothing but the text.
        EXPECT_EQ(fonts.IndexOfFontNameAndFile(c.text), c.index) << c.text;
        EXPECT_EQ(TFontLst::GetFontNameFromNameAndFile(c.text), c.name) << c.text;
        EXPECT_EQ(TFontLst::GetFontTypeFromNameAndFile(c.text), c.type) << c.text;
    }
    EXPECT_EQ(TFontLst::GetFontTypeFromFile("x.FON"), ftFON);
    EXPECT_EQ(TFontLst::GetFontTypeFromFile("x.otf"), ftOther);
    EXPECT_EQ(TFontLst::GetFontTypeFromFile(""), ftOther);
}

// A loaded catalogue holding the given entries.
void addLoaded(TFontLst& fonts, const QList<TFontRec>& entries) {
    // Loading from nothing adds no entry but sets the loaded mark, without which CopyFrom would
    // take nothing from this catalogue. It has to come first, and the names are refreshed last so
    // that they include the added entries.
    fonts.LoadFontsFrom({}, QString(), false, false, 0);
    for (const TFontRec& entry : entries)
        fonts.AddFontRec(entry);
    fonts.RefreshFontNames(0);
}

TEST(FontLst, LongNamesAreCutAndFoundCut) {
    const QList<TFontRec> entries = {
        {"A Very Long Face Name Of Forty Characters", "long.ttf", "Long", "Long", ftTTF},
        {"Short", "short.ttf", "Short", "Short", ftTTF},
    };
    TFontLst unloaded;
    for (const TFontRec& entry : entries)
        unloaded.AddFontRec(entry);
    TFontLst copy;
    copy.CopyFrom(unloaded, false, false, 31);
    EXPECT_FALSE(copy.FontLoaded()) << "an unloaded source gives nothing";
    EXPECT_EQ(copy.Count(), 0);

    TFontLst source;
    addLoaded(source, entries);
    copy.CopyFrom(source, false, false, 31);
    EXPECT_TRUE(copy.FontLoaded());
    // These are the first 31 characters, the limit given to CopyFrom; the cut falls after "Forty"
    // and its space, which is not trimmed.
    const QString cut = "A Very Long Face Name Of Forty ";
    EXPECT_EQ(copy.FontNames(), QStringList({cut, "Short"}));
    EXPECT_EQ(copy.GetSelectedFontName(0), cut);
    EXPECT_TRUE(copy.FindFont(cut.toLower()));
    // The cut name replaces the full one in the copy, so a caller holding the full name must cut
    // it the same way to find the entry.
    EXPECT_FALSE(copy.FindFont("A Very Long Face Name Of Forty Characters"));

    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.FontNames().size(), 2) << "Clear keeps the names and the loaded mark";
    EXPECT_TRUE(copy.FontLoaded());
}

TEST(FontLst, CopyFiltersByFileAndUnicodeGlyphs) {
    TFontLst source;
    // "gone.ttf" shows that the file filter looks at the ending and not at whether the face is
    // installed, while the ".ttc" and ".shx" entries fail that filter.
    addLoaded(source, {
                          {"DejaVu Sans", "DejaVuSans.ttf", "DejaVu Sans", "DejaVu Sans", ftTTF},
                          {"Not Installed", "gone.ttf", "Not Installed", "Not Installed", ftTTF},
                          {"Noto Sans CJK", "NotoSansCJK.ttc", "Noto Sans CJK", "Noto", ftOther},
                          {"romans.shx", "romans.shx", "ARIAL", "romans.shx", ftSHX},
                      });

    TFontLst ttf;
    ttf.CopyFrom(source, true, false, 31);
    EXPECT_EQ(ttf.FontNames(), QStringList({"DejaVu Sans", "Not Installed"}));
    // The Unicode filter replaces the file filter; it asks the system.
    TFontLst unicode;
    // This needs DejaVu Sans on the machine that runs the test.
    unicode.CopyFrom(source, true, true, 31);
    EXPECT_EQ(unicode.FontNames(), QStringList({"DejaVu Sans"}));
    // One entry from the copy before plus two that pass the file filter make three. DejaVu Sans is
    // now there twice, as copying does not look for duplicates.
    unicode.CopyFrom(source, true, false, 31);
    EXPECT_EQ(unicode.Count(), 3) << "copies are appended";
}

TEST(FontLst, LoadsInstalledFacesSortedWithAliases) {
    TFontLst fonts;
    // The filter drops "Fixed" (".pcf.gz") and "Noto Sans CJK" (".ttc"), which leaves four of the
    // six faces; four aliases bring the list to eight.
    fonts.LoadFontsFrom(smallSystem(), QString(), true, false, 31);
    ASSERT_TRUE(fonts.FontLoaded());
    // Only ".ttf" files; the Windows names that are missing come in as aliases
    // of their installed equivalents ("Courier New" has none here).
    EXPECT_EQ(fonts.FontNames(),
              QStringList({"Arial", "DejaVu Sans", "DejaVu Sans Bold", "IC-Mono", "Liberation Sans",
                           "MS Sans Serif", "Segoe UI", "Segoe UI Light"}));
    const int arial = fonts.IndexOfFontName("ARIAL");
    ASSERT_GE(arial, 0);
    // An alias carries the Windows name as its name and family, but the file and draw face of the
    // installed equivalent, so text set in Arial is drawn with Liberation Sans.
    EXPECT_EQ(fonts.Items()[arial].FontFile, "LiberationSans-Regular.ttf");
    EXPECT_EQ(fonts.Items()[arial].FontDraw, "Liberation Sans");
    EXPECT_EQ(fonts.Items()[arial].FontFamy, "Arial");
    EXPECT_EQ(fonts.Items()[arial].FontType, ftTTF);
    EXPECT_EQ(fonts.GetSelectedFontDraw(fonts.SelectFont("segoe ui light")), "DejaVu Sans");
    // No entry is called Tahoma, so the search goes on to the default name "ARIAL", which the
    // alias now answers. SearchFont returns that entry's own spelling, "Arial".
    EXPECT_EQ(fonts.SelectFont("Tahoma"), arial);
    EXPECT_EQ(fonts.SearchFont("Tahoma"), "Arial");

    fonts.Clear();
    // Clear emptied the entries but left the loaded mark set, so this call returns without adding
    // any.
    fonts.LoadFontsFrom(smallSystem(), QString(), false, false, 31);
    EXPECT_EQ(fonts.Count(), 0) << "a loaded catalogue does not load again";
}

TEST(FontLst, FiltersBySystemGlyphsOrKeepsEverything) {
    TFontLst unicode;
    unicode.LoadFontsFrom(smallSystem(), QString(), true, true, 0);
    // This face has a ".ttc" file and gets in by its Unicode flag alone, while "Fixed" is left out
    // because smallSystem marks it as having none.
    EXPECT_TRUE(unicode.FindFont("Noto Sans CJK")) << "the Unicode filter replaces the file filter";
    EXPECT_FALSE(unicode.FindFont("Fixed"));
    TFontLst all;
    all.LoadFontsFrom(smallSystem(), QString(), false, false, 0);
    EXPECT_TRUE(all.FindFont("Fixed"));
    // With both filters off a face is kept even when the ending of its file, here ".gz", matches
    // no known type.
    EXPECT_EQ(all.GetSelectedFontType(all.IndexOfFontName("Fixed")), ftOther);
}

TEST(FontLst, InstalledWindowsNamesAreNotAliased) {
    QList<TInstalledFont> system = smallSystem();
    system.append(face("Arial", "Arial", "arial.ttf"));
    system.append(face("Arial Bold", "Arial", "arialbd.ttf"));
    TFontLst fonts;
    fonts.LoadFontsFrom(system, QString(), true, false, 0);
    // The installed face keeps its own file; an alias would have shown
    // "LiberationSans-Regular.ttf" here.
    EXPECT_EQ(fonts.GetSelectedFontFile(fonts.IndexOfFontName("Arial")), "arial.ttf");
    EXPECT_EQ(fonts.GetSelectedFontDraw(fonts.IndexOfFontName("Arial Bold")), "Arial Bold");
}

TEST(FontLst, FacesBeginningWithAWindowsNameDrawWithItsEquivalent) {
    QList<TInstalledFont> system = smallSystem();
    system.append(face("Arial Narrow", "Arial Narrow", "arialn.ttf"));
    system.append(face("Liberation Sans Narrow", "Liberation Sans Narrow", "LibNarrow.ttf"));
    system.append(face("Segoe UI Emoji", "Segoe UI Emoji", "seguiemj.ttf"));
    TFontLst fonts;
    fonts.LoadFontsFrom(system, QString(), true, false, 0);
    // What follows the Windows name is carried over to the equivalent: "Arial" plus " Narrow"
    // becomes "Liberation Sans" plus " Narrow", which is installed. Only the draw face and the
    // file change, the name and family stay.
    const TFontRec& narrow = fonts.Items()[fonts.IndexOfFontName("Arial Narrow")];
    EXPECT_EQ(narrow.FontDraw, "Liberation Sans Narrow");
    EXPECT_EQ(narrow.FontFile, "LibNarrow.ttf");
    EXPECT_EQ(narrow.FontFamy, "Arial Narrow");
    EXPECT_EQ(fonts.GetSelectedFontDraw(fonts.IndexOfFontName("Segoe UI Emoji")), "Segoe UI Emoji")
        << "no equivalent with that ending: the face stays";
    // Faces that begin with the alias stand for it: no entry of its own.
    EXPECT_FALSE(fonts.FindFont("Arial"));
    EXPECT_FALSE(fonts.FindFont("Segoe UI"));
    // No installed face begins with this name, so its alias is still added.
    EXPECT_TRUE(fonts.FindFont("MS Sans Serif"));
}

TEST_F(FontLstShxFolder, SelectsShxFontsWithAndWithoutPrefix) {
    addShx("romans.shx");
    TFontLst fonts;
    fonts.LoadFontsFrom(smallSystem(), folder.path(), true, false, 31);
    const int romans = fonts.IndexOfFontName("romans.shx");
    ASSERT_GE(romans, 0);
    EXPECT_EQ(fonts.GetSelectedFontType(romans), ftSHX);
    EXPECT_EQ(fonts.GetSelectedFontFile(romans), "romans.shx");
    // No installed face is called "romans", so the shape font is drawn with the default name.
    EXPECT_EQ(fonts.GetSelectedFontDraw(romans), "ARIAL");
    const int arial = fonts.IndexOfFontName("Arial");
    // An "IC-" prefix is ignored in any case, but the ".shx" ending is required: "ROMANS" is no
    // shape font and ends at the default face, as do shape names without a file in the folder.
    const std::pair<const char*, int> cases[] = {
        {"ROMANS.SHX", romans}, {"IC-ROMANS.SHX", romans}, {"ic-romans.shx", romans},
        {"ROMANS", arial},      {".SHX", arial},           {"TXT.SHX", arial},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(fonts.SelectFont(name), index) << name;
    EXPECT_EQ(fonts.GetSelectedFontNameAndFontFile("ic-romans.shx"), "ROMANS.SHX;ROMANS.SHX");
}

TEST_F(FontLstShxFolder, ShxBaseNamesSelectAnInstalledFaceToDraw) {
    // The names cover a base name that is a face as it stands, one that is a face only without
    // "IC-", one only with it, one that matches nothing, an empty base name and a file of another
    // type.
    for (const char* name : {"DejaVu Sans.shx", "IC-Liberation Sans.SHX", "Mono.shx", "isocp.shx",
                             ".shx", "notes.txt"})
        addShx(name);
    TFontLst fonts;
    // The trailing slash is deliberate input: the folder is accepted with it here and without it
    // in the test above.
    fonts.LoadFontsFrom(smallSystem(), folder.path() + "/", true, false, 0);
    const std::pair<const char*, const char*> cases[] = {
        {"DejaVu Sans.shx", "DejaVu Sans"},
        {"IC-Liberation Sans.SHX", "Liberation Sans"}, // without the prefix
        {"Mono.shx", "IC-Mono"},                       // with the prefix
        {"isocp.shx", "ARIAL"},
        {".shx", "ARIAL"},
    };
    for (const auto& [name, draw] : cases) {
        const int index = fonts.IndexOfFontName(name);
        // Even a file called just ".shx" becomes an entry, and its empty base name leaves the
        // default face to draw with.
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(fonts.GetSelectedFontDraw(index), draw) << name;
    }
    EXPECT_FALSE(fonts.FindFont("notes.txt"));
}

TEST(FontLst, MissingShxFolderAddsNothing) {
    TFontLst fonts;
    // Without installed faces there is no equivalent to point an alias at, so the catalogue stays
    // empty, yet it counts as loaded.
    fonts.LoadFontsFrom({}, "/no/such/folder", false, false, 0);
    EXPECT_TRUE(fonts.FontLoaded());
    EXPECT_EQ(fonts.Count(), 0);
    // The fallback to "ARIAL" fails too when no entry has that name, so callers must expect -1
    // even from a loaded catalogue.
    EXPECT_EQ(fonts.SelectFont("ROMANS.SHX"), -1);
}

TEST(FontLst, LoadsTheSystemFonts) {
    TFontLst fonts;
    // This reads the fonts of the machine, so DejaVu Sans and Liberation Sans Bold must be
    // installed for the test to pass.
    fonts.LoadFonts(QString(), true, false, 31);
    const int dejaVu = fonts.IndexOfFontName("DejaVu Sans");
    ASSERT_GE(dejaVu, 0);
    EXPECT_EQ(fonts.GetSelectedFontFile(dejaVu), "DejaVuSans.ttf");
    EXPECT_EQ(fonts.GetSelectedFontType(dejaVu), ftTTF);
    EXPECT_EQ(fonts.Items()[dejaVu].FontFamy, "DejaVu Sans");
    EXPECT_TRUE(fonts.FindFont("Liberation Sans Bold"));
    // "Arial" is there: installed, or as the alias of Liberation Sans.
    const int arial = fonts.SelectFont("ARIAL");
    ASSERT_GE(arial, 0);
    const TInstalledFont* installed = FindInstalledFont("Arial");
    ASSERT_NE(installed, nullptr);
    // FindInstalledFont gives a full path and the entry only a file name, so the part after the
    // last "/" is compared. Both must agree on which file stands for Arial.
    EXPECT_EQ(fonts.GetSelectedFontFile(arial), installed->File.section('/', -1));
    // With the file filter on and no shape folder, aliases must be ftTTF as well, since they take
    // the file of a face that passed the filter.
    for (const TFontRec& entry : fonts.Items())
        EXPECT_EQ(entry.FontType, ftTTF) << entry.FontName.toStdString();
}

} // namespace
