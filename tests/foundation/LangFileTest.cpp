#include "FileTestFixture.h"
#include "FisLmb.h"
#include "LangObjectSetters.h"
#include "MyIniFis.h"

#include <QObject>

#include <stdexcept>

namespace {

// An object that records what the language file gives it.
class RecordingTarget : public QObject, public TLangTarget {
public:
    void SetLangCaption(const QString& caption) override { this->caption = caption; }
    void SetLangHint(const QString& hint) override { this->hint = hint; }
    // Fills only combined, so a test can tell whether caption and hint came through this setter or
    // through the two separate ones.
    void SetLangCaptionHint(const QString& caption, const QString& hint) override {
        combined = caption + u'|' + hint;
    }
    QString caption, hint, combined;
};

class LangFileTest : public FileTest {
protected:
    // A UTF-8 language file of the lines, each ended by CR LF.
    QString writeLang(const QString& name, const QStringList& lines) {
        // The leading byte order mark makes the loader read UTF-8; without it the bytes would be
        // taken in the ANSI code page.
        return folder.writeFile(name, "\xEF\xBB\xBF" + (lines.join("\r\n") + "\r\n").toUtf8());
    }
    // Line n holds "C<n>;H<n>", for n from 0 to count - 1.
    QString writeNumbered(const QString& name, int count) {
        QStringList lines;
        for (int n = 0; n < count; ++n)
            lines << QStringLiteral("C%1;H%1").arg(n);
        return writeLang(name, lines);
    }
    // Reads by line number and not through the cursor, so tests can check texts and still compare
    // Position() afterwards.
    QString capt(int line) const {
        QString text;
        lang.SetCaptFrom(text, line);
        return text;
    }

    // The limit counts lines from 0, so 691 is the last one served.
    TLangFile lang{692};
};

} // namespace

TEST(LangFileLineTest, SplitsCaptionAndHintAtTheFirstTwoSemicolons) {
    struct Case {
        const char* line;
        const char* caption;
        const char* hint;
    };
    // Text after the second semicolon is dropped, and blanks are trimmed but tabs are kept. A part
    // that is only X or x after trimming counts as empty, so "  a ; x " gives "a" and no hint,
    // while "XX" and "Xy" are ordinary texts.
    const Case cases[] = {
        {"Open file;Opens a file;comment", "Open file", "Opens a file"},
        {"  Save  ", "Save", ""},
        {"X;Only a hint", "", "Only a hint"},
        {"x", "", ""},
        {";", "", ""},
        {"  a ; x ", "a", ""},
        {"\tTab\t;X;", "\tTab\t", ""},
        {"XX;Xy", "XX", "Xy"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const TLangLine parts = SplitLangLine(QString::fromUtf8(c.line));
        EXPECT_EQ(parts.caption, QString::fromUtf8(c.caption)) << c.line;
        EXPECT_EQ(parts.hint, QString::fromUtf8(c.hint)) << c.line;
    }
}

TEST_F(LangFileTest, LineZeroIsNeverServedAndTheLimitCutsLongFiles) {
    const QString file = writeNumbered("Sorvan-english.lng", 800);
    ASSERT_TRUE(lang.LoadLangFromFile(file));
    EXPECT_EQ(capt(0), QString());
    EXPECT_EQ(capt(1), QStringLiteral("C1"));
    EXPECT_EQ(capt(691), QStringLiteral("C691"));
    EXPECT_EQ(capt(692), QString());
    EXPECT_EQ(capt(-3), QString());

    // -1 lifts the limit, so the last of the 800 lines, 799, can be read.
    TLangFile all(-1);
    ASSERT_TRUE(all.LoadLangFromFile(file));
    QString last;
    all.SetCaptFrom(last, 799);
    EXPECT_EQ(last, QStringLiteral("C799"));
}

TEST_F(LangFileTest, ReadsEveryEncodingByItsByteOrderMark) {
    const QString text = QStringLiteral("Title\r\nFile \u201E...\u201D \u0103;Hint \u00E9\r\n");
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar ch : text)
        utf16be.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    const struct {
        const char* encoding;
        QByteArray bytes;
    } files[] = {{"UTF-8", "\xEF\xBB\xBF" + text.toUtf8()},
                 {"UTF-16 LE", utf16(text)},
                 {"UTF-16 BE", utf16be}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.encoding);
        ASSERT_TRUE(lang.LoadLangFromFile(folder.writeFile("lang.lng", file.bytes)));
        EXPECT_EQ(capt(1), QStringLiteral("File \u201E...\u201D \u0103"));
        EXPECT_EQ(lang.GetLangHint(1), QStringLiteral("Hint \u00E9"));
    }
    // Without a mark: the ANSI code page; a lone LF or CR also ends a line.
    ASSERT_TRUE(lang.LoadLangFromFile(folder.writeFile("ansi.lng", "T\nOne;\xE9\rTwo")));
    EXPECT_EQ(capt(1), QStringLiteral("One"));
    EXPECT_EQ(lang.GetLangHint(1), QStringLiteral("\u00E9"));
    EXPECT_EQ(capt(2), QStringLiteral("Two"));
}

