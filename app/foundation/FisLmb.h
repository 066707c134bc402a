#pragma once

#include "Languages.h"
#include "UtilComps.h"

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One loaded language file: every text the program shows, addressed by line
// number. Line 0 is the file's title and is never served. Each line holds a
// caption and an optional hint separated by ";"; a part that is "X" or "x"
// counts as empty.
//
// The texts are served by line number, through a cursor that a form sets to
// the line before its block and advances one line per text (the SetNext
// operations), as numbered messages of four families, and as the captions of
// the standard buttons. Texts go into strings, string-list items or objects;
// what an object receives is decided by LangObjectSetters.
//
// A string-list index outside the list makes the operation throw
// std::out_of_range.
class TLangFile {
public:
    // At most countLines lines are read from a file; a negative count reads all.
    explicit TLangFile(int countLines);
    virtual ~TLangFile() = default;
    TLangFile(const TLangFile&) = delete;
    TLangFile& operator=(const TLangFile&) = delete;

    // Loading. A name that is empty after trimming blanks, or names no file,
    // changes nothing. A file that exists but cannot be read changes nothing
    // either: the texts and the name of the language loaded before stay. True
    // when the file was read.
    bool LoadLangFromFile(const QString& fileName);
    // The texts of a language file's bytes held in memory; the file name stays.
    void LoadLangFromBytes(QByteArrayView bytes);
    // No language: no file name and no texts (the built-in texts apply).
    void Clear();
    // Chooses the language file named in the settings file (IsIniFile true,
    // section "Product info", key "LanguageFile") or on the first line of a
    // text file (IsIniFile false) without loading it: a name that names no
    // file is looked for in the settings file's folder, then DefaultFile is
    // taken; the result is joined to the program folder caleProg when it is
    // relative. Nothing changes when the settings file does not exist.
    void SetLangFileNameFromIni(const QString& iniFileName, const QString& caleProg,
                                bool isIniFile);
    // SetLangFileNameFromIni, then loads the chosen file.
    bool ReadLangFileNameFromIni(const QString& iniFileName, const QString& caleProg,
                                 bool isIniFile);
    // Stores FileName in the settings file, relative to progPath when it lies
    // in it. Failures are not reported.
    void WriteLangFileToIni(const QString& iniFileName, const QString& progPath);

    const QString& DefaultFile() const { return FDefaultFile; }
    void SetDefaultFile(const QString& fileName) { FDefaultFile = fileName; }
    const QString& DefaultChmFile() const { return FDefaultChmFile; }
    void SetDefaultChmFile(const QString& fileName) { FDefaultChmFile = fileName; }
    const QString& FileName() const { return FFileName; }
    // Loads the file unless it is the one already named.
    void SetFileName(const QString& fileName);
    // Kept for the callers; this class does not use it.
    bool LangChanged() const { return FLangChanged; }
    void SetLangChanged(bool changed) { FLangChanged = changed; }

    // Direct lookup; the cursor does not move. Lines outside 1 .. count - 1
    // give empty texts.
    QString GetLangCapt(int index) const;
    QString GetLangHint(int index) const;
    QString CurrLangCapt() const;
    QString CurrLangHint() const;
    // The caption of line Position + offset.
    QString OffLangCapt(int offset) const;
    void SetCaptFrom(QString& caption, int fromPos) const;
    void AddCaptFrom(QString& caption, int fromPos) const;
    // The captions of lines fromPos .. fromPos + count - 1 joined without separator.
    void AddMultCapt(QString& caption, int fromPos, int count) const;

    // The cursor: below 0 becomes 0, at or beyond the number of lines read
    // becomes that number - 1.
    int Position() const { return FPosition; }
    void SetPosition(int value);
    void SetNextPos() { SetPosition(FPosition + 1); }
    void SetNextPos(int offset) { SetPosition(FPosition + offset); }
    QString NextLangCapt();
    QString NextLangHint();

    // The line at the cursor.
    void SetCurrCapt(QObject* object) const;
    void SetCurrCapt(QString& caption) const;
    void SetCurrCapt(QStringList& strings, int idx) const;
    void SetCurrHint(QObject* object) const;
    void SetCurrHint(QObject* object1, QObject* object2, QObject* object3) const;
    void SetCurrHint(QString& hint) const;
    void SetCurrHint(QString& hint1, QString& hint2, QString& hint3, QString& hint4) const;
    void SetCurrHint(QStringList& strings, int idx) const;
    void SetCurrHintToCapt(QObject* object) const;

