/*
 * Turns the lines of a code file into groups of six-field entries and back, and checks what a cell
 * or group name may hold. ReadCodModel sorts lines into comments, groups, entries and unread ones,
 * and passes complete entries through NormalizeCodEntry; CodModelLines makes the reverse trip for
 * SaveCodModel. CodCellRefusal applies the reader's own tests, so that an accepted code does not
 * come back as a comment or a group. No state is kept between calls: it lives in the model and the
 * rows passed in.
 */
#include "EditCodRules.h"

#include <AsciiCase.h>
#include <FctStrEdit.h>
#include <FctStrNumbers.h>
#include <ProjectTextFile.h>

#include <limits>

namespace {

const QString GroupWord = QStringLiteral("GROUP");
const QString GroupPrefix = QStringLiteral("Group>");

bool IsSymbolType(const QString& upperType) {
    return upperType == u"BLK" || upperType == u"SHP" || upperType == u"INFO";
}

// The scale as text: four decimals, more for a positive value that four
// would write as zero (the reader would take that as no scale).
QString ScaleText(double value) {
    QString text = QString::number(value, 'f', 4);
    // 0.00001 prints as "0.0000" with four decimals, which reads back as 0, so it is printed again
    // with 17 significant digits, enough to give back the same double.
    if (value > 0 && TextToRealRange(text, 0, std::numeric_limits<double>::max(), 0) == 0)
        text = QString::number(value, 'g', 17);
    return text;
}

} // namespace

