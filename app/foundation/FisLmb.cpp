/*
 * Splits the lines of a language file into two parallel lists, captions and hints, and serves them
 * by line number. Loading from a file, loading from bytes and clearing all end in setLines, which
 * refills both lists and puts the cursor back at 0. Direct lookups, messages and button texts go
 * through GetLangCapt and GetLangHint, so a number outside the lists yields an empty text instead
 * of a failure. The language is judged from the stored file name, not from the texts, so
 * LoadLangFromBytes leaves it unchanged.
 */
#include "FisLmb.h"

#include "FctStrEdit.h"
#include "FctStrMessages.h"
#include "FisUtil.h"
#include "LangObjectSetters.h"

#include <QFileInfo>

namespace {

const QString Placeholder = QStringLiteral("...");
const QString LineBreak = QStringLiteral("\r\n");

// The whole part must be that one letter: "X-axis" stays as it is. Callers trim first, so " x "
// counts as empty too.
QString emptyIfX(const QString& part) {
    return part == QLatin1String("X") || part == QLatin1String("x") ? QString() : part;
}

// Only the letters A-Z and a-z change case; accented letters stay as they are.
QString asciiCase(const QString& text, bool upper) {
    QString result = text;
    for (QChar& ch : result) {
        const char16_t unit = ch.unicode();
        // The two cases lie 32 apart: 'a' is 97 and 'A' is 65.
        if (upper && unit >= u'a' && unit <= u'z')
            ch = QChar(unit - 32);
        else if (!upper && unit >= u'A' && unit <= u'Z')
            ch = QChar(unit + 32);
    }
    return result;
}

// A dot counts only behind the last slash, so "lang.d/english" becomes "lang.d/english.chm" and
// the folder name is not cut. Without dot and slash both positions are -1 and the extension is
// simply appended.
QString withExtension(const QString& fileName, const QString& ext) {
    const int slash = fileName.lastIndexOf(u'/');
    const int dot = fileName.lastIndexOf(u'.');
    return (dot > slash ? fileName.left(dot) : fileName) + ext;
}

// Keeps the closing slash. Without a slash the position is -1, so left(0) gives an empty folder.
QString folderOf(const QString& fileName) {
    return fileName.left(fileName.lastIndexOf(u'/') + 1);
}

} // namespace

TLangLine SplitLangLine(const QString& line) {
    const int first = line.indexOf(u';');
    if (first < 0)
        return {emptyIfX(TrimSpaces(line)), {}};
    const int second = line.indexOf(u';', first + 1);
    // For "Ab;Cd;e" the separators are at 2 and 5, so the hint is the 2 characters from 3 on,
    // "Cd"; what follows the second separator is dropped.
    const QString hint = second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
    return {emptyIfX(TrimSpaces(line.left(first))), emptyIfX(TrimSpaces(hint))};
}

TLangFile::TLangFile(int countLines) : FCountLines(countLines) {}

bool TLangFile::LoadLangFromFile(const QString& fileName) {
    const QString name = TrimSpaces(fileName);
    QStringList lines;
    if (!FileExistsEx(name) || !LoadListFromFile(name, &lines))
        return false;
    // The members change only from here on, after the read succeeded. Storing the name earlier
    // would pair a new name with the old texts when the read fails.
    FFileName = name;
    setLines(std::move(lines));
    return true;
}

// The line limit, the default files and the start lines of messages and buttons stay.
void TLangFile::Clear() {
    FFileName.clear();
    setLines({});
}

void TLangFile::LoadLangFromBytes(QByteArrayView bytes) {
    setLines(TextLinesFromBytes(bytes));
}

void TLangFile::setLines(QStringList lines) {
    if (FCountLines >= 0 && lines.size() > FCountLines)
        lines.resize(FCountLines);
    // Both lists get one entry per line, even an empty one. SetPosition measures only FLangCapt,
    // so they must stay equally long.
    FLangCapt.clear();
    FLangHint.clear();
    FLangCapt.reserve(lines.size());
    FLangHint.reserve(lines.size());
    for (const QString& line : std::as_const(lines)) {
        const TLangLine parts = SplitLangLine(line);
        FLangCapt.append(parts.caption);
        FLangHint.append(parts.hint);
    }
    FPosition = 0;
}

