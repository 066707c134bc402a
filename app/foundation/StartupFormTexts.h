#pragma once

#include <QString>
#include <QStringList>

// Texts and fonts that the start-up hands to some forms before they exist:
// English and the forms' design fonts until the start-up's text set-ups fill
// them from the language file and the language fonts.

// The fonts of the code-file and the layer-file editor.
struct TEditorFonts {
    QString winFontName;
    int winFontSize = 0;
    QString tabFontName;
    int tabFontSize = 0;
    int tabHeadSize = 0;
    int editFontSize = 0;
};

// The first-run message form.
struct TFormMsgIniTexts {
    QString caption;
    QString programFolder; // with a final "/"
    QString lispFileName = QStringLiteral("Sorvan.lsp");
    QString examplesFolder = QStringLiteral("Example/");
    QString closeButton = QStringLiteral("Close");
    QStringList texts; // captions of language lines 97 ... 100
    QString fontName;
    int fontSize = 0;
};
TFormMsgIniTexts& FormMsgIniTexts();

// The code-file and the layer-file editor.
struct TFileEditorTexts {
    QString caption;
    QString helpFile;
    QString iniKey; // the editor's settings key
    QString saveButton = QStringLiteral("Save");
    QString cancelButton = QStringLiteral("Cancel");
    // Code-file editor: captions of language lines 403 ... 405, 414 ... 419,
    // 598 ... 601, 609 ... 611, 132 ... 136 and its refusals and left-out
    // lines (the EditCod...Line below); layer-file editor: 421, 426 ... 430,
    // 602, 609, 612 and 132 ... 136; in this order.
    QStringList captions;
    // Code-file editor: hints of lines 406 ... 413; layer-file editor:
    // 422 ... 425 and 430.
    QStringList hints;
    TEditorFonts fonts;
};
TFileEditorTexts& FormEditCodTexts();

// The code-file editor's language lines after the program's own: what a cell
// or a group name cannot hold, and the lines of a file that are not codes.
inline constexpr int EditCodNoEqualsLine = 718;
inline constexpr int EditCodNoGroupCharsLine = 719;
inline constexpr int EditCodNoCommentCodeLine = 720;
inline constexpr int EditCodNoGroupCodeLine = 721;
inline constexpr int EditCodUnreadLine = 722;

inline constexpr int EditLayDefaultLayerCount = 10;
struct TFormEditLayTexts : TFileEditorTexts {
    // The layer names a new layer file starts with; the last two are empty.
    QStringList defaultLayers{QStringLiteral("SRN_POINTS"),
                              QStringLiteral("LONG_PLAN"),
                              QStringLiteral("TRAN_PLAN"),
                              QStringLiteral("TRAN_SECT"),
                              QStringLiteral("PRF_TAB"),
                              QStringLiteral("PRF_CODES"),
                              QStringLiteral("PRF_PAGE"),
                              QStringLiteral("PAGE"),
                              QString(),
                              QString()};
};
TFormEditLayTexts& FormEditLayTexts();

// The update dialog's font.
struct TFormMsgUpdateFont {
    QString fontName;
    int fontSize = 0;
};
TFormMsgUpdateFont& FormMsgUpdateFont();

// The selection that the profile options form opens with when it is 0 or
// more; -1 leaves the form its own choice.
extern int FormCfgProfInitialSelection;
