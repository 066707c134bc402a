#include "StartupTextSetup.h"

#include "FisLmb.h"
#include "FisLmbFonts.h"
#include "ProgramFileNames.h"
#include "StartupFormTexts.h"

#include <initializer_list>
#include <utility>

namespace {

using LineRange = std::pair<int, int>; // first and last line

QStringList captions(const TLangFile& lang, std::initializer_list<LineRange> ranges) {
    QStringList texts;
    for (const auto& [first, last] : ranges) {
        for (int line = first; line <= last; ++line)
            texts.append(lang.GetLangCapt(line));
    }
    return texts;
}

QStringList hints(const TLangFile& lang, std::initializer_list<LineRange> ranges) {
    QStringList texts;
    for (const auto& [first, last] : ranges) {
        for (int line = first; line <= last; ++line)
            texts.append(lang.GetLangHint(line));
    }
    return texts;
}

// The window font at the options size, the table font at the table size.
TEditorFonts editorTextFonts(const TIniFonts& fonts) {
    return {fonts.WinFontName(), fonts.OptFontSize(), fonts.TabFontName(),
            fonts.TabFontSize(), fonts.TabFontSize(), fonts.OptFontSize()};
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
    TFormEditCodTexts& texts = FormEditCodTexts();
    texts.caption = AppName;
    texts.helpFile = lang.ChmFile();
    texts.iniKey = QStringLiteral("CodFile");
    texts.saveButton = lang.GetBtnCapt(btSave);
    texts.cancelButton = lang.GetBtnCapt(btCancel);
    texts.captions = captions(lang, {{403, 405}, {414, 419}, {598, 601}, {609, 611}, {132, 136}});
    texts.hints = hints(lang, {{406, 413}});
    texts.fonts = editorTextFonts(fonts);
}

void SetFormEditLayTexts(const TLangFile& lang, const TIniFonts& fonts) {
    TFormEditLayTexts& texts = FormEditLayTexts();
    texts.caption = AppName;
    texts.helpFile = lang.ChmFile();
    texts.iniKey = QStringLiteral("LayFile");
    texts.saveButton = lang.GetBtnCapt(btSave);
    texts.cancelButton = lang.GetBtnCapt(btCancel);
    texts.captions =
        captions(lang, {{421, 421}, {426, 430}, {602, 602}, {609, 609}, {612, 612}, {132, 136}});
    texts.hints = hints(lang, {{422, 425}, {430, 430}});
    texts.defaultLayers = TFormEditLayTexts().defaultLayers;
    texts.fonts = editorTextFonts(fonts);
}

void SetFormMsgUpdateFont(const TIniFonts& fonts) {
    FormMsgUpdateFont() = {fonts.WinFontName(), fonts.WinFontSize() - 1};
}

void SetEditorFonts(const TIniFonts& fonts) {
    const TEditorFonts editorFonts{fonts.WinFontName(), fonts.OptFontSize(), fonts.TabFontName(),
                                   fonts.OptFontSize(), fonts.OptFontSize(), fonts.OptFontSize()};
    FormEditCodTexts().fonts = editorFonts;
    FormEditLayTexts().fonts = editorFonts;
}
