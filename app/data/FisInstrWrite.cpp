/*
 * Builds the text lines an instrument expects from the current point. GetLinCooTx takes a model
 * line, lets the Put methods blank out each field and collect its text with its place, and writes
 * the texts in only at the end. Until then the line holds no values, so a letter inside a point
 * name cannot be mistaken for a field letter. The fields go from left to right, because a
 * variable-width field can widen the line and move those after it.
 */
#include "FisInstr.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "NumberFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// The field's run in the line replaced by count blanks; for a variable-width
// field the mask gets the same blanks in place of its character there.
void BlankOut(QString& line, QString& mask, int pos, int len, qsizetype count) {
    line.replace(pos - 1, len, QString(count, u' '));
    if (len == 1 && pos <= mask.size())
        mask.replace(pos - 1, 1, QString(count, u' '));
}

} // namespace

QString TTradCoo::FieldText(const QString& value, int length, bool zeroFill) const {
    QString text = value;
    // Instruments without letters get an integer, and a text that cannot be read as one becomes 0.
    if (!FInstr.AcceptAlphaChar)
        text = IntToText(TextToIntDef(value, 0));
    // A width of 1 marks a variable-width field, which takes the text unpadded.
    if (length <= 1)
        return text;
    if (!zeroFill)
        return PadRightTo(text, length);
    // With zero fill "7" in a field of four becomes "0007"; without it the text stands at the
    // left, as "7" and three blanks.
    return ReplaceChar(PadLeftTo(text, length), u' ', u'0');
}

void TTradCoo::PutNameField(QString& line, QString& mask, QList<PlacedText>& texts) const {
    int pos = 0;
    int len = 0;
    FindMaskField(line, u'P', pos, len);
    if (pos == 0)
        return;
    const QString text = FieldText(FDP, len, !FInstr.Supress0);
    BlankOut(line, mask, pos, len, text.size());
    texts.append({text, pos - 1});
}

void TTradCoo::PutCodeField(QString& line, QString& mask, QList<PlacedText>& texts) const {
    int pos = 0;
    int len = 0;
    FindMaskField(line, u'C', pos, len);
    if (pos == 0)
        return;
    // Codes are filled with zeros only if letters are accepted, unlike names; ParseModelLine
    // strips the zeros of a code under the same condition.
    const QString text = FieldText(FCP, len, !FInstr.Supress0 && FInstr.AcceptAlphaChar);
    BlankOut(line, mask, pos, len, text.size());
    texts.append({text, pos - 1});
}