TEST_F(LangFileTest, AFailedLoadKeepsTheLanguageLoadedBefore) {
    const QString first = writeNumbered("first.lng", 5);
    // The blanks around the name are not part of it: FileName() must return the name without them.
    ASSERT_TRUE(lang.LoadLangFromFile(QStringLiteral("  ") + first + QStringLiteral(" ")));
    EXPECT_EQ(lang.FileName(), first);
    // A cursor away from 0 lets the loop below show that a failed load keeps the position as well
    // as the texts.
    lang.SetPosition(3);

    // An empty name, a missing file, a folder, a file that cannot be read.
    for (const QString& name : {QString(), QStringLiteral("   "), path("missing.lng"),
                                folder.path(), QStringLiteral("/proc/self/mem")}) {
        EXPECT_FALSE(lang.LoadLangFromFile(name)) << name.toStdString();
        EXPECT_EQ(lang.FileName(), first);
        EXPECT_EQ(capt(4), QStringLiteral("C4"));
        EXPECT_EQ(lang.Position(), 3);
    }

    // A new load replaces every text and puts the cursor back to 0.
    ASSERT_TRUE(lang.LoadLangFromFile(writeLang("second.lng", {"T", "Only"})));
    EXPECT_EQ(capt(1), QStringLiteral("Only"));
    EXPECT_EQ(capt(4), QString());
    EXPECT_EQ(lang.Position(), 0);
}

TEST_F(LangFileTest, SettingTheLoadedNameAgainDoesNotReload) {
    const QString file = writeNumbered("lang.lng", 3);
    lang.SetFileName(file);
    EXPECT_EQ(capt(2), QStringLiteral("C2"));
    // Rewrites the file under the same name, so "Changed" can appear only after a real reload.
    // SetFileName skips that for a name already loaded, while LoadLangFromFile reads the file
    // again.
    writeLang("lang.lng", {"T", "Changed", "Changed"});
    lang.SetFileName(file);
    EXPECT_EQ(capt(2), QStringLiteral("C2"));
    lang.LoadLangFromFile(file);
    EXPECT_EQ(capt(2), QStringLiteral("Changed"));
}

TEST_F(LangFileTest, TheCursorIsClampedToTheLinesRead) {
    EXPECT_EQ(lang.NextLangCapt(), QString());
    EXPECT_EQ(lang.Position(), -1); // nothing loaded

    lang.LoadLangFromFile(writeNumbered("five.lng", 5));
    lang.SetPosition(10);
    EXPECT_EQ(lang.Position(), 4);
    EXPECT_EQ(lang.NextLangCapt(), QStringLiteral("C4"));
    EXPECT_EQ(lang.NextLangHint(), QStringLiteral("H4"));
    lang.SetPosition(-7);
    EXPECT_EQ(lang.Position(), 0);
    EXPECT_EQ(lang.CurrLangCapt(), QString());
    lang.SetNextPos(2);
    EXPECT_EQ(lang.CurrLangCapt(), QStringLiteral("C2"));
    // The offset counts from the current line: 2 + 1 gives C3, while 2 + 5 = 7 is past the last
    // line and gives an empty text instead of C4.
    EXPECT_EQ(lang.OffLangCapt(1), QStringLiteral("C3"));
    EXPECT_EQ(lang.OffLangCapt(5), QString()); // not clamped

    QString text = QStringLiteral("x");
    lang.AddCaptFrom(text, 1);
    EXPECT_EQ(text, QStringLiteral("xC1"));
    lang.AddMultCapt(text, 2, 3);
    EXPECT_EQ(text, QStringLiteral("C2C3C4"));
    lang.AddMultCapt(text, 2, 0);
    EXPECT_EQ(text, QString());
}