int TCodFileModel::FindGroup(const QString& name) const {
    for (int i = 0; i < Groups.size(); ++i) {
        if (Groups[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString NormalizeCodScale(const QString& scale, const QString& type) {
    const QString upper = AsciiUpperCase(TrimSpaces(type));
    const bool isLine = upper == u"LIN";
    if (!IsSymbolType(upper) && !isLine)
        return {};
    const double max = std::numeric_limits<double>::max();
    const QString text = TrimSpaces(scale);
    // Read as the code table reads it, so that the written scale reads back the same.
    const double value = TextToRealRange(text, 0, max, 0);
    if (value > 0)
        return ScaleText(value);
    // Text without a usable positive number has been read as 0 and ends here: "abc" gives "1.0000"
    // for a blk and "0.0000" for a lin.
    return ScaleText(isLine ? 0 : 1);
}

QString CheckCodDegree(const QString& degree) {
    const QString text = TrimSpaces(degree);
    // The fallback 0 lies outside 1 ... 9, so it can stand for a refusal. The trimmed text is
    // returned, not the number read.
    return TextToIntRange(text, 1, 9, 0) != 0 ? text : QString();
}

QString CodTypeFromChoice(const QString& type) {
    const QString upper = AsciiUpperCase(TrimSpaces(type));
    if (upper == u"BLK" || upper == u"SHP" || upper == u"LIN" || upper == u"INFO")
        return upper.toLower();
    return {};
}

bool IsCodGroupLine(const QString& line, QString* name) {
    const QString text = TrimSpaces(line);
    const qsizetype first = text.indexOf(u'>');
    if (first < 0 || AsciiUpperCase(TrimSpaces(text.left(first))) != GroupWord)
        return false;
    if (name) {
        // A second ">" ends the name: in "Group>Roads>x" the marks stand at 5 and 11, so mid(6, 5)
        // gives "Roads". Without one, -1 takes the rest of the line.
        const qsizetype second = text.indexOf(u'>', first + 1);
        *name = TrimSpaces(text.mid(first + 1, second < 0 ? -1 : second - first - 1));
    }
    return true;
}

TCodFields NormalizeCodEntry(const TCodFields& fields) {
    TCodFields entry;
    for (int i = 0; i < CodFieldCount; ++i)
        entry[i] = TrimSpaces(fields[i]);
    entry[cfDegree] = CheckCodDegree(entry[cfDegree]);
    entry[cfName] = entry[cfName].toUpper();
    // The result depends on the type, so a later change of type needs the scale normalised again.
    entry[cfScale] = NormalizeCodScale(entry[cfScale], entry[cfType]);
    return entry;
}

bool IsCodEntryComplete(const TCodFields& fields) {
    return !TrimSpaces(fields[cfCode]).isEmpty() && !TrimSpaces(fields[cfTrad]).isEmpty();
}

TCodFileModel ReadCodModel(const QStringList& lines, const QString& defaultGroup) {
    TCodFileModel model;
    int current = -1;
    int lineNumber = 0;
    for (const QString& raw : lines) {
        // Counted before any line is skipped, so that the numbers in Unread match the file, blank
        // lines included.
        ++lineNumber;
        const QString line = TrimSpaces(raw);
        if (line.isEmpty())
            continue;
        if (line.startsWith(u';')) {
            model.Comments.append(line);
            continue;
        }
        QString name;
        // Tested before the line is split at "=", so "Group>A=B" opens a group named "A=B" and is
        // not taken for an entry.
        if (IsCodGroupLine(line, &name)) {
            if (name.isEmpty())
                name = defaultGroup;
            current = model.FindGroup(name);
            if (current < 0) {
                model.Groups.append({name, {}});
                current = int(model.Groups.size()) - 1;
            }
            continue;
        }
        TCodFields fields;
        SplitText6(line, u'=', fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        if (!IsCodEntryComplete(fields)) {
            model.Unread.append(QStringLiteral("%1: %2").arg(lineNumber).arg(line.left(80)));
            continue;
        }
        // An entry ahead of the first group line. current then stays on this group, and a later
        // group line with the default name joins it.
        if (current < 0) {
            current = model.FindGroup(defaultGroup);
            if (current < 0) {
                model.Groups.append({defaultGroup, {}});
                current = int(model.Groups.size()) - 1;
            }
        }
        model.Groups[current].Entries.append(NormalizeCodEntry(fields));
    }
    return model;
}

QString CodEntryLine(const TCodFields& fields) {
    int last = CodFieldCount - 1;
    // Stops at the first field, so an empty entry still gives one part. Empty fields in the middle
    // keep their "=" because position tells the fields apart: 12, 34, "", blk, "", 1.0000 becomes
    // "12=34==blk==1.0000".
    while (last > 0 && TrimSpaces(fields[last]).isEmpty())
        --last;
    QStringList parts;
    for (int i = 0; i <= last; ++i)
        parts.append(TrimSpaces(fields[i]));
    return parts.join(u'=');
}

QStringList CodModelLines(const TCodFileModel& model) {
    QStringList lines = model.Comments;
    // A group without entries still gets its line and so survives a save; the texts in Unread are
    // not written.
    for (const TCodGroup& group : model.Groups) {
        lines.append(GroupPrefix + group.Name);
        for (const TCodFields& entry : group.Entries) {
            if (IsCodEntryComplete(entry))
                lines.append(CodEntryLine(entry));
        }
    }
    return lines;
}

bool SaveCodModel(const QString& fileName, const TCodFileModel& model) {
    return SaveProjectTextFile(fileName, CodModelLines(model));
}

TCodRefusal CodCellRefusal(int field, const QString& text) {
    if (text.contains(u'='))
        return TCodRefusal::HoldsEquals;
    if (field != cfCode)
        return TCodRefusal::None;
    // Trimmed as CodEntryLine trims it, since " ;5" would be written as ";5". The checks below
    // concern the code alone because it opens the line.
    const QString code = TrimSpaces(text);
    if (code.startsWith(u';'))
        return TCodRefusal::ReadsAsComment;
    if (IsCodGroupLine(code, nullptr))
        return TCodRefusal::ReadsAsGroup;
    return TCodRefusal::None;
}

bool CodGroupNameAllowed(const QString& name) {
    return !name.contains(u'=') && !name.contains(u'>');
}

QString NewCodGroupName(const QStringList& names) {
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("NewGroup%1").arg(n);
        if (!names.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

namespace {

// The shown group's entries in the model are passed over, and shownRows stands in for them. The
// other groups come first, so their name is given when both hold a match. An exceptRow of -1
// leaves no row out.
template <class Matches>
QString FindInEntries(const TCodFileModel& model, int shown, const QList<TCodFields>& shownRows,
                      int exceptRow, Matches matches) {
    for (int g = 0; g < model.Groups.size(); ++g) {
        if (g == shown)
            continue;
        for (const TCodFields& entry : model.Groups[g].Entries) {
            if (matches(entry))
                return model.Groups[g].Name;
        }
    }
    for (int row = 0; row < shownRows.size(); ++row) {
        if (row != exceptRow && matches(shownRows[row]))
            return shown >= 0 && shown < model.Groups.size() ? model.Groups[shown].Name : QString();
    }
    return {};
}

} // namespace

QString FindCodeGroup(const TCodFileModel& model, int shown, const QList<TCodFields>& shownRows,
                      int exceptRow, const QString& code) {
    const QString wanted = TrimSpaces(code);
    // A blank code matches nothing, otherwise two unfinished rows would count as duplicates.
    if (wanted.isEmpty())
        return {};
    return FindInEntries(model, shown, shownRows, exceptRow, [&](const TCodFields& entry) {
        return TrimSpaces(entry[cfCode]) == wanted;
    });
}

QString FindSymbolGroup(const TCodFileModel& model, int shown, const QList<TCodFields>& shownRows,
                        int exceptRow, const QString& type, const QString& name) {
    const QString wantedType = AsciiUpperCase(TrimSpaces(type));
    const QString wanted = TrimSpaces(name).toUpper();
    if (wanted.isEmpty())
        return {};
    return FindInEntries(model, shown, shownRows, exceptRow, [&](const TCodFields& entry) {
        // The type must match too, so a block and a shape may share a name.
        return AsciiUpperCase(TrimSpaces(entry[cfType])) == wantedType &&
               TrimSpaces(entry[cfName]).toUpper() == wanted;
    });
}

void TEditCodTexts::Load(const QStringList& captions, const QStringList& hints) {
    // A missing or empty caption leaves the text as it is. The index is the place in the list, not
    // the language line.
    const auto take = [&captions](int index, QString& text) {
        if (index < captions.size() && !captions[index].isEmpty())
            text = captions[index];
    };
    take(0, EditorName);
    take(1, GroupLabel);
    take(2, DefaultGroup);
    for (int i = 0; i < 6; ++i)
        take(3 + i, ColumnTitles[i]);
    take(9, CodeUsed);
    take(10, SetTypeFirst);
    take(11, BlockUsed);
    take(12, ShapeUsed);
    take(13, CreateMissing);
    take(14, DeleteGroup);
    take(15, DeleteCode);
    for (int i = 0; i < 5; ++i)
        take(16 + i, MenuCaptions[i]);
    take(21, NoEquals);
    take(22, NoGroupChars);
    take(23, NoCommentCode);
    take(24, NoGroupCode);
    take(25, Unread);
    for (int i = 0; i < 8 && i < hints.size(); ++i)
        ButtonHints[i] = hints[i];
}