// The names are compared as exact text, and the stored one is trimmed. Rereading a changed file
// under the same name therefore needs LoadLangFromFile.
void TLangFile::SetFileName(const QString& fileName) {
    if (fileName != FFileName)
        LoadLangFromFile(fileName);
}

QString TLangFile::GetLangCapt(int index) const {
    return index > 0 && index < FLangCapt.size() ? FLangCapt[index] : QString();
}

QString TLangFile::GetLangHint(int index) const {
    return index > 0 && index < FLangHint.size() ? FLangHint[index] : QString();
}

QString TLangFile::CurrLangCapt() const {
    return GetLangCapt(FPosition);
}

QString TLangFile::CurrLangHint() const {
    return GetLangHint(FPosition);
}

QString TLangFile::OffLangCapt(int offset) const {
    return GetLangCapt(FPosition + offset);
}

void TLangFile::SetCaptFrom(QString& caption, int fromPos) const {
    caption = GetLangCapt(fromPos);
}

void TLangFile::AddCaptFrom(QString& caption, int fromPos) const {
    caption += GetLangCapt(fromPos);
}

// Lines outside the texts add nothing, and a count of 0 or less leaves the caption empty.
void TLangFile::AddMultCapt(QString& caption, int fromPos, int count) const {
    caption.clear();
    for (int i = 0; i < count; ++i)
        caption += GetLangCapt(fromPos + i);
}

// With 10 lines, 12 becomes 9, so advancing at the end serves the last line again. Without texts,
// 0 becomes -1, where lookups give empty texts.
void TLangFile::SetPosition(int value) {
    if (value < 0)
        FPosition = 0;
    else if (value >= FLangCapt.size())
        FPosition = int(FLangCapt.size()) - 1;
    else
        FPosition = value;
}

// Moves before it reads. To get the hint of the same line, follow it with CurrLangHint;
// NextLangHint would move on to another line.
QString TLangFile::NextLangCapt() {
    SetNextPos();
    return CurrLangCapt();
}

QString TLangFile::NextLangHint() {
    SetNextPos();
    return CurrLangHint();
}

void TLangFile::SetNrlStartMessages(int nrlInfo, int nrlConf, int nrlAtent, int nrlErr) {
    FNrlTextsMsgInfo = nrlInfo;
    FNrlTextsMsgConf = nrlConf;
    FNrlTextsMsgAtent = nrlAtent;
    FNrlTextsMsgErr = nrlErr;
}

QString TLangFile::GetTxtMsg(int nrMsg, int nrlText, int substMsg, const QString& adTxt) const {
    const int line = nrlText + nrMsg - substMsg;
    QString result = GetLangCapt(line);
    const QString hint = GetLangHint(line);
    bool valueUsed = false;
    if (!hint.isEmpty()) {
        if (hint.startsWith(Placeholder)) {
            result += LineBreak + FillPlaceholder(hint, adTxt);
            // Keeps the value from being filled in a second time below, where a "..." in the
            // caption would take it.
            valueUsed = true;
        } else {
            result += LineBreak + hint;
        }
    }
    if (!valueUsed && !adTxt.isEmpty())
        result = FillPlaceholder(result, adTxt);
    return result;
}

// Caption and hint are joined before the search, so the placeholders are counted across both. An
// empty first value fills nothing, and the second value then takes the first placeholder.
QString TLangFile::GetTxtMsg(int nrMsg, int nrlText, int substMsg, const QString& adTxt1,
                             const QString& adTxt2) const {
    const int line = nrlText + nrMsg - substMsg;
    QString result = GetLangCapt(line);
    const QString hint = GetLangHint(line);
    if (!hint.isEmpty())
        result += LineBreak + hint;
    // The second value goes into the first placeholder after the first value,
    // never into a "..." that the first value itself holds.
    qsizetype searchFrom = 0;
    if (!adTxt1.isEmpty()) {
        const qsizetype pos = result.indexOf(Placeholder);
        if (pos >= 0) {
            result.replace(pos, Placeholder.size(), adTxt1);
            // With "File ... in ..." and the first value "a...b", pos is 5 and the search goes on
            // at 10, behind the inserted value.
            searchFrom = pos + adTxt1.size();
        }
    }
    if (!adTxt2.isEmpty()) {
        const qsizetype pos = result.indexOf(Placeholder, searchFrom);
        if (pos >= 0)
            result.replace(pos, Placeholder.size(), adTxt2);
    }
    return result;
}

