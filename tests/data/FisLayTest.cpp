/*
 * Checks the table of drawing layers: how names, categories, flags and colours are brought to a
 * valid form, and how the table is read from and written to comma-separated files. In the table
 * the point layers, category PCT, take the first six places and are filled with defaults where a
 * file gives none; other layers follow in file order. LoadLayFile reads only while Loaded is
 * false, so tests that load again first clear that flag. Names and values are normalised on the
 * way in and out, so a saved table reads back in its normal form.
 */
#include "FisLay.h"

#include "TempProgramFolder.h"
#include <RecordingMessageSink.h>
#include <TextFileTestSupport.h>

#include <gtest/gtest.h>

TEST(FisLayLayerNames, CharactersLayerNamesCannotHoldAreReplaced) {
    // Outer blanks are trimmed, but control characters become underscores even at the ends: the
    // trailing tab after z turns into one.
    const struct {
        QString text;
        QString name;
    } cases[] = {
        {QStringLiteral(u"  my:layer*1  "), QStringLiteral(u"my-layer\u00B71")},
        {QStringLiteral(u"a/b=c?d\\e"), QStringLiteral(u"a_b_c_d_e")},
        {QStringLiteral(u"\"x`"), QStringLiteral(u"'x'")},
        {QStringLiteral(u"a,b;c"), QStringLiteral(u"a\u00B8b\u00B8c")},
        {QStringLiteral(u"<a>|b"), QStringLiteral(u"\u00ABa\u00BB\u00A6b")},
        {QStringLiteral(u"\x01x\x1f\tz\t"), QStringLiteral(u"_x__z_")},
        {QStringLiteral(u"PRF_TAB"), QStringLiteral(u"PRF_TAB")},
        {QStringLiteral(u"   "), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeLayerName(c.text), c.name) << c.text.toStdString();
        // A normalised name must pass through unchanged, or names would drift with each load and
        // save.
        EXPECT_EQ(NormalizeLayerName(c.name), c.name) << c.text.toStdString();
    }
}

TEST(FisLayLayerNames, LongNamesAreCutTo31Units) {
    EXPECT_EQ(NormalizeLayerName(QString(40, u'L')), QString(31, u'L'));
    // Blanks count only after trimming.
    EXPECT_EQ(NormalizeLayerName(QStringLiteral(u"  ") + QString(31, u'M') + QStringLiteral(u"  ")),
              QString(31, u'M'));
    // A character outside the basic plane is never split at the cut.
    const QString emoji = QStringLiteral(u"\U0001F600");
    // The emoji takes two UTF-16 units. After 30 letters it would end at 32, so it is dropped
    // whole and 30 remain; after 29 it ends exactly at 31 and stays, and only the b is lost.
    EXPECT_EQ(NormalizeLayerName(QString(30, u'a') + emoji), QString(30, u'a'));
    EXPECT_EQ(NormalizeLayerName(QString(29, u'a') + emoji + QStringLiteral(u"b")),
              QString(29, u'a') + emoji);
    // Blanks the cut leaves at the end go too, so a name is its own normal form.
    const QString cutAtBlanks = NormalizeLayerName(QStringLiteral(u"x") + QString(30, u' ') + u'0');
    EXPECT_EQ(cutAtBlanks, QStringLiteral(u"x"));
    EXPECT_EQ(NormalizeLayerName(cutAtBlanks), cutAtBlanks);
}

namespace {

// Each test starts with a layer table of its own, not loaded, as the program
// starts.
class FisLayLayerFile : public ::testing::Test {
protected:
    // Writes to the same name on each call, so a later call in a test replaces the earlier file.
    QString Write(const QStringList& lines,
                  platform::TextEncoding encoding = platform::TextEncoding::Utf16LE) {
        return folder_.writeTextFile(QStringLiteral("layers.lay"), lines, encoding);
    }

