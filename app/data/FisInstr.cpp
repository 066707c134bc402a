/*
 * Turns the characters received from a survey instrument into points. AddCh gathers a line,
 * FindModelLine picks the model line whose mask fits it, and ParseModelLine reads the fields at
 * the places marked by the model's letters. A point may be spread over several lines, so the
 * Loaded flags collect what has arrived until DP, N and E are there. InstrList must be filled
 * before Create is called, since Create looks the instrument up by its index.
 */
#include "FisInstr.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr int BufferSize = 256;
// Marks a field without a usable number. ParseModelLine tests with >=, so a value from here up
// counts as missing.
constexpr double NoNumber = 1.6E306;

QStringList SplitPieces(const QString& text, const QString& suffix, bool blanksForCarets) {
    QStringList pieces;
    // Empty pieces are skipped, so a doubled or closing slash adds no line: "a//b/" with the
    // suffix "/" gives "a/" and "b/".
    for (QString piece : text.split(u'/', Qt::SkipEmptyParts)) {
        if (blanksForCarets)
            piece.replace(u'^', u' ');
        pieces.append(piece + suffix);
    }
    return pieces;
}

bool MaskMatches(const QString& mask, const QString& line) {
    // Only the shared length is compared, and a blank, slash or caret in the mask accepts any
    // character: the mask "1 A" fits "17A205" but not "17B".
    const qsizetype n = std::min(mask.size(), line.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar m = mask[i];
        if (m != u' ' && m != u'/' && m != u'^' && m != line[i])
            return false;
    }
    return true;
}

QString WithoutLeadingZeros(const QString& text) {
    QString t = text;
    qsizetype zeros = 0;
    // "007" gives "7", while "000" gives an empty text, which the callers must handle.
    while (zeros < t.size() && t[zeros] == u'0')
        ++zeros;
    return TrimSpaces(t.mid(zeros));
}

bool IsTextFieldChar(QChar ch) {
    return ch.isLetterOrNumber() || ch == u' ' || ch == u'+' || ch == u'-' || ch == u'.' ||
           ch == u'_';
}

bool IsNumberFieldChar(QChar ch) {
    return (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-' || ch == u'.' || ch == u'E';
}

bool ToReal(const QString& text, double& value) {
    if (!IsRealTextInRange(text, -DBL_MAX, DBL_MAX, false))
        return false;
    value = TextToRealRange(text, -DBL_MAX, DBL_MAX, 0);
    return true;
}

QString ControlChars(const QString& text) {
    QString t = text;
    t.replace(u'^', u'\r');
    t.replace(u'/', u'\n');
    return t;
}

} // namespace

QList<InstrRec>& InstrList() {
    static QList<InstrRec> list;
    return list;
}

std::unique_ptr<TTradCoo> TTradCoo::Create(int nrInstrUtil) {
    const QList<InstrRec>& list = InstrList();
    if (nrInstrUtil < 0 || nrInstrUtil >= list.size())
        return nullptr;
    // The constructor is private, so std::make_unique cannot be used. The object copies its
    // definition and therefore stays valid when InstrList is refilled.
    std::unique_ptr<TTradCoo> conv(new TTradCoo(list[nrInstrUtil]));
    if (conv->FCountLinMax == 0)
        return nullptr;
    return conv;
}

// Members are initialised in the order of their declaration, so the model lines and masks must
// stay declared before FCountLinMax and FMaskExist, which are computed from them.
TTradCoo::TTradCoo(const InstrRec& instr)
    : FInstr(instr), FModelStr(SplitPieces(instr.FormatData, QStringLiteral("/"), false)),
      FMask1Str(SplitPieces(instr.TextMask1, QStringLiteral(" "), true)),
      FMask2Str(SplitPieces(instr.TextMask2, QStringLiteral(" "), true)),
      FCountLinMax(int(FModelStr.size())),
      FMaskExist(!FMask1Str.isEmpty() || !FMask2Str.isEmpty()) {}

void TTradCoo::ClearLoaded() {
    LoadedDP = LoadedN = LoadedE = LoadedZ = LoadedCP = false;
}

QString TTradCoo::GetLinIniTx() const {
    return ControlChars(FInstr.LinIniTx);
}

QString TTradCoo::GetLinFinTx() const {
    return ControlChars(FInstr.LinFinTx);
}

bool TTradCoo::AddCh(QChar ch) {
    if (ch.isNull())
        return false;
    if (FDiscarding) {
        FDiscarding = ch != u'\n';
        return false;
    }
    // A line may hold 256 characters, line feed included. One more drops the whole line, and the
    // rest is skipped up to the line feed, unless this character is that line feed.
    if (FB.size() >= BufferSize) {
        FB.clear();
        FDiscarding = ch != u'\n';
        return false;
    }
    FB.append(ch);
    if (ch != u'\n')
        return false;
    const QString line = FB;
    FB.clear();
    const int i = FindModelLine(line);
    if (i >= 0 && i < FModelStr.size())
        ParseModelLine(FModelStr[i], line);
    // Z and the code are optional here. Clearing the flags starts the next point, while the values
    // stay readable for the caller until later lines overwrite them.
    if (!(LoadedDP && LoadedN && LoadedE))
        return false;
    ClearLoaded();
    return true;
}

int TTradCoo::FindModelLine(const QString& line) {
    int i = -1;
    auto firstMatch = [&](const QStringList& masks) {
        for (int k = 0; k < FCountLinMax && k < masks.size(); ++k)
            if (MaskMatches(masks[k], line))
                return k;
        return -1;
    };
    if (const int k = firstMatch(FMask1Str); k >= 0)
        i = k;
    // A hit in the second masks replaces one in the first.
    if (const int k = firstMatch(FMask2Str); k >= 0)
        i = k;
    if (!FMaskExist)
        i = 0;
    // The last model line closes the point: name and code count as loaded even if the line holds
    // none, so only a missing N or E can still hold the point back.
    if (i + 1 == FCountLinMax)
        LoadedDP = LoadedCP = true;
    return i;
}