// Returns false only when the value does not fit its field; a model line without this field is a
// success and adds nothing.
bool TTradCoo::PutNumberField(QString& line, QString& mask, double value, QChar letter,
                              QList<PlacedText>& texts) const {
    int pos = 0;
    int len = 0;
    FindMaskField(line, letter.toUpper(), pos, len);
    if (pos == 0)
        return true;
    const bool negative = value < 0;
    bool signPlace = false;
    // A sign place in the model takes the sign, plus for zero as well, and leaves the full field
    // width to the digits.
    if (pos > 1 && line[pos - 2] == u's') {
        line[pos - 2] = negative ? u'-' : u'+';
        signPlace = true;
    }
    const double v = std::fabs(value);
    int decPos = 0;
    int decLen = 0;
    FindMaskField(line, letter, decPos, decLen);
    QString intText;
    QString decText;
    if (decPos > 0) {
        const double scale = std::pow(10.0, decLen);
        // Rounding comes before the split so that a carry reaches the whole part: 9.996 with two
        // decimals gives 1000, so 10 and "00", not 9 and "100".
        const double scaled = std::round(v * scale);
        double whole = std::floor(scaled / scale);
        // Corrects a quotient that floating-point division left just below the next whole number.
        if (scaled - whole * scale >= scale)
            whole += 1;
        intText = QString::number(whole, 'f', 0);
        if (len > 1 && intText.size() > len)
            return false;
        intText = intText.rightJustified(len, u' ');
        decText = QString::number(scaled - whole * scale, 'f', 0).rightJustified(decLen, u'0');
        decText.truncate(decLen);
    } else {
        intText = FloatToTextFixed(v, len, FNrZecCoo);
        // The lines use a point whatever the program's decimal separator is; IsNumberFieldChar
        // accepts no comma either.
        intText.replace(NumberFormat::decimalSeparator(), u'.');
        if (len > 1 && intText.size() > len)
            return false;
    }
    if (!FInstr.Supress0)
        intText.replace(u' ', u'0');
    // Without a sign place the minus has to take a filler position: "0012" becomes "-012", and a
    // "12" after two blanks gets it in the second blank. A fixed field already full of digits has
    // no room and fails.
    if (negative && !signPlace) {
        if (len > 1) {
            if (intText[0] == u'0') {
                intText[0] = u'-';
            } else if (intText[0] == u' ') {
                const qsizetype firstDigit =
                    intText.indexOf(QRegularExpression(QStringLiteral("[^ ]")));
                intText[(firstDigit < 0 ? intText.size() : firstDigit) - 1] = u'-';
            } else {
                return false;
            }
        } else {
            intText.prepend(u'-');
        }
    }
    texts.append({intText, pos - 1});
    BlankOut(line, mask, pos, len, intText.size());
    if (decPos > 0) {
        // The decimals are looked up again because widening the whole part may have moved them:
        // for 12.25 in "N.nn" they move from place 3 to place 4.
        FindMaskField(line, letter, decPos, decLen);
        if (decPos > 0) {
            texts.append({decText, decPos - 1});
            line.replace(decPos - 1, decLen, QString(decLen, u' '));
        }
    }
    return true;
}

QString TTradCoo::GetLinCooTx(int lin, bool& errNoSpace) const {
    errNoSpace = false;
    if (lin < 0 || lin >= FCountLinMax)
        return QString();
    QString line = FModelStr[lin];
    QString mask = lin < FMask1Str.size() ? FMask1Str[lin] : QString();
    struct Field {
        QChar letter;
        int place;
    };
    QList<Field> fields;
    for (QChar letter : {u'P', u'N', u'E', u'Z', u'C'}) {
        int pos = 0;
        int len = 0;
        FindMaskField(line, letter, pos, len);
        if (pos > 0)
            fields.append({letter, pos});
    }
    std::sort(fields.begin(), fields.end(),
              [](const Field& a, const Field& b) { return a.place < b.place; });
    QList<PlacedText> texts;
    for (const Field& field : fields) {
        bool fits = true;
        switch (field.letter.unicode()) {
        case u'P':
            PutNameField(line, mask, texts);
            break;
        case u'C':
            PutCodeField(line, mask, texts);
            break;
        case u'N':
            fits = PutNumberField(line, mask, FN, u'n', texts);
            break;
        case u'E':
            fits = PutNumberField(line, mask, FE, u'e', texts);
            break;
        default:
            fits = PutNumberField(line, mask, FZ, u'z', texts);
            break;
        }
        // One value that does not fit empties the whole line, so no shortened coordinate is sent
        // out.
        if (!fits) {
            errNoSpace = true;
            return QString();
        }
    }
    // Each text replaces as many blanks as it has characters, so the places collected earlier stay
    // right.
    for (const PlacedText& placed : texts)
        line.replace(placed.place, placed.text.size(), placed.text);
    // The fixed characters of the mask fill only places that are still blank. BlankOut widened the
    // mask along with the line, so the two stay aligned.
    for (qsizetype i = 0; i < mask.size() && i < line.size(); ++i)
        if (mask[i] != u' ' && line[i] == u' ')
            line[i] = mask[i];
    // Converted last, when the model's own caret and closing slash are still in the line; the
    // slash becomes the line feed that ends it.
    line.replace(u'^', u'\r');
    line.replace(u'/', u'\n');
    return line;
}