    TempProgramFolder folder_;
    TLayTable table_;
};

// Takes UTF-16 literals so that expected names can hold characters outside ASCII; the arguments
// follow the order of the fields in a line of the file.
LayRec Layer(const char16_t* category, bool used, const char16_t* name, int color, bool on,
             bool plotted) {
    return {QString::fromUtf16(category), used, QString::fromUtf16(name), color, on, plotted};
}

// What the first six entries must be without a file, and what remains in each of those places that
// a file does not fill.
const QList<LayRec> DefaultPointLayers = {
    Layer(u"PCT", true, u"0_pnt_codes", 6, false, true),
    Layer(u"PCT", true, u"0_pnt_elevations", 5, false, true),
    Layer(u"PCT", true, u"0_pnt_number", 7, true, true),
    Layer(u"PCT", true, u"0_pnt_leader_lines", 5, false, true),
    Layer(u"PCT", true, u"0_pnt_symbols", 7, true, true),
    Layer(u"PCT", true, u"0_pnt_ovelapped_texts", 1, false, false),
};

} // namespace

TEST_F(FisLayLayerFile, MissingFileGivesTheSixPointLayersUsed) {
    EXPECT_TRUE(table_.LoadLayFile(folder_.filePath(QStringLiteral("none.lay"))));
    EXPECT_TRUE(table_.Loaded);
    EXPECT_EQ(table_.Lst, DefaultPointLayers);
    // Without clearing the flag the second load would return at once and the comparison would only
    // see the first result. An empty name is treated like a missing file and succeeds.
    table_.Loaded = false;
    EXPECT_TRUE(table_.LoadLayFile(QString()));
    EXPECT_EQ(table_.Lst, DefaultPointLayers);
}

// Point lines fill their six places in order wherever they stand in the file, even with another
// category between them.
TEST_F(FisLayLayerFile, PointLinesReplaceThePointLayersAndOthersFollowInFileOrder) {
    QStringList lines = {QStringLiteral("; a comment"), QString(), QStringLiteral("   ")};
    // Eight point lines for six places: the last two are dropped, which the size of 8, six point
    // layers and two others, confirms.
    for (int k = 1; k <= 8; ++k) {
        lines << QStringLiteral("PCT,N,point%1,%1,Y,N").arg(k);
        if (k == 3)
            lines << QStringLiteral("PRF_TAB,Y,tables,3,Y,Y");
    }
    // Blanks before the semicolon do not stop the line from being a comment.
    lines << QStringLiteral("  ;PRF_TAB,Y,hidden,3,Y,Y")
          << QStringLiteral("PRF_TAB,N,tables2,4,N,Y");
    ASSERT_TRUE(table_.LoadLayFile(Write(lines, platform::TextEncoding::Ansi)));
    ASSERT_EQ(table_.Lst.size(), 8);
    for (int k = 0; k < PointLayerCount; ++k) {
        // The lines say N for used, yet true is expected: point layers count as used whatever the
        // file says.
        const LayRec expected = {
            QStringLiteral("PCT"), true, QStringLiteral("point%1").arg(k + 1), k + 1, true, false};
        EXPECT_EQ(table_.Lst[k], expected) << k;
    }
    EXPECT_EQ(table_.Lst[6], Layer(u"PRF_TAB", true, u"tables", 3, true, true));
    EXPECT_EQ(table_.Lst[7], Layer(u"PRF_TAB", false, u"tables2", 4, false, true));
    // Two layers share this category; the answer is the earlier one, which is also the one in use.
    // Its colour index 3 is green.
    EXPECT_EQ(table_.GetLayCategoryName(QStringLiteral("PRF_TAB")), QStringLiteral("tables"));
    EXPECT_EQ(table_.GetLayCategoryColor(QStringLiteral("PRF_TAB")), 0x00FF00u);
}