// The line is taken by value because the field readers shorten it while they work.
void TTradCoo::ParseModelLine(const QString& model, QString line) {
    FZ = 0;
    struct Field {
        QChar letter;
        int place;
    };
    QList<Field> fields;
    const std::pair<QChar, bool> wanted[] = {
        {u'P', true}, {u'N', !LoadedN}, {u'E', !LoadedE}, {u'Z', !LoadedZ}, {u'C', true}};
    for (const auto& [letter, take] : wanted) {
        int pos = 0;
        int len = 0;
        FindMaskField(model, letter, pos, len);
        if (take && pos > 0)
            fields.append({letter, pos});
    }
    // Fields must be read from left to right, because a variable-width field is cut to one blank
    // to bring the rest of the line back to the model's places. With the model "P,N,E/" and the
    // line "12,100.5,200.25", reading P leaves " ,100.5,200.25", so N is found at place 3, and
    // after it E at place 5.
    std::sort(fields.begin(), fields.end(),
              [](const Field& a, const Field& b) { return a.place < b.place; });
    for (const Field& field : fields) {
        switch (field.letter.unicode()) {
        case u'P': {
            const QString t = WithoutLeadingZeros(TrimSpaces(GetTextField(model, line, u'P')));
            if (!t.isEmpty()) {
                FDP = t;
                LoadedDP = true;
            } else {
                // A blank or all-zero name takes the next running number. LoadedDP is not set
                // here, so before the last model line the point still waits for a name.
                FDP = IntToText(FNrPctGol++);
            }
            break;
        }
        case u'C': {
            QString t = TrimSpaces(GetTextField(model, line, u'C'));
            // Zeros are removed under the same condition under which PutCodeField adds them:
            // "0005" becomes "5", and "0000" becomes "0" rather than an empty code.
            if (!FInstr.Supress0 && FInstr.AcceptAlphaChar && !t.isEmpty()) {
                t = WithoutLeadingZeros(t);
                if (t.isEmpty())
                    t = QStringLiteral("0");
            }
            if (!t.isEmpty()) {
                FCP = t;
                FCPultim = t;
                LoadedCP = true;
            } else {
                // A line with a blank code field takes over the last code that was read.
                FCP = FCPultim;
            }
            break;
        }
        default: {
            const QChar letter = field.letter;
            const double v = GetNumberField(model, line, letter.toLower());
            // The flag stays unset, so a point whose N or E is unreadable is not reported as
            // complete.
            if (v >= NoNumber)
                break;
            if (letter == u'N') {
                FN = v;
                LoadedN = true;
            } else if (letter == u'E') {
                FE = v;
                LoadedE = true;
            } else {
                FZ = v;
                LoadedZ = true;
            }
            break;
        }
        }
    }
}

QString TTradCoo::GetTextField(const QString& model, QString& line, QChar letter) const {
    int pos = 0;
    int len = 0;
    FindMaskField(model, letter, pos, len);
    if (pos == 0)
        return QString();
    if (len > 1)
        return TrimSpaces(line.mid(pos - 1, len));
    qsizetype end = pos - 1;
    while (end < line.size() && IsTextFieldChar(line[end]))
        ++end;
    const QString run = line.mid(pos - 1, end - (pos - 1));
    if (run.size() > 1)
        line.replace(pos - 1, run.size(), QStringLiteral(" "));
    return TrimSpaces(run);
}

double TTradCoo::GetNumberField(const QString& model, QString& line, QChar letter) const {
    int pos = 0;
    int len = 0;
    FindMaskField(model, letter.toUpper(), pos, len);
    if (pos == 0)
        return NoNumber;
    QString text;
    qsizetype runEnd = 0;
    if (len == 1) {
        qsizetype start = pos - 1;
        while (start < line.size() && line[start] == u' ')
            ++start;
        runEnd = start;
        while (runEnd < line.size() && IsNumberFieldChar(line[runEnd]))
            ++runEnd;
        text = line.mid(start, runEnd - start);
    } else {
        text = line.mid(pos - 1, len);
    }
    double factor = 1;
    // An "s" in the model just before the field marks a separate sign place; a minus there negates
    // the value.
    if (text.size() > 1 && pos > 1 && model[pos - 2] == u's' && pos - 2 < line.size() &&
        line[pos - 2] == u'-')
        factor = -1;
    text = TrimSpaces(text);
    if (text.isEmpty())
        return NoNumber;
    // The number -0 would lose its sign when the decimals are added, so the sign moves to the
    // factor: "-0" with the decimals "25" gives -0.25.
    if (factor == 1 && text == QStringLiteral("-0"))
        factor = -1;
    double value = 0;
    if (!ToReal(text, value))
        return NoNumber;
    // Done before the decimals are read, since their place in the model also counts this field as
    // one character.
    if (len == 1 && runEnd > pos - 1)
        line.replace(pos - 1, runEnd - (pos - 1), QStringLiteral(" "));
    int decPos = 0;
    int decLen = 0;
    FindMaskField(model, letter, decPos, decLen);
    double digits = 0;
    if (decPos > 0 && ToReal(TrimSpaces(line.mid(decPos - 1, decLen)), digits)) {
        // The decimals are scaled by the field width and move the value away from zero: "25" in a
        // field two wide turns -3 into -3.25.
        const double fraction = digits * std::pow(10.0, -decLen);
        value = value >= 0 ? value + fraction : value - fraction;
    }
    return value * factor;
}
