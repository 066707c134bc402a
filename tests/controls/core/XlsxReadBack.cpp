/*
 * Loads the parts of a one-sheet .xlsx file into an XlsxWorkbook for tests to query. ReadXlsx
 * copies the needed zip entries into memory, closes the archive, and then parses each part in a
 * single forward pass. Shared strings are parsed before the sheet, because cells refer to them by
 * index and are resolved as they are read. Cells keep only the index of their style, which styleOf
 * looks up later. On failure the error text is set and the read flag stays false.
 */
#include "XlsxReadBack.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// Returns the whole entry or nothing: a missing entry, a failed open and a short read all give an
// empty array, so the caller only has to test for emptiness.
QByteArray readEntry(zip_t* archive, const char* name) {
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) != 0)
        return {};
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    // The buffer takes the uncompressed size from zip_stat, and the count that was read must match
    // it exactly. A read error returns -1 and fails the same comparison.
    QByteArray data(static_cast<qsizetype>(stat.size), '\0');
    const zip_int64_t got = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    return got == static_cast<zip_int64_t>(stat.size) ? data : QByteArray();
}

// Replaces each escape by the UTF-16 unit it names, so "a_x000A_b" becomes a, a line feed and b.
// Matches do not overlap, which lets an escaped underscore protect what follows: "_x005F_x000A_"
// decodes to the literal text "_x000A_".
QString decodeEscapes(const QString& text) {
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString decoded;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        decoded += text.mid(from, m.capturedStart() - from);
        decoded += QChar(static_cast<char16_t>(m.captured(1).toUInt(nullptr, 16)));
        from = m.capturedEnd();
    }
    return decoded + text.mid(from);
}

std::map<QString, QString> attributesOf(const QXmlStreamReader& xml) {
    std::map<QString, QString> map;
    for (const QXmlStreamAttribute& a : xml.attributes())
        map[a.qualifiedName().toString()] = a.value().toString();
    return map;
}

// An item may spread its text over several runs, so the pieces are joined and decoded when the
// item ends. An empty item still adds an entry, which keeps the later indexes right. Empty data
// gives an empty list.
QStringList readSharedStrings(const QByteArray& data) {
    QStringList strings;
    QXmlStreamReader xml(data);
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            current.clear();
        else if (xml.isStartElement() && xml.name() == u"t")
            current += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == u"si")
            strings << decodeEscapes(current);
    }
    return strings;
}

// An id outside this short table comes back as its number in text, so 10 gives "10".
QString builtInFormat(int id) {
    static const std::map<int, QString> formats = {{0, "General"}, {1, "0"},        {2, "0.00"},
                                                   {3, "#,##0"},   {4, "#,##0.00"}, {14, "m/d/yy"},
                                                   {49, "@"}};
    const auto found = formats.find(id);
    return found == formats.end() ? QString::number(id) : found->second;
}

// One pass is enough because the format places number formats, fonts, fills and borders before the
// cell formats that refer to them. Fonts, fills and borders are found by their position, number
// formats by their id.
void readStyles(const QByteArray& data, XlsxWorkbook& book) {
    std::map<int, QString> numFmts;
    struct Font {
        QString name;
        double size = 0;
        bool bold = false;
    };
    std::vector<Font> fonts;
    // True only for a solid pattern; a fill with another pattern, or with none, counts as not
    // filled.
    std::vector<bool> fills;
    std::vector<std::map<QString, QString>> borders;
    QXmlStreamReader xml(data);
    QString section;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        auto a = attributesOf(xml);
        // The current container decides what a child means. Entries named xf also occur under
        // cellStyleXfs, and taking those as cell formats would shift every style index used by the
        // cells.
        if (name == u"fonts" || name == u"fills" || name == u"borders" || name == u"cellXfs" ||
            name == u"cellStyleXfs")
            section = name.toString();
        else if (name == u"numFmt")
            numFmts[a["numFmtId"].toInt()] = a["formatCode"];
        else if (name == u"font" && section == u"fonts")
            fonts.emplace_back();
        else if (name == u"name" && section == u"fonts" && !fonts.empty())
            fonts.back().name = a["val"];
        else if (name == u"sz" && section == u"fonts" && !fonts.empty())
            fonts.back().size = a["val"].toDouble();
        else if (name == u"b" && section == u"fonts" && !fonts.empty())
            fonts.back().bold = true;
        else if (name == u"fill")
            fills.push_back(false);
        else if (name == u"patternFill" && !fills.empty())
            fills.back() = a["patternType"] == u"solid";
        else if (name == u"border")
            borders.emplace_back();
        else if (section == u"borders" && !borders.empty() &&
                 (name == u"left" || name == u"right" || name == u"top" || name == u"bottom"))
            borders.back()[name.toString()] = a["style"];
        else if (name == u"xf" && section == u"cellXfs") {
            XlsxCellStyle style;
            const int numFmt = a["numFmtId"].toInt();
            // A format defined in the file takes precedence over the built-in one with the same
            // id.
            style.numberFormat = numFmts.count(numFmt) ? numFmts[numFmt] : builtInFormat(numFmt);
            // A missing attribute reads as 0 and selects the first entry. A negative number
            // becomes a huge unsigned value, so the single comparison with the size rejects it
            // too.
            const auto font = static_cast<std::size_t>(a["fontId"].toInt());
            if (font < fonts.size()) {
                style.font = fonts[font].name;
                style.fontSize = fonts[font].size;
                style.bold = fonts[font].bold;
            }
            const auto fill = static_cast<std::size_t>(a["fillId"].toInt());
            style.filled = fill < fills.size() && fills[fill];
            const auto border = static_cast<std::size_t>(a["borderId"].toInt());
            if (border < borders.size()) {
                // A side that the border does not name yields an empty string, which stands for no
                // line.
                style.left = borders[border]["left"];
                style.right = borders[border]["right"];
                style.top = borders[border]["top"];
                style.bottom = borders[border]["bottom"];
            }
            book.styles.push_back(style);
        } else if (name == u"alignment" && section == u"cellXfs" && !book.styles.empty()) {
            // The alignment is a child of the cell format, so it arrives after that format was
            // stored and completes the last one.
            book.styles.back().horizontal = a["horizontal"];
            book.styles.back().vertical = a["vertical"];
            book.styles.back().wrap = a["wrapText"] == u"1";
        }
    }
}