TEST_F(LangFileTest, EveryNextOperationAdvancesOneLineAndServesAllItsTargets) {
    lang.LoadLangFromFile(writeNumbered("lang.lng", 20));
    lang.SetPosition(1);
    QString a, b, c, d, e;
    lang.SetNextCapt(a, b);
    EXPECT_EQ(lang.Position(), 2);
    EXPECT_EQ(a, QStringLiteral("C2"));
    EXPECT_EQ(b, QStringLiteral("C2"));

    QStringList array{"", "", ""};
    // An array takes one line for each element, so three elements move the cursor from 2 to 5.
    lang.SetNextCaptArray(array);
    EXPECT_EQ(lang.Position(), 5);
    EXPECT_EQ(array, (QStringList{"C3", "C4", "C5"}));

    lang.SetNextCaptPlusHint(a, QStringLiteral(" - "));
    EXPECT_EQ(a, QStringLiteral("C6 - H6"));
    lang.SetNextCaptCaptHint(a, b, c);
    EXPECT_EQ(QStringList({a, b, c}), (QStringList{"C7", "C7", "H7"}));

    QStringList list{"one", "two"};
    lang.SetNextCapt(list);
    EXPECT_EQ(list.last(), QStringLiteral("C8"));
    lang.SetNextCaptHintToCapt(list, 0, 1);
    EXPECT_EQ(list, (QStringList{"C9", "H9", "C8"}));
    // Reads the current line without moving the cursor, which stays at 9.
    lang.SetCurrHint(a, b, c, d);
    EXPECT_EQ(QStringList({a, b, c, d}), (QStringList{"H9", "H9", "H9", "H9"}));

    // An index outside the list is the list's error; the cursor has moved.
    EXPECT_THROW(lang.SetNextCapt(list, 3), std::out_of_range);
    EXPECT_THROW(lang.SetCurrHint(list, -1), std::out_of_range);
    EXPECT_EQ(lang.Position(), 10);
    lang.SetNextCapt(e);
    EXPECT_EQ(e, QStringLiteral("C11"));
}

TEST_F(LangFileTest, ObjectsTakeCaptionsAndHintsThroughTheirSetters) {
    lang.LoadLangFromFile(writeNumbered("lang.lng", 40));
    RecordingTarget one, two, three;
    lang.SetPosition(1);
    // A null target among the others is skipped, and the call still uses up one line.
    lang.SetNextCapt(&one, &two, nullptr);
    EXPECT_EQ(one.caption, QStringLiteral("C2"));
    EXPECT_EQ(two.caption, QStringLiteral("C2"));
    lang.SetNextCaptHint(&one);
    EXPECT_EQ(one.combined, QStringLiteral("C3|H3"));
    // A single object gets both texts through its combined setter. With three, the first takes the
    // caption and the last the hint, each through its own setter.
    lang.SetNextCaptHint(&one, &two, &three);
    EXPECT_EQ(one.caption, QStringLiteral("C4"));
    EXPECT_EQ(three.hint, QStringLiteral("H4"));
    lang.SetNextHintToCapt(&one, &two);
    EXPECT_EQ(two.caption, QStringLiteral("H5"));
    lang.SetNextCaptToHint({&one, &two});
    EXPECT_EQ(two.hint, QStringLiteral("C6"));
    QStringList items{"a", "b"};
    lang.SetNextCaptHint(items, 1, &three);
    EXPECT_EQ(items[1], QStringLiteral("C7"));
    EXPECT_EQ(three.hint, QStringLiteral("H7"));

    // Standard buttons: line 1 + ordinal.
    EXPECT_EQ(lang.GetBtnCapt(btOK), QStringLiteral("C1"));
    // C20 means ordinal 19, and H29 below means ordinal 28. Adding or moving a button in the
    // enumeration would shift the lines that the language files must provide.
    EXPECT_EQ(lang.GetBtnCapt(btIunderstand), QStringLiteral("C20"));
    EXPECT_EQ(lang.GetBtnHint(btInstall), QStringLiteral("H29"));
    lang.SetBtnCaptHint(&one, btClose);
    EXPECT_EQ(one.combined, QStringLiteral("C4|H4"));
    lang.SetBtnCaptToHint({&one, &two}, btAbout);
    EXPECT_EQ(two.hint, QStringLiteral("C9"));

    // Objects that are neither targets nor known to the installed setters.
    QObject plain;
    // Nothing can be compared on these targets; it is enough that both calls return.
    lang.SetNextCaptHint(&plain);
    lang.SetBtnCapt(nullptr, btOK);
}