// One bad field does not lose the line. An unknown category becomes OTHER, a colour outside 1 to
// 255 or missing becomes 7, a flag that does not begin with y or Y is false, and extra fields are
// ignored.
TEST_F(FisLayLayerFile, BadValuesTakeTheirFallbacks) {
    const struct {
        const char16_t* line;
        LayRec layer;
    } cases[] = {
        {u"lOng_plan,N,my:layer*1,300,y,n",
         Layer(u"LONG_PLAN", false, u"my-layer\u00B71", 7, true, false)},
        {u"ROAD , yes , Road axis , 12 , no ,x",
         Layer(u"OTHER", true, u"Road axis", 12, false, false)},
        {u"PAGE,Y,sheet", Layer(u"PAGE", true, u"sheet", 7, false, false)},
        {u"PAGE,Y,sheet2,0,Y,Y,extra,fields", Layer(u"PAGE", true, u"sheet2", 7, true, true)},
        {u"PAGE,Y,    ,3,Y,Y", LayRec()}, // no name: the line counts for nothing
        {u"DIM,Y,a\"b`c,255,Y,Y", Layer(u"DIM", true, u"a'b'c", 255, true, true)},
    };
    QStringList lines;
    for (const auto& c : cases)
        lines << QString::fromUtf16(c.line);
    lines << QStringLiteral("PCT,N,pct:1*,300,y,n") << QStringLiteral("CAR,Y,") + QString(40, u'n');
    ASSERT_TRUE(table_.LoadLayFile(Write(lines)));
    // Five of the six cases have a name, and the CAR line adds the sixth entry after the point
    // layers.
    ASSERT_EQ(table_.Lst.size(), PointLayerCount + 6);
    int entry = PointLayerCount;
    for (const auto& c : cases) {
        // The nameless line made no entry, so the position moves on only for cases that did.
        if (!c.layer.Nume.isEmpty()) {
            EXPECT_EQ(table_.Lst[entry++], c.layer) << QString::fromUtf16(c.line).toStdString();
        }
    }
    EXPECT_EQ(table_.Lst[entry].Nume, QString(31, u'n'));
    // The single point line replaces only the first default; the second place keeps its own.
    EXPECT_EQ(table_.Lst[0], Layer(u"PCT", true, u"pct-1\u00B7", 7, true, false));
    EXPECT_EQ(table_.Lst[1], DefaultPointLayers[1]);
}

TEST_F(FisLayLayerFile, SaveWritesUtf16LinesThatReadBackEqual) {
    const QString name = folder_.filePath(QStringLiteral("saved.lay"));
    ASSERT_TRUE(table_.LoadLayFile(Write({QStringLiteral("; dropped on saving"),
                                          QStringLiteral("TRAN_PLAN,Y,Cross \u00E9,4,N,Y")})));
    // Added straight to the list, so nothing has normalised it yet: saving must write VOL, colour
    // 7 and a name without its comma, which would otherwise split into two fields when read.
    table_.Lst.append(Layer(u"vol", false, u" a,b ", 0, true, false));
    ASSERT_TRUE(table_.SaveLayFile(name));
    const QByteArray bytes = FileBytes(name);
    // The byte order mark of UTF-16 little endian.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(bytes, TextFileBytes({
                         QStringLiteral("PCT,Y,0_pnt_codes,6,N,Y"),
                         QStringLiteral("PCT,Y,0_pnt_elevations,5,N,Y"),
                         QStringLiteral("PCT,Y,0_pnt_number,7,Y,Y"),
                         QStringLiteral("PCT,Y,0_pnt_leader_lines,5,N,Y"),
                         QStringLiteral("PCT,Y,0_pnt_symbols,7,Y,Y"),
                         QStringLiteral("PCT,Y,0_pnt_ovelapped_texts,1,N,N"),
                         QStringLiteral("TRAN_PLAN,Y,Cross \u00E9,4,N,Y"),
                         QStringLiteral("VOL,N,a\u00B8b,7,Y,N"),
                     }));

    // Read once per run: another file changes nothing until the flag is reset.
    const QList<LayRec> saved = table_.Lst;
    // Returns true although the file is not read, so success does not mean that the table holds
    // this file's layers.
    EXPECT_TRUE(table_.LoadLayFile(Write({QStringLiteral("PLAN,Y,other,1,Y,Y")})));
    EXPECT_EQ(table_.Lst, saved);
    table_.Loaded = false;
    ASSERT_TRUE(table_.LoadLayFile(name));
    EXPECT_EQ(table_.Lst.size(), saved.size());
    // Comes back in normal form and not as it was appended, so only this entry and the count are
    // compared, not the whole list.
    EXPECT_EQ(table_.Lst.last(), Layer(u"VOL", false, u"a\u00B8b", 7, true, false));
}

