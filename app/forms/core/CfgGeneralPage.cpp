/*
 * Turns what the options form holds as lists, grid rows and chosen paths into the text the
 * configuration keeps, and back, without touching a widget. The list functions take an index and
 * return the one to select next, so the caller must apply the result to its list box. Join entries
 * go through JoinListToRows for display and ReadJoinList for storage. A chosen block passes
 * ChosenFileMessage, then ProgramRelativeName, then the change of extension. Dialog titles and
 * filters come from the language texts, with a built-in English text where one is empty.
 */
#include "CfgGeneralPage.h"

#include "CfgProfFields.h"

#include <FctStrEdit.h>
#include <FisLay.h>
#include <FisUtil.h>
#include <FontLst.h>
#include <LangSharedTexts.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr QLatin1StringView BlockExtension(".dwg");
constexpr QLatin1StringView BlockDrawingExtension(".dxf");

// The language's text, or the design text while no language gave one.
QString LanguageOr(const QString& language, const char* design) {
    return language.isEmpty() ? QString::fromLatin1(design) : language;
}

// Every ';' and ',' made '_', so that the code cannot split a record.
QString FieldSafeCode(const QString& text) {
    QString code = text;
    // Both characters are replaced by one of the same length, so "a;b,c" becomes "a_b_c" and two
    // codes never run together.
    code.replace(u';', u'_').replace(u',', u'_');
    return TrimSpaces(code);
}

} // namespace

QString OmittedCodeToAdd(const QString& answer) {
    return FieldSafeCode(TrimSpaces(answer));
}

TCodeListButtons CodeListButtons(int count, int selected) {
    const bool hasSelection = selected >= 0 && selected < count;
    // With three items and index 2 selected, moving up and deleting are enabled and moving down is
    // not. With no valid selection all three stay off.
    return {hasSelection && selected > 0, hasSelection && selected < count - 1, hasSelection};
}

int DeleteCodeListItem(QStringList& items, int selected) {
    // Nothing is removed for an index out of range: a negative one comes back as it is, one past
    // the end becomes -1.
    if (selected < 0 || selected >= items.size())
        return selected < items.size() ? selected : -1;
    items.removeAt(selected);
    // The size is read after the removal. Deleting index 2 of three items gives min(2, 1) = 1, and
    // deleting the only item gives min(0, -1) = -1.
    return std::min<int>(selected, int(items.size()) - 1);
}

int MoveCodeListItem(QStringList& items, int selected, int by) {
    const int other = selected + by;
    if (selected < 0 || selected >= items.size() || other < 0 || other >= items.size())
        return selected;
    items.swapItemsAt(selected, other);
    return other;
}

QStringList JoinLayerItemsFromBytes(QByteArrayView bytes) {
    QStringList items;
    // Lines whose normalized name is empty are dropped; names that become equal stay as separate
    // items.
    for (const QString& line : TextLinesFromBytes(bytes))
        if (const QString name = NormalizeLayerName(line); !name.isEmpty())
            items << name;
    items.sort();
    return items;
}