TEST_F(LangFileTest, NumberedMessagesFillTheirPlaceholder) {
    lang.LoadLangFromFile(writeLang("lang.lng", {"T", "Cannot open \u201E...\u201D!;... is locked",
                                                 "File ... not found", "Copy ... to ...",
                                                 "First;second line", "A ... B;not filled ..."}));
    struct Case {
        int line;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {1, "a.txt", "Cannot open \u201E...\u201D!\r\na.txt is locked"},
        {1, "", "Cannot open \u201E...\u201D!\r\n is locked"},
        {2, "a.txt", "File a.txt not found"},
        {2, "", "File ... not found"},
        {4, "x", "First\r\nsecond line"},
        {5, "v", "A v B\r\nnot filled ..."},
        {9, "v", ""}, // beyond the file
    };
    for (const Case& c : cases)
        EXPECT_EQ(lang.GetTxtMsg(c.line, 0, 0, QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.message))
            << c.line << " " << c.value;

    // Two values: in order; an empty first value leaves the first placeholder
    // to the second; a "..." inside the first value is not filled.
    EXPECT_EQ(lang.GetTxtMsg(3, 0, 0, QStringLiteral("a"), QStringLiteral("b")),
              QStringLiteral("Copy a to b"));
    EXPECT_EQ(lang.GetTxtMsg(3, 0, 0, QString(), QStringLiteral("b")),
              QStringLiteral("Copy b to ..."));
    EXPECT_EQ(lang.GetTxtMsg(3, 0, 0, QStringLiteral("1 ..."), QStringLiteral("2")),
              QStringLiteral("Copy 1 ... to 2"));
    // With two values, filling starts at the caption, so x lands between the quotes, whereas the
    // form with one value fills the hint of this same line.
    EXPECT_EQ(lang.GetTxtMsg(1, 0, 0, QStringLiteral("x"), QString()),
              QStringLiteral("Cannot open \u201Ex\u201D!\r\n... is locked"));
}

TEST_F(LangFileTest, MessageFamiliesAddressLinesByTheirHundreds) {
    lang.LoadLangFromFile(writeNumbered("lang.lng", 692));
    // The first lines of the information, confirmation, attention and error messages, in that
    // order. A message's line is its family's first line plus the number less the family's
    // hundred: error 166 gives 529 + 66 = 595, and attention 705 gives 598 + 5 = 603.
    lang.SetNrlStartMessages(522, 609, 598, 529);
    EXPECT_EQ(lang.GetTxtMsgErr(100), QStringLiteral("C529\r\nH529"));
    EXPECT_EQ(lang.GetTxtMsgErr(166), QStringLiteral("C595\r\nH595"));
    EXPECT_EQ(lang.GetTxtMsgAtent(705), QStringLiteral("C603\r\nH603"));
    EXPECT_EQ(lang.GetTxtMsgConfirm(509), QStringLiteral("C618\r\nH618"));
    EXPECT_EQ(lang.GetTxtMsgInfo(400), QStringLiteral("C522\r\nH522"));
    EXPECT_EQ(lang.GetTxtMsgInfo(401), QStringLiteral("C523\r\nH523"));
    // Here the caller passes the first line and the base number itself: 633 + (904 - 900) = 637.
    EXPECT_EQ(lang.GetTxtMsg(904, 633, 900, QString(), QString()), QStringLiteral("C637\r\nH637"));
    EXPECT_EQ(lang.GetTxtMsgAtent(701, 702, QString()),
              QStringLiteral("C599\r\nH599\r\n\r\nC600\r\nH600"));
}