TEST_F(FisLayLayerFile, FailuresLeaveTheTableAsItWas) {
    RecordingMessageSink sink;
    ASSERT_TRUE(table_.LoadLayFile(QString()));
    table_.Loaded = false;
    EXPECT_FALSE(table_.LoadLayFile(UnreadableFile));
    // The flag stays down after a failed read, so a later call can try again.
    EXPECT_FALSE(table_.Loaded);
    EXPECT_EQ(table_.Lst, DefaultPointLayers);

    const QString name = folder_.filePath(QStringLiteral("missing-folder/x.lay"));
    EXPECT_FALSE(table_.SaveLayFile(name));
    EXPECT_EQ(sink.cannotSave, QStringList{name});
    EXPECT_FALSE(QFile::exists(name));
    // An empty name means nothing to save and counts as success, without a file being written.
    EXPECT_TRUE(table_.SaveLayFile(QString()));
    EXPECT_EQ(table_.Lst, DefaultPointLayers);
}

// Takes a range of lines out of a language file and stores it as a layer file; the table itself is
// then loaded from that file.
TEST_F(FisLayLayerFile, CopyRangeWritesTheDefaultTableOfTheLanguageFile) {
    const QString lang = CopyEnglishLangFile(folder_.path());
    const QString dest = folder_.filePath(QStringLiteral("Sorvan.lay"));
    // A loaded table does not stand in for the language file's lines.
    ASSERT_TRUE(table_.LoadLayFile(Write({QStringLiteral("PLAN,Y,mine,1,Y,Y")})));
    ASSERT_TRUE(table_.CopyLayFileRange(lang, dest, LayLangFirstLine, LayLangLineCount));
    // Copying clears the flag, so the load that follows really reads the new file.
    EXPECT_FALSE(table_.Loaded);
    ASSERT_TRUE(table_.LoadLayFile(dest));
    // The six point layers and eight more from the language file.
    ASSERT_EQ(table_.Lst.size(), 14);
    EXPECT_EQ(table_.Lst.mid(0, PointLayerCount), DefaultPointLayers);
    EXPECT_EQ(table_.Lst[6], Layer(u"SRN_POINTS", true, u"SRN_POINTS", 7, true, true));
    EXPECT_EQ(table_.Lst[13], Layer(u"PAGE", true, u"SHEETS", 8, true, true));
    EXPECT_EQ(table_.GetLayCategoryName(QStringLiteral("LONG_PLAN")), QStringLiteral("PROFILES"));

    // A range outside the file leaves the point layers alone.
    for (const int first : {-1, 680}) {
        ASSERT_TRUE(table_.CopyLayFileRange(lang, dest, first, LayLangLineCount));
        // Cleared by hand so that the load below reads the file just written for this range.
        table_.Loaded = false;
        ASSERT_TRUE(table_.LoadLayFile(dest));
        EXPECT_EQ(table_.Lst, DefaultPointLayers) << first;
    }
    // No source: nothing happens.
    QFile::remove(dest);
    // The destination was removed first, so its absence afterwards proves that nothing was written
    // even though the call reports success.
    EXPECT_TRUE(table_.CopyLayFileRange(folder_.filePath(QStringLiteral("none.lng")), dest, 0, 3));
    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_FALSE(LayFileExists(dest));
    EXPECT_FALSE(LayFileExists(QString()));
    EXPECT_TRUE(LayFileExists(lang));
}

TEST_F(FisLayLayerFile, CategoriesNotFoundGiveNoNameAndTheColourOfIndex7) {
    ASSERT_TRUE(table_.LoadLayFile(
        Write({QStringLiteral("PCT,Y,p,1,Y,Y"), QStringLiteral("PRF_CODES,Y,c,2,Y,Y")})));
    EXPECT_EQ(table_.GetLayCategoryName(QStringLiteral("PRF_TAB")), QString());
    // A category that is not found gives 0, the same value as a layer of colour 7, so the colour
    // alone cannot tell the two apart.
    EXPECT_EQ(table_.GetLayCategoryColor(QStringLiteral("PRF_TAB")), 0u);
    EXPECT_EQ(table_.GetLayCategoryName(QStringLiteral("prf_codes")),
              QString());                                                   // exact comparison
    EXPECT_EQ(table_.GetLayCategoryName(QStringLiteral("PCT")), QString()); // not a point layer
    // Red is the lowest byte of a colour: index 2 is yellow, 255 + 256 * 255, which is 0x00FFFF.
    EXPECT_EQ(table_.GetLayCategoryColor(QStringLiteral("PRF_CODES")), 0x00FFFFu);
}