QString TLangFile::GetTxtMsgInfo(int nrMsg, const QString& adTxt) const {
    return GetTxtMsg(nrMsg, FNrlTextsMsgInfo, 400, adTxt);
}

QString TLangFile::GetTxtMsgConfirm(int nrMsg, const QString& adTxt) const {
    return GetTxtMsg(nrMsg, FNrlTextsMsgConf, 500, adTxt);
}

QString TLangFile::GetTxtMsgAtent(int nrMsg, const QString& adTxt) const {
    return GetTxtMsg(nrMsg, FNrlTextsMsgAtent, 700, adTxt);
}

QString TLangFile::GetTxtMsgAtent(int nrMsg1, int nrMsg2, const QString& adTxt) const {
    return GetTxtMsgAtent(nrMsg1, adTxt) + LineBreak + LineBreak + GetTxtMsgAtent(nrMsg2, adTxt);
}

QString TLangFile::GetTxtMsgErr(int nrMsg, const QString& adTxt) const {
    return GetTxtMsg(nrMsg, FNrlTextsMsgErr, 100, adTxt);
}

QString TLangFile::GetBtnCapt(TBtnType btnType) const {
    return GetLangCapt(FNrlStartBtns + btnType);
}

QString TLangFile::GetBtnHint(TBtnType btnType) const {
    return GetLangHint(FNrlStartBtns + btnType);
}

void TLangFile::SetBtnCapt(QObject* btnObject, TBtnType btnType) const {
    SetObjectCaption(btnObject, GetBtnCapt(btnType));
}

void TLangFile::SetBtnHint(QObject* btnObject, TBtnType btnType) const {
    SetObjectHint(btnObject, GetBtnHint(btnType));
}

void TLangFile::SetBtnCaptHint(QObject* btnObject, TBtnType btnType) const {
    SetObjectCaptionHint(btnObject, GetBtnCapt(btnType), GetBtnHint(btnType));
}

void TLangFile::SetBtnCaptToHint(const QList<QObject*>& btnObjects, TBtnType btnType) const {
    const QString caption = GetBtnCapt(btnType);
    for (QObject* object : btnObjects)
        SetObjectHint(object, caption);
}

// The tests run in order and the first match wins: a name holding both "german" and "english"
// counts as German.
TLangType TLangFile::LanguageFromFileName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const QString lower = asciiCase(name, false);
    const QString upper = asciiCase(name, true);
    const auto lowerHas = [&lower](const char16_t* part) { return lower.contains(part); };
    if (lowerHas(u"deutsch") || lowerHas(u"german"))
        return LangGerman;
    if (lowerHas(u"english"))
        return LangEnglish;
    if (lowerHas(u"espanol") || lowerHas(u"spanish"))
        return LangSpanish;
    if (name.contains(u"fran\u00E7ais") || lowerHas(u"fran\u00E7ais") || lowerHas(u"francais") ||
        upper.contains(u"FRAN\u00E7AIS") || lowerHas(u"french"))
        return LangFrench;
    if (lowerHas(u"italiano") || lowerHas(u"italian"))
        return LangItalian;
    if (lowerHas(u"portugues") || lowerHas(u"portuguese"))
        return LangPortuguese;
    if (name.contains(u"rom\u00E2na") || lowerHas(u"rom\u00E2na") || lowerHas(u"romana") ||
        upper.contains(u"ROM\u00E2NA") || lowerHas(u"romanian"))
        return LangRomanian;
    return LangNone;
}

QString TLangFile::LangId() const {
    return LangCodes[LangTableIndex(GetLangIndex())];
}

// The last two results are returned without a check that the file exists. With "lang/german.lng"
// loaded and "english.lng" as default, the fallback is "lang/english.chm".
QString TLangFile::ChmFile() const {
    if (!FDefaultChmFile.isEmpty() && FileExistsEx(FDefaultChmFile))
        return FDefaultChmFile;
    const QString ownHelp = withExtension(FFileName, QStringLiteral(".chm"));
    if (FileExistsEx(ownHelp))
        return ownHelp;
    if (!FDefaultFile.isEmpty())
        return folderOf(FFileName) +
               withExtension(QFileInfo(FDefaultFile).fileName(), QStringLiteral(".chm"));
    return ownHelp;
}