void readSheet(const QByteArray& data, const QStringList& strings, XlsxWorkbook& book) {
    QXmlStreamReader xml(data);
    // Points into the map, whose elements stay in place while others are added, so it remains
    // valid until the next cell replaces it.
    XlsxCell* cell = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        // Cells and values are read without copying every attribute.
        if (name == u"c") {
            const QXmlStreamAttributes a = xml.attributes();
            // An entry is made even for a cell without a value, so that its style can be queried;
            // its type then stays empty if the file gives none.
            cell = &book.cells[a.value(QLatin1StringView("r")).toString()];
            cell->type = a.value(QLatin1StringView("t")).toString();
            cell->style = a.value(QLatin1StringView("s")).toInt();
        } else if (name == u"v" && cell) {
            const QString value = xml.readElementText();
            if (cell->type == u"s") {
                // The value of a string cell is an index into the shared strings. One outside the
                // list gives an empty text.
                cell->text = strings.value(value.toInt());
            } else {
                // Numbers normally carry no type in the file, so it is filled in here. The text
                // stays as written: 12.50 is kept as "12.50".
                cell->type = QStringLiteral("n");
                cell->text = value;
            }
        } else if (name == u"f") {
            ++book.formulas;
        } else if (name == u"row") {
            const QXmlStreamAttributes a = xml.attributes();
            // Only rows that state a height get an entry, so a missing key means the default
            // height.
            if (a.hasAttribute(QLatin1StringView("ht")))
                book.rowHeights[a.value(QLatin1StringView("r")).toInt()] =
                    a.value(QLatin1StringView("ht")).toDouble();
        } else if (name == u"mergeCell") {
            book.merges << xml.attributes().value(QLatin1StringView("ref")).toString();
        } else if (name == u"col") {
            auto a = attributesOf(xml);
            // One element can cover a run of columns: min 2 and max 4 give entries for 2, 3 and 4.
            for (int c = a["min"].toInt(); c <= a["max"].toInt(); ++c) {
                book.colWidths[c] = a["width"].toDouble();
                book.colStyles[c] = a["style"].toInt();
            }
        } else if (name == u"pageSetup") {
            book.pageSetup = attributesOf(xml);
        } else if (name == u"pageMargins") {
            book.pageMargins = attributesOf(xml);
        } else if (name == u"printOptions") {
            book.printOptions = attributesOf(xml);
        } else if (name == u"oddFooter") {
            book.footer = xml.readElementText();
        }
    }
}

// Compares the qualified name, prefix included, so "dc:title" must be spelled as in the file.
// Without an attribute name the element's text is returned. No match gives an empty string.
QString firstText(const QByteArray& data, QStringView element, const QString& attribute = {}) {
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == element)
            return attribute.isEmpty() ? xml.readElementText()
                                       : xml.attributes().value(attribute).toString();
    }
    return {};
}

} // namespace

const XlsxCell* XlsxWorkbook::cell(const QString& ref) const {
    const auto found = cells.find(ref);
    return found == cells.end() ? nullptr : &found->second;
}

// A cell that is not in the sheet is given style 0, the file's default format. An index past the
// list gives a default-constructed style.
XlsxCellStyle XlsxWorkbook::styleOf(const QString& ref) const {
    const XlsxCell* c = cell(ref);
    const auto index = static_cast<std::size_t>(c ? c->style : 0);
    return index < styles.size() ? styles[index] : XlsxCellStyle();
}

XlsxWorkbook ReadXlsx(const QString& path) {
    XlsxWorkbook book;
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive) {
        book.error = QStringLiteral("not a zip file (%1)").arg(error);
        return book;
    }
    const QByteArray sheet = readEntry(archive, "xl/worksheets/sheet1.xml");
    const QByteArray strings = readEntry(archive, "xl/sharedStrings.xml");
    const QByteArray styles = readEntry(archive, "xl/styles.xml");
    const QByteArray workbook = readEntry(archive, "xl/workbook.xml");
    const QByteArray core = readEntry(archive, "docProps/core.xml");
    zip_close(archive);
    // Shared strings and core properties may be absent, as in a sheet that holds only numbers. The
    // other three parts are required.
    if (sheet.isEmpty() || styles.isEmpty() || workbook.isEmpty()) {
        book.error = QStringLiteral("a part is missing");
        return book;
    }
    readStyles(styles, book);
    readSheet(sheet, readSharedStrings(strings), book);
    book.sheetName = firstText(workbook, u"sheet", QStringLiteral("name"));
    book.title = firstText(core, u"dc:title");
    // Set last, so it is true only when all the parts were found and parsed.
    book.read = true;
    return book;
}
