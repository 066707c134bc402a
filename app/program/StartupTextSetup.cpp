/*
 * Copies language texts, folder names and fonts into shared records that the forms read on
 * creation, so each set-up has to run before its form is built. Both editors go through
 * setEditorTexts and differ in their ini key and their line ranges. Captions and hints are plain
 * lists in which position alone tells a form which text it gets. SetEditorFonts writes the same
 * fonts field as the editor set-ups, so the call that runs last decides the sizes.
 */
#include "StartupTextSetup.h"

#include "FisLmb.h"
#include "FisLmbFonts.h"
#include "ProgramFileNames.h"
#include "StartupFormTexts.h"

#include <initializer_list>
#include <utility>

namespace {

using LineRange = std::pair<int, int>; // first and last line

// The caption or hint of every line of the ranges, in order.
QStringList lineTexts(const TLangFile& lang, QString (TLangFile::*text)(int) const,
                      std::initializer_list<LineRange> ranges) {
    QStringList texts;
    for (const auto& [first, last] : ranges) {
        for (int line = first; line <= last; ++line)
            texts.append((lang.*text)(line));
    }
    return texts;
}

QStringList captions(const TLangFile& lang, std::initializer_list<LineRange> ranges) {
    return lineTexts(lang, &TLangFile::GetLangCapt, ranges);
}

// The window font at the options size, the table font at the table size.
TEditorFonts editorTextFonts(const TIniFonts& fonts) {
    return {fonts.WinFontName(), fonts.OptFontSize(), fonts.TabFontName(),
            fonts.TabFontSize(), fonts.TabFontSize(), fonts.OptFontSize()};
}

void setEditorTexts(TFileEditorTexts& texts, const TLangFile& lang, const TIniFonts& fonts,
                    const QString& iniKey, QStringList captions, QStringList hints) {
    texts.caption = AppName;
    texts.helpFile = lang.ChmFile();
    texts.iniKey = iniKey;
    texts.saveButton = lang.GetBtnCapt(btSave);
    texts.cancelButton = lang.GetBtnCapt(btCancel);
    texts.captions = std::move(captions);
    texts.hints = std::move(hints);
    texts.fonts = editorTextFonts(fonts);
}

} // namespace

void SetFormMsgIniTexts(const TLangFile& lang, const TIniFonts& fonts) {
    TFormMsgIniTexts& texts = FormMsgIniTexts();
    texts.caption = AppName;
    texts.programFolder = ProgramRun().files.programFolder;
    texts.lispFileName = AppName + QStringLiteral(".lsp");
    texts.examplesFolder = QStringLiteral("Example/");
    texts.closeButton = lang.GetBtnCapt(btClose);
    texts.texts = captions(lang, {{97, 100}});
    texts.fontName = fonts.WinFontName();
    texts.fontSize = fonts.WinFontSize();
}

void SetFormEditCodTexts(const TLangFile& lang, const TIniFonts& fonts) {
    // A line inserted in the middle shifts the index of every later caption, so additions belong
    // at the end. The last five ranges hold one line each and take indexes 21 to 25.
    setEditorTexts(FormEditCodTexts(), lang, fonts, QStringLiteral("CodFile"),
                   captions(lang, {{403, 405},
                                   {414, 419},
                                   {598, 601},
                                   {609, 611},
                                   {132, 136},
                                   {EditCodNoEqualsLine, EditCodNoEqualsLine},
                                   {EditCodNoGroupCharsLine, EditCodNoGroupCharsLine},
                                   {EditCodNoCommentCodeLine, EditCodNoCommentCodeLine},
                                   {EditCodNoGroupCodeLine, EditCodNoGroupCodeLine},
                                   {EditCodUnreadLine, EditCodUnreadLine}}),
                   lineTexts(lang, &TLangFile::GetLangHint, {{406, 413}}));
}

void SetFormEditLayTexts(const TLangFile& lang, const TIniFonts& fonts) {
    TFormEditLayTexts& texts = FormEditLayTexts();
    setEditorTexts(
        texts, lang, fonts, QStringLiteral("LayFile"),
        captions(
            lang,
            {{421, 421}, {426, 430}, {602, 602}, {609, 609}, {612, 612}, {132, 136}, {692, 692}}),
        lineTexts(lang, &TLangFile::GetLangHint, {{422, 425}, {430, 430}}));
    // setEditorTexts does not touch this field; copying it from a freshly built record undoes any
    // earlier change to the layers.
    texts.defaultLayers = TFormEditLayTexts().defaultLayers;
}

void SetFormMsgUpdateFont(const TIniFonts& fonts) {
    FormMsgUpdateFont() = {fonts.WinFontName(), fonts.WinFontSize() - 1};
}

void SetEditorFonts(const TIniFonts& fonts) {
    // Differs from editorTextFonts in the fourth and fifth values, which take the options size
    // instead of the table size.
    const TEditorFonts editorFonts{fonts.WinFontName(), fonts.OptFontSize(), fonts.TabFontName(),
                                   fonts.OptFontSize(), fonts.OptFontSize(), fonts.OptFontSize()};
    FormEditCodTexts().fonts = editorFonts;
    FormEditLayTexts().fonts = editorFonts;
}