    // The next line: each advances the cursor by one line and serves all its
    // targets from that line (SetNextCaptArray: one line per element).
    void SetNextHintToCapt(QObject* object);
    void SetNextHintToCapt(QObject* object1, QObject* object2);
    void SetNextCapt(QObject* object);
    void SetNextCapt(QObject* object1, QObject* object2);
    void SetNextCapt(QObject* object1, QObject* object2, QObject* object3);
    void SetNextCapt(const QList<QObject*>& objects);
    void SetNextCapt(QObject* object, QString& caption);
    void SetNextCapt(QString& caption);
    void SetNextCapt(QStringList& strings, int idx);
    // Appends the caption as a new item.
    void SetNextCapt(QStringList& strings);
    void SetNextCapt(QString& caption1, QString& caption2);
    void SetNextCapt(QString& caption1, QString& caption2, QString& caption3);
    void SetNextCapt(QString& caption1, QString& caption2, QString& caption3, QString& caption4);
    void SetNextCapt(QString& caption1, QString& caption2, QString& caption3, QString& caption4,
                     QString& caption5);
    void SetNextCaptArray(QStringList& captions);
    void SetNextHint(QObject* object);
    void SetNextHint(QObject* object1, QObject* object2);
    void SetNextHint(const QList<QObject*>& objects);
    void SetNextHint(QString& hint);
    // Caption, strBreak and hint joined.
    void SetNextCaptPlusHint(QString& caption, const QString& strBreak);
    void SetNextCaptPlusHint(QObject* objectCapt, const QString& strBreak);
    void SetNextCaptHint(QObject* object);
    void SetNextCaptHint(QObject* objectCapt, QObject* objectHint);
    void SetNextCaptHint(QObject* objectCapt, QObject* objectHint1, QObject* objectHint2);
    void SetNextCaptHint(QString& caption, QString& hint);
    // The caption replaces item idx; the hint goes to the radio button, if any.
    void SetNextCaptHint(QStringList& strings, int idx, QObject* radioButton);
    void SetNextCaptHint(QObject* objectCapt, QString& hint);
    void SetNextCaptHint(QObject* objectCapt, QString& caption, QString& hint);
    void SetNextCaptHint(QString& caption, QObject* objectHint);
    // The hint as the caption of the second target.
    void SetNextCaptHintToCapt(QObject* objectCapt1, QObject* objectCapt2);
    void SetNextCaptHintToCapt(QString& caption, QObject* objectCapt2);
    void SetNextCaptHintToCapt(QStringList& strings, int idx, QObject* objectCapt);
    void SetNextCaptHintToCapt(QStringList& strings, int idx1, int idx2);
    void SetNextCaptCaptHint(QObject* objectCapt1, QString& caption2, QString& hint);
    void SetNextCaptCaptHint(QObject* objectCapt1, QString& caption2, QObject* objectHint);
    void SetNextCaptCaptHint(QObject* objectCapt1, QObject* objectCapt2, QObject* objectHint);
    void SetNextCaptCaptHint(QString& caption1, QString& caption2, QString& hint);
    // The caption as the hint of every object.
    void SetNextCaptToHint(const QList<QObject*>& objects);

    // Numbered messages: the message of line nrlText + nrMsg - substMsg, its
    // caption as the first line and a non-empty hint as the second. One value
    // goes into the hint when the hint begins with "...", else into the
    // caption; two values go into the first two placeholders in order.
    void SetNrlStartMessages(int nrlInfo, int nrlConf, int nrlAtent, int nrlErr);
    QString GetTxtMsg(int nrMsg, int nrlText, int substMsg, const QString& adTxt) const;
    QString GetTxtMsg(int nrMsg, int nrlText, int substMsg, const QString& adTxt1,
                      const QString& adTxt2) const;
    QString GetTxtMsgInfo(int nrMsg, const QString& adTxt = {}) const;
    QString GetTxtMsgConfirm(int nrMsg, const QString& adTxt = {}) const;
    QString GetTxtMsgAtent(int nrMsg, const QString& adTxt = {}) const;
    // Warning nrMsg1, an empty line, warning nrMsg2; both with adTxt.
    QString GetTxtMsgAtent(int nrMsg1, int nrMsg2, const QString& adTxt) const;
    QString GetTxtMsgErr(int nrMsg, const QString& adTxt = {}) const;

    // Standard buttons: line NrlStartBtns + ordinal.
    int NrlStartBtns() const { return FNrlStartBtns; }
    void SetNrlStartBtns(int line) { FNrlStartBtns = line; }
    QString GetBtnCapt(TBtnType btnType) const;
    QString GetBtnHint(TBtnType btnType) const;
    void SetBtnCapt(QObject* btnObject, TBtnType btnType) const;
    void SetBtnHint(QObject* btnObject, TBtnType btnType) const;
    void SetBtnCaptHint(QObject* btnObject, TBtnType btnType) const;
    void SetBtnCaptToHint(const QList<QObject*>& btnObjects, TBtnType btnType) const;

    // The language, judged from the file's name (without its folder).
    TLangType GetLangIndex() const { return LanguageFromFileName(FFileName); }
    static TLangType LanguageFromFileName(const QString& fileName);
    // "de", "en", "es", "fr", "it", "po", "ro"; empty for no language.
    QString LangId() const;
    bool LanguageIsFrench() const { return GetLangIndex() == LangFrench; }
    bool LanguageIsRomanian() const { return GetLangIndex() == LangRomanian; }
    static bool LanguageIsRomanian(const QString& fileName) {
        return LanguageFromFileName(fileName) == LangRomanian;
    }
    // The help file that goes with the language file: DefaultChmFile when it
    // exists, else the language file with the extension ".chm" when that
    // exists, else the default language file's help file in the language
    // file's folder.
    QString ChmFile() const;

private:
    // Takes at most FCountLines of the lines as the texts; the cursor at 0.
    void setLines(QStringList lines);

    QString FDefaultFile;
    QString FDefaultChmFile;
    QString FFileName;
    bool FLangChanged = false;
    QStringList FLangCapt;
    QStringList FLangHint;
    int FNrlStartBtns = 1;
    int FNrlTextsMsgInfo = 0;
    int FNrlTextsMsgConf = 0;
    int FNrlTextsMsgAtent = 0;
    int FNrlTextsMsgErr = 0;
    int FPosition = 0;
    int FCountLines;
};

// A language-file line split into its caption and hint.
struct TLangLine {
    QString caption;
    QString hint;
};
// The caption is the text before the first ";", the hint the text between the
// first and the second; both lose their blanks, and "X" or "x" becomes empty.
TLangLine SplitLangLine(const QString& line);