TEST(LangFileIdentityTest, TheLanguageComesFromTheFileNameOnly) {
    struct Case {
        const char* name;
        TLangType language;
    };
    const Case cases[] = {
        {"Sorvan-Deutsch.lng", LangGerman},       {"sorvan_GERMAN.lng", LangGerman},
        {"/p/Sorvan-english.lng", LangEnglish},   {"/english/Sorvan.lng", LangNone},
        {"Sorvan-Espanol.lng", LangSpanish},      {"Sorvan-Fran\u00E7ais.lng", LangFrench},
        {"Sorvan-FRAN\u00C7AIS.lng", LangNone}, // only A-Z change case
        {"Sorvan-francais.lng", LangFrench},      {"Sorvan-Italiano.lng", LangItalian},
        {"Sorvan-Portugues.lng", LangPortuguese}, {"Sorvan-Portugu\u00EAs.lng", LangNone},
        {"Sorvan-Rom\u00E2na.lng", LangRomanian}, {"Sorvan-romana.lng", LangRomanian},
        {"Sorvan-Romanian.lng", LangRomanian},    {"Sorvan.lng", LangNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLangFile::LanguageFromFileName(QString::fromUtf8(c.name)), c.language) << c.name;
    EXPECT_TRUE(TLangFile::LanguageIsRomanian(QStringLiteral("x-ROMANA.lng")));
}

TEST_F(LangFileTest, TheLoadedFileTellsItsLanguageAndHelpFile) {
    const QString italian = writeNumbered("Sorvan-italiano.lng", 2);
    lang.LoadLangFromFile(italian);
    EXPECT_EQ(lang.LangId(), QStringLiteral("it"));
    EXPECT_FALSE(lang.LanguageIsFrench());

    // No help of its own: the default language's help beside it.
    lang.SetDefaultFile(QStringLiteral("/elsewhere/Sorvan-english.lng"));
    EXPECT_EQ(lang.ChmFile(), path("Sorvan-english.chm"));
    // Its own help when it exists.
    const QString ownHelp = folder.writeFile("Sorvan-italiano.chm", "h");
    EXPECT_EQ(lang.ChmFile(), ownHelp);
    // A default help file that exists comes first.
    const QString fixedHelp = folder.writeFile("fixed.chm", "h");
    lang.SetDefaultChmFile(fixedHelp);
    EXPECT_EQ(lang.ChmFile(), fixedHelp);
    // A fixed help file that does not exist is passed over, and the language's own help is chosen
    // again.
    lang.SetDefaultChmFile(path("gone.chm"));
    EXPECT_EQ(lang.ChmFile(), ownHelp);
    QFile::remove(ownHelp);
    lang.SetDefaultFile(QString());
    EXPECT_EQ(lang.ChmFile(), ownHelp); // the own name, though missing

    TLangFile none(10);
    EXPECT_EQ(none.LangId(), QString());
}

TEST_F(LangFileTest, TheChosenFileComesFromTheSettingsFile) {
    const QString romanian = writeNumbered("Sorvan-romana.lng", 3);
    const QString english = writeNumbered("Sorvan-english.lng", 3);
    const QString ini = path("Sorvan.ini");
    lang.SetDefaultFile(english);

    // No settings file: nothing changes.
    EXPECT_FALSE(lang.ReadLangFileNameFromIni(ini, folder.path(), true));
    EXPECT_EQ(lang.FileName(), QString());

    struct Case {
        QString stored;
        QString chosen;
    };
    // A stored name may be bare or a full path. When it is empty or leads to no file, the default
    // English file is loaded and the call still returns true.
    const Case cases[] = {
        {QStringLiteral("Sorvan-romana.lng"), romanian}, // found beside the settings file
        {romanian, romanian},
        {QStringLiteral("Sorvan-missing.lng"), english},
        {QString(), english},
    };
    for (const Case& c : cases) {
        {
            // The inner block ends this object before lang opens the same settings file.
            TIniFis settings(ini, false);
            settings.WriteString(QStringLiteral("Product info"), QStringLiteral("LanguageFile"),
                                 c.stored);
        }
        EXPECT_TRUE(lang.ReadLangFileNameFromIni(ini, folder.path() + u'/', true))
            << c.stored.toStdString();
        EXPECT_EQ(lang.FileName(), c.chosen) << c.stored.toStdString();
    }

    // A plain text file names the language on its first line.
    const QString list = folder.writeFile("chosen.txt", romanian.toUtf8() + "\r\nignored\r\n");
    // The last argument selects the format: true reads the LanguageFile entry of a settings file,
    // false takes the first line of a plain text file.
    lang.SetLangFileNameFromIni(list, folder.path(), false);
    EXPECT_EQ(lang.FileName(), romanian);

    // Stored relative to the program folder when it lies inside it.
    lang.WriteLangFileToIni(ini, folder.path() + u'/');
    const TIniFis settings(ini, true);
    EXPECT_EQ(settings.ReadString(QStringLiteral("Product info"), QStringLiteral("LanguageFile"),
                                  QString()),
              QStringLiteral("Sorvan-romana.lng"));
}