TEST(FisLayLayerTexts, CategoriesFlagsAndColourTexts) {
    EXPECT_EQ(NormalizeLayCategory(QStringLiteral("cnt-m3d")), QStringLiteral("CNT-M3D"));
    // The trailing blank is enough to make the category unknown; this function does not trim.
    EXPECT_EQ(NormalizeLayCategory(QStringLiteral("PRF_PAGE ")), QStringLiteral("OTHER"));
    EXPECT_EQ(NormalizeLayCategory(QString()), QStringLiteral("OTHER"));
    EXPECT_TRUE(LayYNToBool(QStringLiteral("yes")));
    // The first character decides, so "yes" is true and a leading blank makes the text false.
    EXPECT_FALSE(LayYesNoToBool(QStringLiteral(" Y")));
    EXPECT_FALSE(LayPrnOnOffFromYN(QString()));
    // Joins three results in one comparison: Yes, N and Y.
    EXPECT_EQ(LayBoolToYesNo(true) + LayBoolToYN(false) + LayPrnOnOffToYN(true),
              QStringLiteral("YesNY"));
    EXPECT_EQ(LayColorFromText(QStringLiteral("255")), 255);
    // Only whole numbers count; 1.5 is not rounded but falls back to 7.
    EXPECT_EQ(LayColorFromText(QStringLiteral("1.5")), 7);
    EXPECT_EQ(LayColorToText(-3), QStringLiteral("7"));
    EXPECT_EQ(AciToText(1), QStringLiteral("red"));
    // The text calls index 7 white while AciToColor gives black for it. Only some low indexes have
    // names; 8 comes back as its number.
    EXPECT_EQ(AciToText(7), QStringLiteral("white"));
    EXPECT_EQ(AciToText(8), QStringLiteral("8"));
    EXPECT_EQ(AciToText(0), QStringLiteral("white"));
    EXPECT_EQ(AciToText(256), QStringLiteral("white"));
}

TEST(FisLayLayerTexts, AciColoursFollowThePaletteWithIndex7Black) {
    // From 10 on, the tens pick the hue and the last digit the shade: 10, 12 and 14 take red down
    // from 255 to 204 and 153, and the odd neighbours 11 and 13 are paler, with the other parts
    // raised to half, 127 and 102. The last six are greys, from 51 up to 255.
    const struct {
        int index;
        int red, green, blue;
    } rows[] = {
        {1, 255, 0, 0},
        {2, 255, 255, 0},
        {3, 0, 255, 0},
        {4, 0, 255, 255},
        {5, 0, 0, 255},
        {6, 255, 0, 255},
        {7, 0, 0, 0},
        {8, 128, 128, 128},
        {9, 192, 192, 192},
        {10, 255, 0, 0},
        {11, 255, 127, 127},
        {12, 204, 0, 0},
        {13, 204, 102, 102},
        {14, 153, 0, 0},
        {22, 204, 51, 0},
        {35, 153, 114, 76},
        {250, 51, 51, 51},
        {251, 91, 91, 91},
        {252, 132, 132, 132},
        {253, 173, 173, 173},
        {254, 214, 214, 214},
        {255, 255, 255, 255},
        // Outside the palette: the colour of index 7.
        {0, 0, 0, 0},
        {256, 0, 0, 0},
        {-5, 0, 0, 0},
    };
    // Packs red lowest and blue highest: index 11 is 255 + 256 * 127 + 65536 * 127, or 0x7F7FFF.
    for (const auto& r : rows)
        EXPECT_EQ(AciToColor(r.index), std::uint32_t(r.red + 256 * r.green + 65536 * r.blue))
            << r.index;
}
