#include "StartupFormTexts.h"

int FormCfgProfInitialSelection = -1;

TFormMsgIniTexts& FormMsgIniTexts() {
    static TFormMsgIniTexts texts;
    return texts;
}

TFormEditCodTexts& FormEditCodTexts() {
    static TFormEditCodTexts texts;
    return texts;
}

TFormEditLayTexts& FormEditLayTexts() {
    static TFormEditLayTexts texts;
    return texts;
}

TFormMsgUpdateFont& FormMsgUpdateFont() {
    static TFormMsgUpdateFont font;
    return font;
}
