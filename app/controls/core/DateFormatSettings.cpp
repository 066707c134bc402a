/*
 * Reads a typed date and writes one, both steered by ShortDateFormat. Reading takes only the order
 * of day, month and year from the format and splits the text at DateSeparator, so "d" and "dd"
 * accept the same input. Writing walks the format character by character, and there the length of
 * each letter run decides the padding.
 */
#include "DateFormatSettings.h"

#include "FctStrEdit.h"

#include <array>
#include <optional>

namespace {

enum class DatePart { Day, Month, Year };

std::optional<DatePart> PartOfLetter(QChar ch) {
    switch (ch.toLower().unicode()) {
    case u'd':
        return DatePart::Day;
    case u'm':
        return DatePart::Month;
    case u'y':
        return DatePart::Year;
    default:
        return std::nullopt;
    }
}

// Day, month and year in the order ShortDateFormat names them; a part it does
// not name comes after the named ones, in the order day, month, year.
std::array<DatePart, 3> PartOrder(const QString& format) {
    std::array<DatePart, 3> order{};
    std::size_t count = 0;
    // A repeated letter returns early, so count stops at three and the array cannot overflow: the
    // eight letters of "dd.mm.yyyy" add three parts.
    const auto add = [&](DatePart part) {
        for (std::size_t i = 0; i < count; ++i)
            if (order[i] == part)
                return;
        order[count++] = part;
    };
    for (const QChar ch : format)
        if (const auto part = PartOfLetter(ch))
            add(*part);
    // Fills in what the format left out: "mm/yyyy" gives month, year, day.
    for (const DatePart part : {DatePart::Day, DatePart::Month, DatePart::Year})
        add(part);
    return order;
}

// One to maxDigits ASCII digits.
bool ReadDigits(QStringView text, qsizetype maxDigits, int& value) {
    // The callers allow at most four digits, so value cannot overflow an int.
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    value = 0;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return true;
}

} // namespace

bool TextToDate(const QString& Text, const TDateFormatSettings& Settings, QDate& Date) {
    const QStringView text = TrimSpacesView(Text);
    const QList<QStringView> fields = text.split(Settings.DateSeparator);
    // Exactly two separators are needed. An empty field between them still counts here and fails
    // in ReadDigits.
    if (fields.size() != 3)
        return false;
    const std::array<DatePart, 3> order = PartOrder(Settings.ShortDateFormat);
    int day = 0, month = 0, year = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const QStringView field = TrimSpacesView(fields[qsizetype(i)]);
        const bool read = order[i] == DatePart::Day     ? ReadDigits(field, 2, day)
                          : order[i] == DatePart::Month ? ReadDigits(field, 2, month)
                                                        : ReadDigits(field, 4, year);
        if (!read)
            return false;
        // The number of digits typed decides, not the value: "49" becomes 2049 and "50" becomes
        // 1950, while "0049" stays year 49.
        if (order[i] == DatePart::Year && field.size() <= 2)
            year += year < 50 ? 2000 : 1900;
    }
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid())
        return false;
    // Written only after every check, so a failed read leaves the caller's date as it was.
    Date = date;
    return true;
}

QString DateToText(const QDate& Date, const TDateFormatSettings& Settings) {
    if (!Date.isValid())
        return QString();
    const QString& format = Settings.ShortDateFormat;
    QString text;
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format[i];
        const std::optional<DatePart> part = PartOfLetter(ch);
        if (!part) {
            text += ch == u'/' ? Settings.DateSeparator : ch;
            ++i;
            continue;
        }
        qsizetype run = 1;
        // Case is ignored within a run, so "Dd" is one day field and not two.
        while (i + run < format.size() && format[i + run].toLower() == ch.toLower())
            ++run;
        i += run;
        switch (*part) {
        case DatePart::Day:
            // Padding never cuts: "d" writes 5 or 15, "dd" writes 05 or 15.
            text += QString::number(Date.day()).rightJustified(run > 1 ? 2 : 1, u'0');
            break;
        case DatePart::Month:
            text += QString::number(Date.month()).rightJustified(run > 1 ? 2 : 1, u'0');
            break;
        case DatePart::Year:
            // For 2005 a run of one or two letters writes 05, a longer one 2005.
            text += run <= 2 ? QString::number(Date.year() % 100).rightJustified(2, u'0')
                             : QString::number(Date.year()).rightJustified(4, u'0');
            break;
        }
    }
    return text;
}
