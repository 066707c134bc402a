#include "StartupFormTexts.h"

int FormCfgProfInitialSelection = -1;

TFormMsgIniTexts& FormMsgIniTexts() {
    static TFormMsgIniTexts texts;
    return texts;
}

TFileEditorTexts& FormEditCodTexts() {
    static TFileEditorTexts texts = [] {
        TFileEditorTexts initial;
        initial.iniKey = QStringLiteral("CodFile");
        return initial;
    }();
    return texts;
}

TFormEditLayTexts& FormEditLayTexts() {
    static TFormEditLayTexts texts = [] {
        TFormEditLayTexts initial;
        initial.iniKey = QStringLiteral("LayFile");
        return initial;
    }();
    return texts;
}

TFormMsgUpdateFont& FormMsgUpdateFont() {
    static TFormMsgUpdateFont font;
    return font;
}
