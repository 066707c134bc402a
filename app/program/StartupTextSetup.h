#pragma once

class TLangFile;
class TIniFonts;

// The start-up's text set-ups: each fills the records of StartupFormTexts.h
// that a form reads when it is created, from the loaded language file and
// the language's fonts.

// The first-run message form: the program folder and the texts of language
// lines 97 ... 100.
void SetFormMsgIniTexts(const TLangFile& lang, const TIniFonts& fonts);
// The code-file editor.
void SetFormEditCodTexts(const TLangFile& lang, const TIniFonts& fonts);
// The layer-file editor.
void SetFormEditLayTexts(const TLangFile& lang, const TIniFonts& fonts);
// The update dialog: the window font, one size smaller.
void SetFormMsgUpdateFont(const TIniFonts& fonts);
// Both editors: the window and table font names, the options size for every
// size (every mode that loads the language).
void SetEditorFonts(const TIniFonts& fonts);