TJoinLayerItems LoadJoinLayerItems(const QString& exchangeFile) {
    QFile file(exchangeFile);
    // The default result has Emptied true, so an absent file is not reported as one that could not
    // be emptied.
    if (exchangeFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    // The bytes are already in memory and the file is closed before it is emptied; emptying it
    // earlier would lose the list.
    return {JoinLayerItemsFromBytes(bytes), CreateEmptyFile(exchangeFile)};
}

QList<TJoinRow> JoinListToRows(const QStringList& join) {
    QList<TJoinRow> rows;
    for (const QString& entry : join) {
        // Only the first ';' separates: "12;A;B" gives code "12" and layer "A;B", and "12" alone
        // gives an empty layer.
        const qsizetype separator = entry.indexOf(u';');
        rows << TJoinRow{TrimSpaces(entry.left(separator < 0 ? entry.size() : separator)),
                         separator < 0 ? QString() : TrimSpaces(entry.mid(separator + 1))};
    }
    return rows;
}

QStringList ReadJoinList(const QList<TJoinRow>& rows) {
    QStringList join;
    for (const TJoinRow& row : rows)
        if (const QString code = FieldSafeCode(row.Code); !code.isEmpty())
            join << code + u';' + NormalizeLayerName(row.Layer);
    return join;
}

QString ProgramRelativeName(const QString& programFolder, const QString& fileName) {
    const QFileInfo file(fileName);
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    const QString canonical = file.canonicalFilePath();
    // A canonical path is empty when the file or folder does not exist, and then no comparison is
    // possible.
    if (folder.isEmpty() || canonical.isEmpty())
        return file.absoluteFilePath();
    const QString relative = QDir(folder).relativeFilePath(canonical);
    // With the program in /opt/prog, /opt/prog/blk/a.dwg gives "blk/a.dwg", while /opt/other/a.dwg
    // gives "../other/a.dwg" and so keeps its full path. The result is absolute when no relative
    // path exists, as between two Windows drives.
    if (relative.startsWith(QStringLiteral("../")) || relative == QStringLiteral("..") ||
        QFileInfo(relative).isAbsolute())
        return file.absoluteFilePath();
    return relative;
}

int ChosenFileMessage(const QString& fileName, const QString& extension) {
    if (fileName.endsWith(extension, Qt::CaseInsensitive))
        return 0;
    const bool block = extension.compare(BlockExtension, Qt::CaseInsensitive) == 0;
    return block && fileName.endsWith(BlockDrawingExtension, Qt::CaseInsensitive) ? 0 : 103;
}

QString BlockChooserStartFile(const QString& path) {
    if (path.isEmpty() || QFileInfo(path).isFile())
        return path;
    const QString drawing = WithExtension(path, BlockDrawingExtension);
    return QFileInfo(drawing).isFile() ? drawing : path;
}

QString ChosenBlockName(const QString& programFolder, const QString& fileName) {
    if (ChosenFileMessage(fileName, BlockExtension) != 0)
        return {};
    const QString name = ProgramRelativeName(programFolder, fileName);
    // A drawing keeps its own spelling, which a case-sensitive file system needs.
    return name.endsWith(BlockExtension, Qt::CaseInsensitive) ? name
                                                              : WithExtension(name, BlockExtension);
}

QString BlockChooserTitle() {
    return LanguageOr(FormFileTexts().blockDialogTitle, "Select block file");
}

QString DefinitionChooserTitle(const QString& labelCaption) {
    return QString(labelCaption).remove(u'&');
}

QStringList ChooserFilters(const QString& extension) {
    const TFormFileTexts& language = FormFileTexts();
    struct Kind {
        const char* extension;
        const QString TFormFileTexts::*filter;
        const char* design;
    };
    static constexpr Kind Kinds[] = {
        {".dwg", &TFormFileTexts::drawingFilter, "Drawing files (*.dwg *.dxf)|*.dwg;*.dxf"},
        {".rtb", &TFormFileTexts::bandTableFilter, "Band table files (*.rtb)|*.rtb"},
        {".cod", &TFormFileTexts::codeFilter, "Point code files (*.cod)|*.cod"},
        {".lay", &TFormFileTexts::layerFilter, "Layer files (*.lay)|*.lay"},
        {".lin", &TFormFileTexts::linetypeFilter, "Linetype files (*.lin)|*.lin"}};
    const QString every = LanguageOr(language.allFilesFilter, "All files (*.*)|*.*") + u'|';
    for (const Kind& kind : Kinds)
        if (extension.compare(QLatin1StringView(kind.extension), Qt::CaseInsensitive) == 0) {
            // Each filter ends in '|', the text pairs already having one between name and mask.
            const QString filter = LanguageOr(language.*kind.filter, kind.design) + u'|';
            if (extension.compare(BlockExtension, Qt::CaseInsensitive) == 0)
                return {filter};
            return {filter, every};
        }
    return {every};
}

QString ModelFileDialogTitle(bool save) {
    const TFormFileTexts& language = FormFileTexts();
    return save ? LanguageOr(language.configSaveTitle, "Save configuration to file")
                : LanguageOr(language.configLoadTitle, "Load configuration from file");
}

QStringList ModelFileFilters() {
    const TFormFileTexts& language = FormFileTexts();
    return {LanguageOr(language.configFilter, "Configuration files (*.cfg)|*.cfg") + u'|',
            LanguageOr(language.allFilesFilter, "All files (*.*)|*.*") + u'|'};
}

QString ByLayerCategory(std::string_view colorBox) {
    return colorBox == "ColorBoxPL_DrawMarkCul" ? QStringLiteral("LONG_PLAN")
                                                : QStringLiteral("PRF_TAB");
}
